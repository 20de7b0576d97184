// The World's object lifecycle: creation, waking and sleeping, deferred
// destruction and cloning. The frame loop, scenes and shutdown are in
// world.cpp; the rules are written down in world.h.
#include <algorithm>

#include "platform/engine/clone_context.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

GameObject* World::CreateObject(std::string name, bool isTemplate) {
  auto object = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = object.get();
  raw->isTemplate_ = isTemplate;
  objects_.push_back(std::move(object));
  raw->RefreshActive();
  return raw;
}

void World::RegisterComponent(Component* component) {
  components_.push_back(component);
  const uint8_t hooks = component->frameHooks();
  for (StageList* stage : {&fixedUpdaters_, &updaters_, &lateUpdaters_})
    if (hooks & stage->hook) stage->components.push_back(component);
}

void World::UnlistFromStages(Component* component) {
  const uint8_t hooks = component->frameHooks();
  for (StageList* stage : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) {
    if (!(hooks & stage->hook)) continue;
    auto it = std::find(stage->components.begin(), stage->components.end(), component);
    if (it != stage->components.end()) *it = nullptr;
  }
}

void World::Wake(GameObject* object) {
  EngineCallGuard guard(*this);
  // Index walk: Awake may add components to this very object.
  for (size_t i = 0; i < object->components_.size(); ++i) {
    Component* c = object->components_[i].get();
    if (!object->activeInHierarchy_) return;  // an earlier hook deactivated it
    if (!c->awoken_) {
      c->awoken_ = true;
      // Only awake components can start; templates and sleeping objects
      // stay off the Start stage's list.
      c->awakeOrder_ = ++lastAwakeOrder_;
      c->startListed_ = true;
      unstarted_.push_back({c->awakeOrder_, c});
      CallHook(c, "Awake", [](Component* x) { x->Awake(); });
    } else if (!c->started_) {
      ListForStart(c);  // woken before, taken off the list while it slept
    }
    if (object->activeInHierarchy_ && c->enabled_ && !c->enabledCalled_ && !c->destroyQueued_) {
      c->enabledCalled_ = true;
      CallHook(c, "OnEnable", [](Component* x) { x->OnEnable(); });
    }
  }
}

void World::Sleep(GameObject* object) {
  EngineCallGuard guard(*this);
  for (size_t i = 0; i < object->components_.size(); ++i) {
    if (object->activeInHierarchy_) return;  // an earlier OnDisable re-activated it
    Component* c = object->components_[i].get();
    routines_.StopAll(c);
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      CallHook(c, "OnDisable", [](Component* x) { x->OnDisable(); });
    }
  }
}

void World::QueueDestroy(GameObject* object) {
  // Only the object itself is marked: a child moved out of it before the end
  // of the frame survives, and reads as queued only while it is still inside.
  if (object->destroyQueued_) return;
  object->destroyQueued_ = true;
  destroyQueue_.push_back(object);
  if (!inFrame_ && engineCalls_ == 0) ProcessDestroyQueue();
}

void World::QueueDestroy(Component* component) {
  if (component->destroyQueued_) return;
  component->destroyQueued_ = true;
  destroyComponentQueue_.push_back(component);
  if (!inFrame_ && engineCalls_ == 0) ProcessDestroyQueue();
}

void World::ProcessDestroyQueue() {
  EngineCallGuard guard(*this);
  // OnDestroy may destroy more; loop until nothing is left.
  // The batches keep their capacity for the next frame; a nested call (a
  // hook's engine call ending) works on lists of its own.
  const bool nested = processingDestroyQueue_;
  processingDestroyQueue_ = true;
  struct Done {
    bool& flag;
    bool value;
    ~Done() { flag = value; }
  } done{processingDestroyQueue_, nested};
  std::vector<Ref<Component>> ownComponents;
  std::vector<Ref<GameObject>> ownObjects;
  std::vector<Ref<Component>>& components = nested ? ownComponents : componentBatch_;
  std::vector<Ref<GameObject>>& objects = nested ? ownObjects : objectBatch_;
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    components.clear();
    components.swap(destroyComponentQueue_);
    for (Ref<Component>& c : components)
      if (Component* raw = c.get()) DestroyComponentNow(raw);
    components.clear();
    objects.clear();
    objects.swap(destroyQueue_);
    for (Ref<GameObject>& o : objects)
      if (GameObject* raw = o.get()) DestroyNow(raw);
    objects.clear();
  }
  CompactLists();
}

void World::DestroyComponentNow(Component* component) {
  GameObject* owner = component->gameObject_;
  routines_.StopAll(component);
  if (component->enabledCalled_) {
    component->enabledCalled_ = false;
    CallHook(component, "OnDisable", [](Component* c) { c->OnDisable(); });
  }
  if (component->awoken_) CallHook(component, "OnDestroy", [](Component* c) { c->OnDestroy(); });
  auto it = std::find(components_.begin(), components_.end(), component);
  if (it != components_.end()) *it = nullptr;
  UnlistFromStages(component);
  listsDirty_ = true;
  auto& list = owner->components_;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == component; }), list.end());
}

void World::DestroyNow(GameObject* object) {
  EngineCallGuard guard(*this);
  // The hierarchy as it is now, parents before children. The list keeps its
  // capacity for the next destruction; a nested one uses its own.
  std::vector<GameObject*> own;
  std::vector<GameObject*>& subtree = destroySubtreeInUse_ ? own : destroySubtree_;
  const bool nested = destroySubtreeInUse_;
  destroySubtreeInUse_ = true;
  struct Done {
    bool& flag;
    bool value;
    std::vector<GameObject*>& list;
    ~Done() {
      flag = value;
      list.clear();
    }
  } done{destroySubtreeInUse_, nested, subtree};
  subtree.clear();
  subtree.push_back(object);
  for (size_t i = 0; i < subtree.size(); ++i)
    for (Transform* c : subtree[i]->transform_.children()) subtree.push_back(c->gameObject());
  for (GameObject* o : subtree) o->destroyQueued_ = o->dying_ = true;
  // Deactivated as SetActive(false) would, parents first; a dying object
  // cannot be woken again, so no hook below sees OnEnable after OnDisable.
  for (GameObject* o : subtree) {
    if (!o->activeInHierarchy_) continue;
    o->activeInHierarchy_ = false;
    Sleep(o);
  }
  for (GameObject* o : subtree)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->awoken_) CallHook(c, "OnDestroy", [](Component* x) { x->OnDestroy(); });
    }
  // Hooks may have moved objects in or out: cut every link between what is
  // freed and what lives on before freeing anything. An object moved in is
  // destroyed in the next pass, with its own hooks.
  for (GameObject* o : subtree) {
    Transform& t = o->transform_;
    if (t.parent_ && !t.parent_->gameObject()->dying_) t.DetachFromParent();
    for (size_t i = 0; i < t.children_.size();) {
      GameObject* child = t.children_[i]->gameObject();
      if (child->dying_) {
        ++i;
        continue;
      }
      child->transform_.DetachFromParent();
      QueueDestroy(child);
    }
  }
  // Children before parents so no child outlives its parent's list.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) FreeObject(*it);
}

void World::FreeObject(GameObject* object) {
  // Searched from the back: what is freed soon after it was made (the copies
  // made ahead at start, bursts) sits there, and each pointer is listed once,
  // so the slot found is the same. From the front, freeing the start's copies
  // walked the whole scene for every object.
  for (auto& c : object->components_) {
    auto it = std::find(components_.rbegin(), components_.rend(), c.get());
    if (it != components_.rend()) *it = nullptr;
    UnlistFromStages(c.get());
  }
  auto slot = std::find_if(objects_.rbegin(), objects_.rend(),
                           [object](const std::unique_ptr<GameObject>& o) { return o.get() == object; });
  if (slot != objects_.rend()) slot->reset();
  listsDirty_ = true;
}

void World::CompactLists() {
  if (!listsDirty_) return;
  std::erase(components_, nullptr);
  for (StageList* stage : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) std::erase(stage->components, nullptr);
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
  listsDirty_ = false;
}

GameObject* World::Clone(const GameObject* original, Transform* parent, bool worldPositionStays,
                         const Vector3* position) {
  Ref<GameObject> copy;
  {
    // Between frames a copy that destroys itself while waking is freed when
    // this guard ends; the caller then gets none rather than a freed object.
    EngineCallGuard guard(*this);
    copy = CopyHierarchy(original, parent, worldPositionStays, position);
  }
  return copy.get();
}

void World::Prewarm(const GameObject* original, int copies) {
  if (!original || copies <= 0) return;
  EngineCallGuard guard(*this);
  // Under a template holder every copy is a template: none wakes, so no
  // Awake draws a random number and no body reaches the physics.
  GameObject* holder = CreateObject("Prewarm", true);
  for (int i = 0; i < copies; ++i) CopyHierarchy(original, &holder->transform_, false, nullptr);
  // Freed at once rather than at the end of the frame: nobody knows these
  // objects, and no stage walk may meet them. The lists are compacted with
  // the frame's own destruction.
  holder->destroyQueued_ = true;
  DestroyNow(holder);
}

GameObject* World::CopyHierarchy(const GameObject* original, Transform* parent, bool worldPositionStays,
                                 const Vector3* position) {
  CloneContext context;
  // Copy the hierarchy without waking anything yet. The pairs are done with
  // before the copy wakes (whose Awake may clone again), so one list serves
  // every clone.
  std::vector<ClonePair>& pairs = clonePairs_;
  pairs.clear();
  auto copyNode = [&](const GameObject* from) {
    auto object = std::make_unique<GameObject>(from->name);
    GameObject* to = object.get();
    objects_.push_back(std::move(object));
    to->tag = from->tag;
    to->layer = from->layer;
    to->activeSelf_ = from->activeSelf_;
    to->transform_.localPosition = from->transform_.localPosition;
    to->transform_.localRotation = from->transform_.localRotation;
    to->transform_.localScale = from->transform_.localScale;
    context.Map(from, to);
    context.Map(&from->transform_, &to->transform_);
    pairs.push_back({from, to});
    return to;
  };
  GameObject* root = copyNode(original);
  for (size_t i = 0; i < pairs.size(); ++i) {
    const GameObject* from = pairs[i].from;
    GameObject* to = pairs[i].to;
    // One allocation for the list instead of its growing steps.
    to->transform_.children_.reserve(from->transform_.children().size());
    for (Transform* child : from->transform_.children()) {
      GameObject* childCopy = copyNode(child->gameObject());
      childCopy->transform_.parent_ = &to->transform_;
      to->transform_.children_.push_back(&childCopy->transform_);
    }
  }
  for (const ClonePair& pair : pairs) {
    pair.to->components_.reserve(pair.from->components_.size());
    for (const auto& component : pair.from->components_) {
      std::unique_ptr<Component> copy = component->CloneComponent();
      Component* raw = copy.get();
      raw->gameObject_ = pair.to;
      pair.to->components_.push_back(std::move(copy));
      RegisterComponent(raw);
      context.Map(component.get(), raw);
    }
  }
  context.RemapRefs();

  if (!parent || worldPositionStays) {
    // A copy that is not placed by local values starts where the original
    // is in the world (the same for a root original); the scale stays local.
    root->transform_.localPosition = original->transform_.position();
    root->transform_.localRotation = original->transform_.rotation();
  }
  if (parent) {
    if (worldPositionStays) {
      root->transform_.SetParent(parent, true);
    } else {
      root->transform_.parent_ = parent;
      parent->children_.push_back(&root->transform_);
      root->isTemplate_ = parent->gameObject()->isTemplate_;
      for (const ClonePair& pair : pairs) pair.to->isTemplate_ = root->isTemplate_;
    }
  }
  if (position) root->transform_.SetPosition(*position);
  root->RefreshActive();
  return root;
}
