#pragma once
// FirebaseInitializer: runs the remote services' dependency check once, two
// frames after start-up, and announces when the services may be used. The
// remote configuration controller and the analytics logger wait for the
// announcement.
//
// The check completes on a worker thread of the service; its result is
// handed to the main thread through the engine's main-thread queue, so the
// announcement and its listeners run where every component runs. The
// initialised flag is atomic all the same: other threads may read it.

#include "kit/singleton_mono.h"
#include "platform/engine/event.h"
#include "platform/engine/routine.h"
#include "platform/services/remote_config_service.h"
#include "services/atomic_flag.h"

class FirebaseInitializer : public WexaKit::SingletonMono<FirebaseInitializer> {
 public:
  /// Result of the last check; "unavailable for another reason" until it completes.
  RemoteConfigService::DependencyStatus dependencyStatus =
      RemoteConfigService::DependencyStatus::UnavailableOther;
  /// Raised once, when the check reports the services available. A listener
  /// added after that is not called: read isFirebaseInitialized first.
  Event<> onFirebaseInitialized;

  bool isFirebaseInitialized() const { return _isFirebaseInitialized.get(); }
  /// The registered initializer, without making one when there is none.
  static FirebaseInitializer* current() { return _instance.get(); }

  void Start() override;

 private:
  /// Waits two frames, then starts the check.
  Routine Waitint();
  void _StartInit();
  /// The check's completion step, on the main thread.
  void _OnDependenciesChecked(RemoteConfigService::DependencyStatus status);

  AtomicFlag _isFirebaseInitialized;
};
