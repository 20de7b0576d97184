/*
 * A missing service and a finished check both end in _OnDependenciesChecked, which alone writes
 * the status and the flag. Start only launches the coroutine that leads there.
 */
#include "services/firebase_initializer.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/world.h"

void FirebaseInitializer::Start() { StartCoroutine(Waitint()); }

Routine FirebaseInitializer::Waitint() {
  co_await NextFrame();
  co_await NextFrame();
  _StartInit();
}

void FirebaseInitializer::_StartInit() {
  RemoteConfigService* service = World::Current().GetSystem<RemoteConfigService>();
  if (!service) {
    // No service on this machine: the same as a check that finds it missing.
    _OnDependenciesChecked(RemoteConfigService::DependencyStatus::UnavailableOther);
    return;
  }
  // The queue and the id are taken here, before the worker runs, so the callback touches neither
  // the world nor this object. If the id no longer resolves to an initializer, the result is
  // dropped.
  std::shared_ptr<MainThreadQueue> queue = World::Current().mainThreadQueue();
  ObjectId self = id();
  service->CheckAndFixDependenciesAsync([queue, self](RemoteConfigService::DependencyStatus status) {
    // On the service's worker: only the status crosses over.
    queue->Post([self, status] {
      if (auto* initializer = dynamic_cast<FirebaseInitializer*>(Object::Resolve(self)))
        initializer->_OnDependenciesChecked(status);
    });
  });
}

void FirebaseInitializer::_OnDependenciesChecked(RemoteConfigService::DependencyStatus status) {
  dependencyStatus = status;
  if (status != RemoteConfigService::DependencyStatus::Available) {
    Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
               RemoteConfigService::StatusName(status));
    return;
  }
  // The flag goes up before the event, so a listener that reads isFirebaseInitialized already sees
  // true.
  _isFirebaseInitialized.set(true);
  onFirebaseInitialized.Invoke();
}
