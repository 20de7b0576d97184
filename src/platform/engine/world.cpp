#include "platform/engine/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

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
  fixedUpdaters_.hook = Component::kFixedUpdate;
  updaters_.hook = Component::kUpdate;
  lateUpdaters_.hook = Component::kLateUpdate;
  // Room for a whole boss layout starting in one frame.
  unstarted_.reserve(kStartRoom);
  startSnapshot_.reserve(kStartRoom);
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

void World::RunStage(StageList& stage, const char* hook, void (*call)(Component*)) {
  snapshot_.assign(stage.components.begin(), stage.components.end());
  for (Component* c : snapshot_) {
    // Null: a component removed from its object earlier this frame.
    if (c && c->started_ && c->isActiveAndEnabled()) CallHook(c, hook, call);
  }
}

void World::RunStartStage() {
  if (unstarted_.empty()) return;
  startSnapshot_.assign(unstarted_.begin(), unstarted_.end());
  // Index walk: a Start may put an earlier-woken component back on the list
  // ahead of the cursor (ListForStart), which then starts in this frame.
  for (startCursor_ = 0; startCursor_ < static_cast<ptrdiff_t>(startSnapshot_.size()); ++startCursor_) {
    Component* c = startSnapshot_[static_cast<size_t>(startCursor_)].component.get();
    if (!c || c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    CallHook(c, "Start", [](Component* x) { x->Start(); });
  }
  startCursor_ = -1;
  std::erase_if(unstarted_, [](const StartEntry& entry) {
    Component* c = entry.component.get();
    if (!c || c->started_) return true;
    if (c->awoken_ && c->isActiveAndEnabled()) return false;
    c->startListed_ = false;  // back on the list when it can start
    return true;
  });
}

void World::ListForStart(Component* c) {
  if (c->startListed_ || c->started_ || !c->awoken_) return;
  c->startListed_ = true;
  auto byOrder = [](const StartEntry& entry, uint64_t order) { return entry.order < order; };
  const uint64_t order = c->awakeOrder_;
  unstarted_.insert(std::lower_bound(unstarted_.begin(), unstarted_.end(), order, byOrder), {order, c});
  // While the Start stage runs, one woken before the entry it is at starts
  // next frame, one woken after it still starts in this one.
  if (startCursor_ >= 0) {
    auto from = startSnapshot_.begin() + startCursor_ + 1;
    if (startSnapshot_[static_cast<size_t>(startCursor_)].order < order)
      startSnapshot_.insert(std::lower_bound(from, startSnapshot_.end(), order, byOrder), {order, c});
  }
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
  mainThreadQueue_->Drain();

  // 2. Start.
  RunStartStage();

  // 3. Fixed steps.
  const double fixed = time_.fixedDeltaTime;
  while (fixed > 0 && time_.fixedTime + fixed <= time_.time + 1e-9) {
    time_.fixedTime += fixed;
    time_.inFixedStep = true;
    RunStage(fixedUpdaters_, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
    for (auto& system : systems_) system->FixedStep(static_cast<float>(fixed));
    time_.inFixedStep = false;
  }

  // 4. Input.
  for (auto& system : systems_) system->ProcessInput();

  // 5-7. Update, routines, LateUpdate.
  RunStage(updaters_, "Update", [](Component* c) { c->Update(); });
  routines_.ResumeDue(false);
  RunStage(lateUpdaters_, "LateUpdate", [](Component* c) { c->LateUpdate(); });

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
  for (StageList* stage : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) stage->components.clear();
  objects_.clear();  // what the last pass spawned, without hooks
  routines_.Clear();
  while (!systems_.empty()) systems_.pop_back();
  current_ = previous;
}
