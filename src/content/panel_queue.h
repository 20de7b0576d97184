#pragma once
// PanelQueue: panels that open together show one at a time. The game opens
// its windows wherever its rules say (a level-up, the welcome-back reward,
// a game over); when a second one opens while another is up, this hides it
// at once (before the frame is drawn) and shows it again when the one in
// front closes. Panels opened in the same frame go in the order of `panels`.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class PanelQueue : public Behaviour<PanelQueue> {
 public:
  /// Scene data: the queued panels, the first to show first.
  std::vector<Ref<GameObject>> panels;

  void Start() override;
  /// After the frame's Updates, which open panels, and before drawing.
  void LateUpdate() override;

  /// The panel in front; none while no queued panel is open.
  GameObject* showing() const { return showing_.get(); }
  /// Panels waiting for the one in front to close, the next first.
  const std::vector<Ref<GameObject>>& waiting() const { return waiting_; }

 private:
  Ref<GameObject> showing_;
  std::vector<Ref<GameObject>> waiting_;

  bool IsWaiting(const GameObject* panel) const;
};
