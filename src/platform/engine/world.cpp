#include "platform/engine/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/engine/clone_context.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

World* World::current_ = nullptr;

namespace {
uint64_t lastWorldSerial = 0;
}  // namespace

EngineCallGuard::EngineCallGuard(World& world) : world_(world) { world_.BeginEngineCall(); }
EngineCallGuard::~EngineCallGuard() noexcept(false) { world_.EndEngineCall(); }

void World::EndEngineCall() {
  if (--engineCalls_ != 0 || inFrame_) return;
  if (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) ProcessDestroyQueue();
  // Not while an error unwinds through this call: the load waits for the
  // end of the next frame rather than risk a second error mid-unwinding.
  if (scenePending_ && !sceneLoading_ && std::uncaught_exceptions() == 0) ApplyPendingScene();
}

World::World(std::unique_ptr<Clock> clock, uint32_t seed)
    : previous_(current_), clock_(clock ? std::move(clock) : std::make_unique<ManualClock>()), random_(seed) {
  current_ = this;
  serial_ = ++lastWorldSerial;
  startClockNow_ = lastClockNow_ = clock_->Now();
}

World::~World() {
  Shutdown();
  if (current_ == this) {
    current_ = previous_;
    return;
  }
  // Not the newest (a newer world was made before this one went, as in
  // `world = std::make_unique<World>()`): unlink it, the newest stays current.
  for (World* w = current_; w; w = w->previous_) {
    if (w->previous_ == this) {
      w->previous_ = previous_;
      break;
    }
  }
}

World& World::Current() {
  if (!current_) {
    std::fprintf(stderr, "No World is current\n");
    std::abort();
  }
  return *current_;
}

bool World::HasCurrent() { return current_ != nullptr; }

void World::LogHookError(Component* component, const char* hook, const char* what) {
  std::string line = std::string(hook) + " of '" + component->name() + "' stopped by an error";
  if (what) line += std::string(": ") + what;
  Log::Error(line);
}

template <class Call>
void World::Broadcast(const char* hook, bool activeOnly, Call&& call) {
  EngineCallGuard guard(*this);
  std::vector<Ref<Component>> targets(components_.begin(), components_.end());
  for (Ref<Component>& c : targets) {
    Component* raw = c.get();
    if (!raw || !raw->awoken_ || raw->gameObject()->isTemplate()) continue;
    if (activeOnly && !raw->gameObject()->activeInHierarchy()) continue;
    CallHook(raw, hook, call);
  }
}

void World::RunStage(const char* hook, void (*call)(Component*)) {
  snapshot_.assign(components_.begin(), components_.end());
  for (Component* c : snapshot_) {
    // Null: a component removed from its object earlier this frame.
    if (c && c->started_ && c->isActiveAndEnabled()) CallHook(c, hook, call);
  }
}

void World::RunStartStage() {
  if (unstarted_.empty()) return;
  startSnapshot_.assign(unstarted_.begin(), unstarted_.end());
  for (Ref<Component>& ref : startSnapshot_) {
    Component* c = ref.get();
    if (!c || c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    CallHook(c, "Start", [](Component* x) { x->Start(); });
  }
  std::erase_if(unstarted_, [](const Ref<Component>& ref) { return !ref || ref->started_; });
}

void World::Frame() {
  if (inFrame_) return;
  inFrame_ = true;
  // An error out of a scene builder or a listener ends the frame where it
  // is; the next one must still run (and Destroy be deferred again).
  struct InFrame {
    World& world;
    ~InFrame() {
      world.inFrame_ = false;
      world.time_.inFixedStep = false;
    }
  } inFrame{*this};

  // 1. Time.
  clock_->BeginFrame();
  double now = clock_->Now();
  double frameStart = now;
  double step = std::clamp(now - lastClockNow_, 0.0, static_cast<double>(time_.maximumDeltaTime));
  lastClockNow_ = now;
  ++time_.frameCount;
  time_.unscaledDeltaTime = step;
  time_.unscaledTime += step;
  time_.realtimeSinceStartup = now - startClockNow_;
  time_.deltaTime = step * time_.timeScale;
  time_.time += time_.deltaTime;
  for (auto& system : systems_) system->BeginFrame();

  // 2. Start.
  RunStartStage();

  // 3. Fixed steps.
  const double fixed = time_.fixedDeltaTime;
  while (fixed > 0 && time_.fixedTime + fixed <= time_.time + 1e-9) {
    time_.fixedTime += fixed;
    time_.inFixedStep = true;
    RunStage("FixedUpdate", [](Component* c) { c->FixedUpdate(); });
    for (auto& system : systems_) system->FixedStep(static_cast<float>(fixed));
    time_.inFixedStep = false;
  }

  // 4. Input.
  for (auto& system : systems_) system->ProcessInput();

  // 5-7. Update, routines, LateUpdate.
  RunStage("Update", [](Component* c) { c->Update(); });
  routines_.ResumeDue(false);
  RunStage("LateUpdate", [](Component* c) { c->LateUpdate(); });

  // 8-9. Render, end of frame.
  for (auto& system : systems_) system->Render();
  routines_.ResumeDue(true);

  // 10. Destruction, scene load.
  ProcessDestroyQueue();
  if (scenePending_) {
    ApplyPendingScene();
    ProcessDestroyQueue();
  }
  CompactLists();
  for (auto& system : systems_) system->EndFrame();
  clock_->EndFrame(frameStart, time_.targetFrameRate);
}

void World::RunFrames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void World::RunGameSeconds(double seconds) {
  const double end = time_.time + seconds - 1e-9;
  // Game time may stand still (time scale 0) or crawl: give up once real
  // time has run a hundred times as long, plus ten seconds, which still
  // waits out a pause that ends by itself. The frame bound covers a clock
  // that does not move at all.
  const double giveUp = time_.unscaledTime + 100 * std::max(seconds, 0.0) + 10;
  for (int guard = 0; time_.time < end && time_.unscaledTime < giveUp && guard < 100000000; ++guard) Frame();
}

// --- objects ---------------------------------------------------------------

GameObject* World::CreateObject(std::string name, bool isTemplate) {
  auto object = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = object.get();
  raw->isTemplate_ = isTemplate;
  objects_.push_back(std::move(object));
  raw->RefreshActive();
  return raw;
}

void World::RegisterComponent(Component* component) { components_.push_back(component); }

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
      unstarted_.push_back(c);
      CallHook(c, "Awake", [](Component* x) { x->Awake(); });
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
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    std::vector<Ref<Component>> components;
    components.swap(destroyComponentQueue_);
    for (Ref<Component>& c : components)
      if (Component* raw = c.get()) DestroyComponentNow(raw);
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyQueue_);
    for (Ref<GameObject>& o : objects)
      if (GameObject* raw = o.get()) DestroyNow(raw);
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
  listsDirty_ = true;
  auto& list = owner->components_;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == component; }), list.end());
}

void World::DestroyNow(GameObject* object) {
  EngineCallGuard guard(*this);
  // The hierarchy as it is now, parents before children.
  std::vector<GameObject*> subtree{object};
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
  for (auto& c : object->components_) {
    auto it = std::find(components_.begin(), components_.end(), c.get());
    if (it != components_.end()) *it = nullptr;
  }
  for (auto& slot : objects_) {
    if (slot.get() == object) {
      slot.reset();
      break;
    }
  }
  listsDirty_ = true;
}

void World::CompactLists() {
  if (!listsDirty_) return;
  std::erase(components_, nullptr);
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

GameObject* World::CopyHierarchy(const GameObject* original, Transform* parent, bool worldPositionStays,
                                 const Vector3* position) {
  CloneContext context;
  // Copy the hierarchy without waking anything yet.
  struct Pair {
    const GameObject* from;
    GameObject* to;
  };
  std::vector<Pair> pairs;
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
    for (Transform* child : from->transform_.children()) {
      GameObject* childCopy = copyNode(child->gameObject());
      childCopy->transform_.parent_ = &to->transform_;
      to->transform_.children_.push_back(&childCopy->transform_);
    }
  }
  for (const Pair& pair : pairs) {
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
      for (const Pair& pair : pairs) pair.to->isTemplate_ = root->isTemplate_;
    }
  }
  if (position) root->transform_.SetPosition(*position);
  root->RefreshActive();
  return root;
}

// --- scenes ----------------------------------------------------------------

void World::RegisterScene(const std::string& name, std::function<void()> builder) {
  sceneBuilders_[name] = std::move(builder);
}

void World::LoadScene(const std::string& name) {
  if (quitting_) return;  // nothing is built while shutting down
  pendingScene_ = name;
  scenePending_ = true;
  if (!inFrame_ && engineCalls_ == 0 && !sceneLoading_) ApplyPendingScene();
}

void World::ApplyPendingScene() {
  // A copy: a hook of this load may ask for the next one.
  std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  scenePending_ = false;
  struct Loading {
    bool& flag;
    explicit Loading(bool& f) : flag(f) { flag = true; }
    ~Loading() { flag = false; }
  } loading(sceneLoading_);
  EngineCallGuard guard(*this);
  ApplySceneLoad(name);
}

void World::ApplySceneLoad(const std::string& name) {
  EngineCallGuard guard(*this);
  auto builder = sceneBuilders_.find(name);
  if (builder == sceneBuilders_.end()) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return;
  }
  DestroyRoots(true);
  activeScene_ = name;
  builder->second();
  Broadcast("OnSceneLoaded", true, [&name](Component* c) { c->OnSceneLoaded(name); });
  sceneLoaded_.Invoke(name);
}

void World::DestroyRoots(bool sceneOnly) {
  // The hooks may leave new objects behind (an effect spawned in OnDestroy);
  // they go in the next pass. A hook that keeps spawning is cut off.
  constexpr int kPasses = 8;
  for (int pass = 0; pass < kPasses; ++pass) {
    std::vector<Ref<GameObject>> doomed;
    for (const auto& o : objects_)
      if (o && !o->transform_.parent() && (!sceneOnly || (!o->isTemplate_ && !o->persistent_)))
        doomed.push_back(o.get());
    if (doomed.empty()) return;
    {
      EngineCallGuard guard(*this);
      for (Ref<GameObject>& o : doomed)
        if (GameObject* raw = o.get()) DestroyNow(raw);
    }
    ProcessDestroyQueue();  // what the hooks destroyed goes now too
  }
}

// --- resources -------------------------------------------------------------

void World::RegisterResource(const std::string& name, GameObject* templateObject) { resources_[name] = templateObject; }

GameObject* World::LoadResource(const std::string& name) const {
  auto it = resources_.find(name);
  return it == resources_.end() ? nullptr : it->second.get();
}

void World::RegisterText(const std::string& name, std::string text) { texts_[name] = std::move(text); }

const std::string* World::LoadText(const std::string& name) const {
  auto it = texts_.find(name);
  return it == texts_.end() ? nullptr : &it->second;
}

// --- application -----------------------------------------------------------

void World::SendApplicationPause(bool paused) {
  Broadcast("OnApplicationPause", false, [paused](Component* c) { c->OnApplicationPause(paused); });
}

void World::SendApplicationFocus(bool focused) {
  Broadcast("OnApplicationFocus", false, [focused](Component* c) { c->OnApplicationFocus(focused); });
}

void World::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  quitting_ = true;
  World* previous = current_;
  current_ = this;
  scenePending_ = false;
  Broadcast("OnApplicationQuit", false, [](Component* c) { c->OnApplicationQuit(); });
  ProcessDestroyQueue();
  DestroyRoots(false);  // all before any system
  components_.clear();
  objects_.clear();  // what the last pass spawned, without hooks
  routines_.Clear();
  while (!systems_.empty()) systems_.pop_back();
  current_ = previous;
}
