/*
 * Shows more of the world on screens narrower than the reference ratio, and shifts canvas scaling
 * by the same ratio. Awake settles which scaler survives, Start does the first fit, and scene
 * loads repeat it through ScaleAll. Both fitting steps share `_listScaled`: they ask isScaled
 * first and add an object only after changing it, so repeated passes do not compound.
 */
#include "play/screen_scaler.h"

#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas_scaler.h"
#include "play/screen_scaler_ignore.h"

void ScreenScaler::Awake() {
  if (_instance && _instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  _instance = this;
  DontDestroyOnLoad(gameObject());
}

void ScreenScaler::Start() {
  // A duplicate is on its way out at the end of this frame; it fits nothing.
  if (_instance.get() != this) return;
  listening = true;
  ScaleAll();
}

void ScreenScaler::OnSceneLoaded(const std::string&) {
  // A load that arrives before Start is skipped, because Start fits the scene itself. A duplicate
  // never sets the flag.
  if (listening) ScaleAll();
}

template <class T>
std::vector<T*> ScreenScaler::GetAllObjects() const {
  // The active scene's roots: persistent objects and templates are not part of it.
  std::vector<T*> found;
  std::vector<GameObject*> roots;
  for (const auto& object : World::Current().allObjects()) {
    if (!object || object->isTemplate() || object->isPersistent()) continue;
    // Only roots are collected, since the search below already covers their descendants; adding
    // children too would list components twice.
    if (object->transform()->parent()) continue;
    roots.push_back(object.get());
  }
  for (GameObject* root : roots)
    for (T* component : root->GetComponentsInChildren<T>(true)) found.push_back(component);
  return found;
}

void ScreenScaler::ScaleAll() {
  Log::Info("### Scale All");
  for (Camera* camera : GetAllObjects<Camera>())
    if (!camera->gameObject()->GetComponent<ScreenScalerIgnore>()) ScaleCamera(camera);
  for (CanvasScaler* canvasScaler : GetAllObjects<CanvasScaler>())
    if (!canvasScaler->gameObject()->GetComponent<ScreenScalerIgnore>()) FitToAspectRatio(canvasScaler);
}

void ScreenScaler::ScaleCamera(Camera* camera) {
  if (isScaled(camera->gameObject())) return;
  float aspect = camera->aspect();
  if (aspect < aspectRatioOriginal) {
    // Keeps the visible width of the reference layout: at aspect 0.45 a half-height of 5 becomes 5
    // * 0.5625 / 0.45 = 6.25, and the half-width stays 2.8125.
    camera->orthographicSize = camera->orthographicSize * aspectRatioOriginal / aspect;
    _listScaled.push_back(camera->gameObject());
  }
}

void ScreenScaler::FitToAspectRatio(CanvasScaler* canvasScaler) {
  Camera* camera = Camera::main();
  if (!camera) return;
  float aspect = camera->aspect();
  if (isScaled(canvasScaler->gameObject())) return;
  if (aspect < aspectRatioOriginal) {
    // At aspect 0.45 a match of 1 becomes 0.8; a match of 0 stays 0.
    canvasScaler->matchWidthOrHeight = aspect * canvasScaler->matchWidthOrHeight / aspectRatioOriginal;
    _listScaled.push_back(canvasScaler->gameObject());
  }
}

bool ScreenScaler::isScaled(GameObject* go) {
  // Runs backwards so that erasing an entry shifts only those already checked.
  for (size_t i = _listScaled.size(); i-- > 0;) {
    GameObject* entry = _listScaled[i].get();
    if (!entry) {
      _listScaled.erase(_listScaled.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (entry == go) return true;
  }
  return false;
}
