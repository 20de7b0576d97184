#pragma once
// Component: a behaviour attached to one GameObject.
//
// Game behaviours derive from Behaviour<Self> (which supplies the copy used
// by Instantiate) and override the hooks they need. The engine calls the
// hooks, in the order documented in world.h; game code never calls them.
// Errors thrown from a hook are logged and stop only that hook.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

class Component : public Object {
 public:
  Component() = default;
  /// A copy belongs to no object until the clone attaches it.
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  /// The object this component is attached to.
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  bool CompareTag(const std::string& tag) const;

  /// The component's own switch; a disabled component gets no Update.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  /// Starts a routine hosted by this component (see routine.h). Returns none
  /// when the object is inactive: an inactive host cannot run routines.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(Coroutine coroutine);
  void StopAllCoroutines();

  /// The copy of this component that Instantiate attaches to the clone.
  virtual std::unique_ptr<Component> CloneComponent() const = 0;

  /// The per-frame hooks a component class has, so that each stage of the
  /// frame walks only the components it calls.
  enum FrameHook : uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4, kEveryFrameHook = 7 };
  /// Which of them this component's class overrides (Behaviour works it
  /// out); any class not made through Behaviour gets every stage.
  virtual uint8_t frameHooks() const { return kEveryFrameHook; }

  // Hooks, called by the engine only.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D*) {}
  virtual void OnTriggerExit2D(Collider2D*) {}
  virtual void OnMouseDown() {}
  virtual void OnMouseExit() {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationQuit() {}
  virtual void OnSceneLoaded(const std::string&) {}

 private:
  friend class GameObject;
  friend class World;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  /// OnEnable ran and OnDisable has not yet: keeps the pair balanced.
  bool enabledCalled_ = false;
  bool destroyQueued_ = false;
  /// On the Start stage's list (see World::ListForStart).
  bool startListed_ = false;
  /// When it woke, counted per World; orders the Starts.
  uint64_t awakeOrder_ = 0;
};

/// Base of concrete components: `class Ball : public Behaviour<Ball>`.
/// Base may be an intermediate component class (`Behaviour<CircleCollider2D, Collider2D>`).
template <class Derived, class Base = Component>
class Behaviour : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> CloneComponent() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  uint8_t frameHooks() const override {
    // Worked out here, where Derived is complete. A hook is overridden when
    // the name, seen from Derived, is no longer Component's own; one that a
    // class hides (private) counts as overridden.
    uint8_t hooks = 0;
    if constexpr (!requires { &Derived::Update; }) hooks |= Component::kUpdate;
    else if constexpr (!std::is_same_v<decltype(&Derived::Update), void (Component::*)()>) hooks |= Component::kUpdate;
    if constexpr (!requires { &Derived::FixedUpdate; }) hooks |= Component::kFixedUpdate;
    else if constexpr (!std::is_same_v<decltype(&Derived::FixedUpdate), void (Component::*)()>)
      hooks |= Component::kFixedUpdate;
    if constexpr (!requires { &Derived::LateUpdate; }) hooks |= Component::kLateUpdate;
    else if constexpr (!std::is_same_v<decltype(&Derived::LateUpdate), void (Component::*)()>)
      hooks |= Component::kLateUpdate;
    return hooks;
  }
};

// The lookup templates above are defined with GameObject; including it here
// means every file that sees Component can use them.
#include "platform/engine/game_object.h"
