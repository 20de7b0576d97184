#include "play/button_group.h"

void buttonGroup::Start() {}
void buttonGroup::click(GameObject*) {}
void buttonGroup::selected(GameObject*) {}
void buttonGroup::notSelected(GameObject*) {}
