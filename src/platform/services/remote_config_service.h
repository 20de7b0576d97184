#pragma once
// RemoteConfigService: the remote configuration service the game's remote
// values come through — a dependency check, a table of defaults, a fetch of
// the remote values, their activation and typed readings.
//
// Completions (the dependency check's and the fetch's) run on a worker
// thread of the service, never on the main thread: whoever touches scene
// state from them hands the work over (World::mainThreadQueue()). Every
// other operation may be called from any thread; backends guard their
// tables.
//
// Backends: DesktopRemoteConfigService (HTTP fetch of a JSON object, last
// values cached in the data directory) and ScriptedRemoteConfigService
// (tests answer each call). The game finds the one in use with
// World::Current().GetSystem<RemoteConfigService>(); none means the
// service is unavailable.

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/frame_system.h"
#include "platform/services/remote_config_value.h"

class RemoteConfigService : public FrameSystem {
 public:
  /// Result of the dependency check: available, or why not.
  enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
  };
  enum class LastFetchStatus { Success, Failure, Pending };
  enum class FetchFailureReason { Invalid, Throttled, Error };
  /// How an asynchronous task ended.
  enum class TaskState { Completed, Faulted, Canceled };
  using Clock = std::chrono::system_clock;

  /// What the service knows about its last fetch.
  struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    /// Until when fetching is refused (meaningful after a throttled fetch).
    Clock::time_point throttledEndTime{};
    /// When values were last fetched successfully.
    Clock::time_point fetchTime{};
  };

  /// A default: a text or a boolean (kept as "true" / "false").
  using DefaultValue = std::variant<std::string, bool>;
  using DependencyDone = std::function<void(DependencyStatus)>;
  using TaskDone = std::function<void(TaskState)>;

  /// Checks (and where possible repairs) what the service needs; `done`
  /// runs once, on a worker thread.
  virtual void CheckAndFixDependenciesAsync(DependencyDone done) = 0;
  /// Replaces the whole table of defaults.
  virtual void SetDefaults(const std::map<std::string, DefaultValue>& defaults) = 0;
  /// Fetches the remote values unless the last fetch is younger than
  /// `cacheExpiration` (zero always asks the server). `done` runs once, on a
  /// worker thread; Info() tells how the fetch went.
  virtual void FetchAsync(std::chrono::seconds cacheExpiration, TaskDone done) = 0;
  virtual ConfigInfo Info() const = 0;
  /// Makes the last fetched values the ones read; false when there were none new.
  virtual bool ActivateFetched() = 0;
  /// Every key with a value: the defaults' and the activated remote ones.
  virtual std::vector<std::string> Keys() const = 0;
  /// Whether Keys() lists `key`; the services answer without making the list.
  virtual bool HasKey(const std::string& key) const {
    for (const std::string& known : Keys())
      if (known == key) return true;
    return false;
  }
  /// The activated remote value, else the default, else an empty static value.
  virtual RemoteConfigValue GetValue(const std::string& key) const = 0;

  /// "Available", "UnavailableMissing", ... as the log names a status.
  static const char* StatusName(DependencyStatus status);
};
