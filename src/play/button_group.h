#pragma once
// buttonGroup: buttons that act as one row of tabs; exactly one looks selected.

#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class buttonGroup : public Behaviour<buttonGroup> {
 public:
  /// Scene data: the grouped buttons, in tab order.
  std::vector<Ref<GameObject>> buttons;
  /// Resize buttons on selection.
  bool sizeChange = false;
  /// Sizes of unselected and selected buttons.
  float smallWidth = 0;
  float smallHeight = 0;
  float bigWidth = 0;
  float bigHeight = 0;
  /// Recolour the button images on selection.
  bool colorChange = false;
  /// Fade the texts of unselected buttons.
  bool textChange = false;
  /// Image colour of unselected buttons.
  Color color1 = Color::white();

  /// Wires every button to `click` and selects the first.
  void Start() override;

  /// Selects `button` and unselects the others; called by each grouped button.
  void click(GameObject* button);

 private:
  /// The look of the selected button.
  void selected(GameObject* b);
  /// The look of an unselected button.
  void notSelected(GameObject* b);
};
