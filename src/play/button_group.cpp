/*
 * Wires each button to click and switches the looks of the row. No selected index is stored: click
 * gives every entry the unselected look and only then marks the pressed one, so the order of these
 * two steps matters. Both looks change only what colorChange, sizeChange and textChange turn on.
 */
#include "play/button_group.h"

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

void buttonGroup::Start() {
  // Listeners hold handles: a press after the group is gone does nothing.
  Ref<buttonGroup> self = this;
  for (const Ref<GameObject>& entry : buttons) {
    GameObject* button = entry.get();
    if (!button) continue;
    if (Button* press = button->GetComponent<Button>()) {
      Ref<GameObject> target = button;
      press->onClick.Add([self, target] {
        if (self && target) self->click(target.get());
      });
    }
    notSelected(button);
  }
  // A null first entry leaves the row with nothing selected until a press; no later entry takes
  // its place.
  if (!buttons.empty() && buttons.front()) selected(buttons.front().get());
}

void buttonGroup::click(GameObject* button) {
  for (const Ref<GameObject>& entry : buttons)
    if (entry) notSelected(entry.get());
  if (button) selected(button);
}

// Callers check b for null; a missing Image, RectTransform or Text just skips that part.
void buttonGroup::selected(GameObject* b) {
  if (colorChange)
    if (Image* image = b->GetComponent<Image>()) image->color = Color(0, 0, 0, 1);
  if (sizeChange)
    if (RectTransform* rect = b->GetComponent<RectTransform>()) rect->sizeDelta = Vector2(bigWidth, bigHeight);
  if (textChange)
    if (Text* text = b->GetComponentInChildren<Text>()) text->color = Color(1, 1, 1, 1);
}

void buttonGroup::notSelected(GameObject* b) {
  if (colorChange)
    if (Image* image = b->GetComponent<Image>()) image->color = color1;
  if (sizeChange)
    if (RectTransform* rect = b->GetComponent<RectTransform>()) rect->sizeDelta = Vector2(smallWidth, smallHeight);
  if (textChange)
    if (Text* text = b->GetComponentInChildren<Text>()) text->color = Color(1, 1, 1, 0.8f);
}
