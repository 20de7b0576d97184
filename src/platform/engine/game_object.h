#pragma once
// GameObject: a named node of the scene with a Transform and components.
//
// Objects are owned by the World; code holds raw pointers for the current
// frame and Ref<GameObject> across frames. Activation is immediate,
// destruction is deferred to the end of the frame (see world.h).
// Templates are objects kept out of the running scene: they get no hooks
// until Instantiate copies them.

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"

class GameObject : public Object {
 public:
  /// Creates an active root object in the current world's scene.
  static GameObject* Create(std::string name = "GameObject");
  /// Creates a template root (kept out of the scene, survives scene loads).
  static GameObject* CreateTemplate(std::string name);

  explicit GameObject(std::string name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every ancestor active (templates never are).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activates or deactivates at once: OnEnable/OnDisable run now, and
  /// deactivation stops the routines hosted in the subtree. Hooks may change
  /// activity again (see world.h for what that means).
  void SetActive(bool active);
  bool CompareTag(const std::string& other) const { return tag == other; }

  bool isTemplate() const { return isTemplate_; }
  /// Kept across scene loads (set on the root by DontDestroyOnLoad).
  bool isPersistent() const;
  /// Destroy was called on this object or an ancestor it is still under, and
  /// the end of the frame has not yet come (or its destruction is under way).
  bool isDestroyQueued() const;

  /// Attaches a new component. On an active object it wakes at once
  /// (Awake, then OnEnable); on an inactive one when first activated.
  /// Between frames, nullptr when its waking destroyed it (or its object).
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  /// Attaches an already built component; nullptr as for AddComponent.
  Component* Attach(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* found = dynamic_cast<T*>(c.get())) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    return found;
  }
  /// Depth-first over this object and its descendants; inactive objects only on request.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.children())
      if (T* found = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  /// As above into a caller's list, which keeps its room.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const {
    found.clear();
    CollectInChildren(found, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* found = t->gameObject()->GetComponent<T>()) return found;
    return nullptr;
  }
  // On the engine's block pool, like the objects themselves: cloning a
  // wave takes nothing from the heap once play has warmed the pool.
  using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;
  const ComponentList& components() const { return components_; }

  /// Calls the registered method `method` (see message_registry.h) on every
  /// component of this object that has it; false when none has.
  bool SendMessage(const std::string& method, const std::string& text = "");

  /// First active object with this name, or nullptr.
  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

 private:
  friend class World;
  friend class Transform;
  friend void DontDestroyOnLoad(GameObject* object);

  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    for (Transform* child : transform_.children()) child->gameObject()->CollectInChildren(found, includeInactive);
  }
  /// Recomputes activeInHierarchy for this subtree after a change and runs
  /// the enable/disable hooks that the change implies.
  void RefreshActive();
  void OnParentChanged();

  Transform transform_{this};
  ComponentList components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool isTemplate_ = false;
  bool persistent_ = false;
  /// Destroy was called on this very object.
  bool destroyQueued_ = false;
  /// Its destruction is under way: it is inactive and can't be woken again.
  bool dying_ = false;
};

/// Copies `original` (a template or a live object) with its whole hierarchy
/// and components, re-aiming Refs that point inside it, then wakes the copy.
/// The copy is a root at the original's world position and rotation (its
/// local scale) unless `parent` is given; under a parent, `worldPositionStays`
/// keeps that world placement, otherwise the original's local values.
/// Between frames, nullptr when the copy destroyed itself while waking.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
/// As above, placed at a world position.
GameObject* Instantiate(const GameObject* original, Vector3 position, Transform* parent = nullptr);
/// Copies the object that carries `original` and returns the matching
/// component (nullptr as above, or when the copy's waking removed it).
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr);
/// Queues the object (with its children) for destruction at the end of the frame.
void Destroy(GameObject* object);
/// Queues one component for destruction at the end of the frame.
void Destroy(Component* component);
/// Keeps the object's root across scene loads.
void DontDestroyOnLoad(GameObject* object);

/// First component of type T in the scene (active objects only unless asked).
template <class T>
T* FindObjectOfType(bool includeInactive = false);
/// All components of type T in the scene.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
/// As above into a caller's list, which keeps its room: nothing allocates
/// once the list has grown to the scene's count.
template <class T>
void FindObjectsOfType(std::vector<T*>& found, bool includeInactive = false);
/// All components of type T known to the engine, templates and inactive included.
template <class T>
std::vector<T*> FindObjectsOfTypeAll();

// Component's lookup helpers forward to the object.
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

#include "platform/engine/world.h"

template <class T>
T* Instantiate(const T* original, Transform* parent) {
  const GameObject* source = original->gameObject();
  const auto& comps = source->components();
  size_t index = 0;
  while (index < comps.size() && comps[index].get() != original) ++index;
  Ref<Component> match;
  {
    // Nothing is freed while this guard holds, so the index still matches.
    EngineCallGuard guard(World::Current());
    match = Instantiate(source, parent)->components()[index].get();
  }
  return static_cast<T*>(match.get());
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
  for (Component* c : World::Current().allComponents()) {
    if (!c) continue;
    GameObject* o = c->gameObject();
    if (o->isTemplate() || (!includeInactive && !o->activeInHierarchy())) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

template <class T>
void FindObjectsOfType(std::vector<T*>& found, bool includeInactive) {
  found.clear();
  for (Component* c : World::Current().allComponents()) {
    if (!c) continue;
    GameObject* o = c->gameObject();
    if (o->isTemplate() || (!includeInactive && !o->activeInHierarchy())) continue;
    if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
  }
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> found;
  FindObjectsOfType(found, includeInactive);
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfTypeAll() {
  std::vector<T*> found;
  for (Component* c : World::Current().allComponents())
    if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
  return found;
}
