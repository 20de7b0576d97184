#pragma once
// Placements: the one placement text that every ad request passes to the
// mediation service, taken from the remote value "max_placement" once the
// remote configuration has been fetched ("max_placement_invalid" until
// then; later remote updates do not change it).
//
// Set may run on the thread that delivers remote updates while show
// requests read Get on the main thread: the text is published whole, with
// the retrieved mark, through one atomic pointer.

#include <atomic>
#include <memory>
#include <string>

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
  static inline std::atomic<uint64_t> _updateToken{0};
};

}  // namespace AdNetworks
