/*
 * Ties a component to its object and the current World: lookups go to the object, coroutines to
 * the World's routines, and enabling runs the matching hooks.
 */
#include "platform/engine/component.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

// Only the switch is copied; the other flags start fresh, so the clone gets its own Awake,
// OnEnable and Start.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!gameObject_) return;
  // Between frames a hook's Destroy waits until this call has returned.
  EngineCallGuard guard(World::Current());
  // enabledCalled_ changes before the hook runs, so a hook that calls SetEnabled itself sees the
  // new state and the pair stays balanced. Before Awake, or under an inactive object, OnEnable is
  // not called here.
  if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    World::CallHook(this, "OnDisable", [](Component* c) { c->OnDisable(); });
  } else if (enabled && awoken_ && !enabledCalled_ && gameObject_->activeInHierarchy()) {
    enabledCalled_ = true;
    World::CallHook(this, "OnEnable", [](Component* c) { c->OnEnable(); });
  }
  // A component that woke disabled has not had its Start yet; enabling it queues that.
  if (enabled && awoken_ && !started_) World::Current().ListForStart(this);
}

Coroutine Component::StartCoroutine(Routine routine) {
  // Only the object's activity counts: a disabled component on an active object can still start
  // routines.
  if (!gameObject_ || !gameObject_->activeInHierarchy()) {
    Log::Warning("Coroutine couldn't be started because the game object '" + (gameObject_ ? gameObject_->name : std::string()) +
                 "' is inactive!");
    return {};
  }
  return World::Current().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(Coroutine coroutine) { World::Current().routines().Stop(coroutine); }

void Component::StopAllCoroutines() { World::Current().routines().StopAll(this); }
