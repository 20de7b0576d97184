#pragma once
// SingletonMono<T>: base of the service components that exist once, are
// reached from anywhere through T::instance(), are created on first use when
// no scene holds one, and survive scene loads.
//
//   class AdNetworksManager : public WexaKit::SingletonMono<AdNetworksManager> {
//    protected:
//     void AwakeSingleton() override { ... }   // runs once, on the kept copy
//   };
//   AdNetworksManager* ads = AdNetworksManager::instance();
//
// T is always the concrete subclass itself. The object made on first use is
// named after T's simple name (SimpleTypeName::Of(typeid(T)), namespaces
// dropped, so "HelperMono" for WexaKit::HelperMono); a subclass that wants
// another name declares its own `static std::string TypeName()`.
//
// A subclass that overrides Awake does its own work first, then calls
// SingletonMono<T>::Awake(), which runs the registration (Init); a subclass
// that overrides OnDestroy calls the base too.
//
// "Destroyed this frame" is kept as the game time of the destruction, as the
// rule reads, together with the frame number and the World it happened in:
// game time stands still at time scale 0, which alone would keep a destroyed
// service unreachable for the whole pause, and a fresh World (every test)
// restarts its clock at the same times.
//
// Main thread only, except reading instance() of a service that is already
// registered, which only reads the statics.

#include <string>
#include <typeinfo>
#include <vector>

#include "kit/simple_type_name.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace WexaKit {

template <class T>
class SingletonMono : public Behaviour<T> {
 public:
  /// The registered instance of T, found or created on demand. nullptr only
  /// when an instance of T was destroyed earlier in this frame; callers skip
  /// their work then. A lookup that creates belongs on the main thread.
  static T* instance() {
    if (T* registered = _instance.get()) return registered;
    return InitInstance();
  }

  /// Name of the scene object created for T on first use. Subclasses may hide it.
  static std::string TypeName() { return SimpleTypeName::Of(typeid(T)); }

  /// Creation step, run by the engine: runs Init. Overrides call it last.
  void Awake() override { Init(); }

  /// Destruction step, run by the engine: gives up the registration if this
  /// was the registered instance, and marks T as destroyed this frame.
  void OnDestroy() override {
    if (_instance.get() == static_cast<T*>(this)) _instance = nullptr;
    _destroyedTime = Time::time();
    destroyedFrame_ = Time::frameCount();
    destroyedWorld_ = World::Current().serial();
  }

 protected:
  SingletonMono() = default;
  SingletonMono(const SingletonMono&) = default;

  /// The registration rule, run by the creation step: the first component of
  /// T takes the registered place and becomes persistent; any other removes
  /// its whole object (deactivated now, destroyed at the end of the frame)
  /// without reaching AwakeSingleton.
  void Init() {
    T* self = static_cast<T*>(this);
    GameObject* object = this->gameObject();
    if (!_instance) {
      Register(self);
      DontDestroyOnLoad(object);
    } else if (_instance.get() != self) {
      object->SetActive(false);
      ::Destroy(object);
      return;
    }
    // Also reached by a component that the lookup registered before its own
    // creation step ran (an inactive clone woken later): not made persistent here.
    AwakeSingleton();
  }

  /// Runs once, at the end of Init, on the component that holds the registered place.
  virtual void AwakeSingleton() {}

  /// The registered instance; none at start.
  static inline Ref<T> _instance;
  /// Game time at which an instance of T was last destroyed; -1 at start and
  /// whenever an instance registers.
  static inline float _destroyedTime = -1;

 private:
  static void Register(T* component) {
    _instance = component;
    _destroyedTime = -1;
    destroyedFrame_ = -1;
    destroyedWorld_ = 0;
  }

  static bool DestroyedThisFrame() {
    return _destroyedTime >= 0 && _destroyedTime == Time::time() && destroyedFrame_ == Time::frameCount() &&
           destroyedWorld_ == World::Current().serial();
  }

  /// The find-or-create rule, run by instance() when none is registered.
  static T* InitInstance() {
    // 1. Destroyed during this frame (quitting, a scene unloading): stay gone.
    if (DestroyedThisFrame()) return nullptr;
    // 2. Registered after all.
    if (T* registered = _instance.get()) {
      DontDestroyOnLoad(registered->gameObject());
      return registered;
    }
    // 3. An active component in the scene; it keeps its scene membership.
    // Objects on their way out (a removed duplicate) are no candidates.
    for (T* active : FindObjectsOfType<T>()) {
      if (active->gameObject()->isDestroyQueued()) continue;
      Register(active);
      return active;
    }
    // 4. An inactive one or a template: a persistent copy of its object. An
    // active copy's creation step has already registered it; an inactive
    // copy's runs when it is first activated and finds itself registered.
    for (T* stored : FindObjectsOfTypeAll<T>()) {
      if (stored->gameObject()->isDestroyQueued()) continue;
      T* copy = Instantiate(stored);
      Register(copy);
      DontDestroyOnLoad(copy->gameObject());
      return copy;
    }
    // 5. A new object; AddComponent runs the creation step, which registers it.
    GameObject* object = GameObject::Create(T::TypeName());
    DontDestroyOnLoad(object);
    T* created = object->template AddComponent<T>();
    Register(created);
    return created;
  }

  static inline int destroyedFrame_ = -1;
  static inline uint64_t destroyedWorld_ = 0;
};

}  // namespace WexaKit
