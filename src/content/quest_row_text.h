#pragma once
// QuestRowText: the progress caption of a quest row ("12 / 100"), held at
// the target once the row is full; the row itself (Level) owns the bar,
// the lock and the button.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class Level;
class Text;

class QuestRowText : public Behaviour<QuestRowText> {
 public:
  /// Scene data: the row and its caption.
  Ref<Level> quest;
  Ref<Text> progressText;

  void Update() override;
};
