#include "play/ui_rotate.h"

void UIRotate::Awake() {}
void UIRotate::Update() {}
