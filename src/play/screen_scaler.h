#pragma once
// ScreenScaler: fits every camera and canvas scaler of the active scene to
// screens narrower than 9:16, at start-up and after every scene load.
//
// It is its own kind of persistent singleton: the first one made keeps its
// object across scene loads, any later one removes its own object. An object
// is adjusted at most once for as long as it exists, however many scenes load.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class Camera;
class CanvasScaler;

class ScreenScaler : public Behaviour<ScreenScaler> {
 public:
  /// The one scaler of the run; none until the first is created.
  inline static Ref<ScreenScaler> _instance;
  /// The one scaler of the run (read-only view of `_instance`).
  static ScreenScaler* instance() { return _instance.get(); }

  /// Reference aspect ratio (width / height) the scenes are laid out for.
  float aspectRatioOriginal = 0.5625f;
  /// Cameras and canvas scalers already adjusted.
  std::vector<Ref<GameObject>> _listScaled;

  /// Takes the one place, or removes a second scaler's object.
  void Awake() override;
  /// Starts listening to scene loads and fits the scene.
  void Start() override;
  /// Scene loads reach the scaler here; it listens from its first frame on.
  void OnSceneLoaded(const std::string& s) override;

 private:
  /// Fits all cameras, then all canvas scalers, of the active scene.
  void ScaleAll();
  /// Every T on the active scene's root objects and their descendants, inactive ones included.
  template <class T>
  std::vector<T*> GetAllObjects() const;
  /// Raises the half-height of a camera on a narrower screen.
  void ScaleCamera(Camera* camera);
  /// Lowers the width-or-height match of a canvas scaler on a narrower screen.
  void FitToAspectRatio(CanvasScaler* canvasScaler);
  /// Whether `go` was already adjusted; forgets entries whose object is gone.
  bool isScaled(GameObject* go);

  /// Set on the first frame: from then on scene loads rescale.
  bool listening = false;
};
