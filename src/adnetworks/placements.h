#pragma once
// Placements: the one placement text that every ad request passes to the
// mediation service, taken from the remote value "max_placement" once the
// remote configuration has been fetched ("max_placement_invalid" until
// then; later remote updates do not change it).
//
// The remote configuration hands its updates to the main thread, but Set is
// public and Get may be read anywhere: the text is published whole, with the
// retrieved mark, through one atomic pointer.

#include <atomic>
#include <memory>
#include <string>

#include "platform/engine/ref.h"
#include "services/firebase_remote_config_controller.h"

namespace AdNetworks {

class Placements {
 public:
  static constexpr const char* PLACEMENT_KEY_REMOTE = "max_placement";
  static constexpr const char* kInvalid = "max_placement_invalid";

  Placements() = delete;

  /// Takes the remote placement now if the values are fetched, else once they are.
  static void RetrievePlacements();
  static void OnFirebaseUpdate();
  static void Set(const std::string& plc);
  /// The placement text, or "max_placement_invalid" before it was retrieved.
  static std::string Get();
  static bool isRetrieved();
  /// Back to not retrieved, listening for nothing (a fresh run; tests).
  static void Forget();

 private:
  static inline std::atomic<std::shared_ptr<const std::string>> _placementCurrent;
  static void StopListening();

  static inline std::atomic<uint64_t> _updateToken{0};
  /// The controller whose update event is listened to (main thread).
  static inline Ref<FirebaseRemoteConfigController> _updateSource;
};

}  // namespace AdNetworks
