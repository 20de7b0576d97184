#include "platform/engine/game_object.h"

#include "platform/engine/message_registry.h"
#include "platform/engine/world.h"

GameObject* GameObject::Create(std::string name) { return World::Current().CreateObject(std::move(name), false); }

GameObject* GameObject::CreateTemplate(std::string name) {
  return World::Current().CreateObject(std::move(name), true);
}

GameObject::GameObject(std::string name_) : name(std::move(name_)) {}

GameObject::~GameObject() = default;

bool GameObject::isDestroyQueued() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (t->gameObject()->destroyQueued_) return true;
  return false;
}

bool GameObject::isPersistent() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject()->persistent_;
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  World& world = World::Current();
  world.RegisterComponent(raw);
  if (!activeInHierarchy_) return raw;
  Ref<Component> ref = raw;
  world.Wake(this);
  return ref.get();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::OnParentChanged() {
  Transform* parent = transform_.parent();
  if (parent) {
    // A child takes the template state of its new hierarchy.
    bool parentTemplate = parent->gameObject()->isTemplate_;
    if (parentTemplate != isTemplate_) {
      // Walked to the end before any hook runs, so one list serves every call.
      static std::vector<GameObject*> stack;
      stack.assign(1, this);
      while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->isTemplate_ = parentTemplate;
        for (Transform* c : o->transform_.children()) stack.push_back(c->gameObject());
      }
    }
  }
  RefreshActive();
}

void GameObject::RefreshActive() {
  World& world = World::Current();
  // Between frames a hook's Destroy waits until the whole walk is done.
  EngineCallGuard guard(world);
  const Transform* parent = transform_.parent();
  bool parentActive = parent ? parent->gameObject()->activeInHierarchy_ : true;
  bool now = !isTemplate_ && !dying_ && activeSelf_ && parentActive;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    if (now) world.Wake(this);
    else world.Sleep(this);
  }
  if (transform_.children().empty()) return;
  // Children follow, over a copy: a hook may move a child away (which must
  // not skip its sibling) or add one (which its SetParent has refreshed).
  // Nothing is freed during the walk, so the pointers stay good. The copies
  // of every level share one list that keeps its capacity: this level's
  // part starts at `first`, deeper levels append and cut their own off.
  static std::vector<Transform*> copies;
  const size_t first = copies.size();
  copies.insert(copies.end(), transform_.children().begin(), transform_.children().end());
  const size_t end = copies.size();
  struct CutBack {
    size_t first;
    ~CutBack() { copies.resize(first); }
  } cutBack{first};
  for (size_t i = first; i < end; ++i) copies[i]->gameObject()->RefreshActive();
}

bool GameObject::SendMessage(const std::string& method, const std::string& text) {
  return MessageRegistry::Deliver(this, method, text);
}

GameObject* GameObject::Find(const std::string& name) {
  for (const auto& o : World::Current().allObjects())
    if (o && o->activeInHierarchy_ && o->name == name) return o.get();
  return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  for (const auto& o : World::Current().allObjects())
    if (o && o->activeInHierarchy_ && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> found;
  for (const auto& o : World::Current().allObjects())
    if (o && o->activeInHierarchy_ && o->tag == tag) found.push_back(o.get());
  return found;
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  return World::Current().Clone(original, parent, worldPositionStays);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Transform* parent) {
  return World::Current().Clone(original, parent, false, &position);
}

void Destroy(GameObject* object) {
  if (object) World::Current().QueueDestroy(object);
}

void Destroy(Component* component) {
  if (component) World::Current().QueueDestroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  object->transform()->root()->gameObject()->persistent_ = true;
}
