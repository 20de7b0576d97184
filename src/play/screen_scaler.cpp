#include "play/screen_scaler.h"

void ScreenScaler::Awake() {}
void ScreenScaler::Start() {}
void ScreenScaler::OnSceneLoaded(const std::string&) {}
void ScreenScaler::ScaleAll() {}
void ScreenScaler::ScaleCamera(Camera*) {}
void ScreenScaler::FitToAspectRatio(CanvasScaler*) {}
bool ScreenScaler::isScaled(GameObject*) { return false; }
