#pragma once
// World: the running engine — the scene's objects, the clock, the routines,
// the platform systems and the frame loop.
//
// One World is current at a time (tests make a fresh one per case). The
// static facades (Time, Random, SceneManager, Resources, Application, the
// lookups in game_object.h) all act on World::Current().
//
// One frame, in this order:
//   1. advance time (clock, frameCount, deltaTime scaled by timeScale);
//      systems' BeginFrame; work posted to the main-thread queue by other
//      threads runs (main_thread_queue.h)
//   2. Start for components that are awake, active and not yet started
//      (a snapshot: components woken from here on start the next frame)
//   3. fixed steps while scaled time is owed (0.02 s each): FixedUpdate,
//      then each system's FixedStep (physics step and contact callbacks)
//   4. systems' ProcessInput (pointer state, pointer-down and exit callbacks)
//   5. Update
//   6. routines waiting for the next frame, for seconds or for a predicate
//   7. LateUpdate
//   8. systems' Render
//   9. routines waiting for the end of the frame
//  10. deferred destruction (OnDisable, OnDestroy, then the object is freed
//      and every Ref to it reads as none); then a requested scene load;
//      systems' EndFrame; the clock may sleep to honour targetFrameRate
// Every stage walks a snapshot of the component list in creation order
// (FixedUpdate, Update and LateUpdate only the components whose class has
// that hook).
//
// Hooks that change the scene while the engine walks it:
// - Between frames a Destroy, or a scene load, waits until the outermost
//   engine call (waking, SetActive, SetEnabled, SetParent, Instantiate, a
//   message, a broadcast, a scene load) has returned, so no hook frees what
//   the engine is still walking.
// - An OnDisable that re-activates its object ends that deactivation: the
//   components not yet disabled stay enabled. An OnEnable that deactivates
//   it leaves the later components asleep.
// - Destruction takes the hierarchy as it is when it begins: it is
//   deactivated parents first (OnDisable), then every awoken component gets
//   OnDestroy, then all of it is freed. A dying object can't be woken again
//   (SetActive, SetEnabled or AddComponent from its hooks wake nothing).
//   Objects a hook moves into it are destroyed in a following pass with
//   their own hooks; objects a hook moves out are freed with it.

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/event.h"
#include "platform/engine/frame_system.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/time_state.h"
#include "platform/engine/vector3.h"

class Component;
class GameObject;
class Transform;

class World;

/// RAII form of World::BeginEngineCall / EndEngineCall. The end of the
/// outermost call may run a deferred scene load, whose builder's error goes
/// on to the caller (hence a destructor that may throw).
class EngineCallGuard {
 public:
  explicit EngineCallGuard(World& world);
  ~EngineCallGuard() noexcept(false);
  EngineCallGuard(const EngineCallGuard&) = delete;
  EngineCallGuard& operator=(const EngineCallGuard&) = delete;

 private:
  World& world_;
};

class World {
 public:
  /// Makes a world current. Without a clock it runs on a ManualClock of 1/60 s.
  explicit World(std::unique_ptr<Clock> clock = nullptr, uint32_t seed = 1);
  /// Shuts down (see Shutdown) and stops being current: the world made
  /// before it is current again, or a newer one stays current.
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The current world. Calling it with none is a programming error (aborts).
  static World& Current();
  static bool HasCurrent();

  /// Runs one frame (see the order above). Not re-entrant (a nested call
  /// does nothing). Hook errors are logged; an error that escapes (a scene
  /// builder's, a listener's) ends this frame early and reaches the caller.
  void Frame();
  void RunFrames(int count);
  /// Runs frames until `seconds` more of game time have passed, or real
  /// time has run 100 times as long plus 10 s (game time standing still).
  void RunGameSeconds(double seconds);

  TimeState& time() { return time_; }
  Clock& clock() { return *clock_; }
  RoutineScheduler& routines() { return routines_; }
  std::mt19937& random() { return random_; }
  bool inFrame() const { return inFrame_; }
  /// Where worker threads post work for the main thread; drained once a
  /// frame after BeginFrame. Workers keep the shared pointer, not the World.
  const std::shared_ptr<MainThreadQueue>& mainThreadQueue() const { return mainThreadQueue_; }

  /// Takes ownership of a platform system; systems run in the order added.
  template <class S, class... Args>
  S& AddSystem(Args&&... args) {
    auto system = std::make_unique<S>(std::forward<Args>(args)...);
    S& raw = *system;
    systems_.push_back(std::move(system));
    return raw;
  }
  template <class S>
  S* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* found = dynamic_cast<S*>(s.get())) return found;
    return nullptr;
  }

  /// Every registered component in creation order; may hold nullptr for
  /// components freed this frame.
  const std::vector<Component*>& allComponents() const { return components_; }
  /// Every object (templates included); may hold nullptr for freed ones.
  const std::vector<std::unique_ptr<GameObject>>& allObjects() const { return objects_; }

  // Scenes.
  /// Registers how to build a scene by name.
  void RegisterScene(const std::string& name, std::function<void()> builder);
  /// Loads a scene: at the end of the current frame, or at once between
  /// frames (when the outermost engine call returns, if one is running).
  /// Non-persistent objects are destroyed (with what their hooks leave
  /// behind at the root), the builder runs, OnSceneLoaded
  /// and scene-loaded are raised. Of several loads asked for before one
  /// happens, the last is loaded, once; a load asked for during a load (by
  /// the builder or a scene-loaded hook) follows at the end of the next frame.
  void LoadScene(const std::string& name);
  const std::string& activeSceneName() const { return activeScene_; }
  Event<const std::string&>& sceneLoaded() { return sceneLoaded_; }

  // Resources by name.
  void RegisterResource(const std::string& name, GameObject* templateObject);
  GameObject* LoadResource(const std::string& name) const;
  void RegisterText(const std::string& name, std::string text);
  /// The text asset, or nullptr when there is none of that name.
  const std::string* LoadText(const std::string& name) const;

  // Application.
  /// Delivers OnApplicationPause(paused) to every awake component.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  /// Asks the main loop to stop after this frame.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  bool isQuitting() const { return quitting_; }
  /// OnApplicationQuit to every awake component (inactive ones too), then
  /// every object is destroyed, roots in creation order (OnDisable,
  /// OnDestroy; objects those hooks create go in following passes), then the
  /// routines, then the systems in reverse order of adding. Scene loads asked
  /// for from then on are ignored. Idempotent.
  void Shutdown();

  // Engine internals used by GameObject and Component.
  GameObject* CreateObject(std::string name, bool isTemplate);
  void RegisterComponent(Component* component);
  void QueueDestroy(GameObject* object);
  void QueueDestroy(Component* component);
  /// Awake then OnEnable for the components of an object that just became active.
  void Wake(GameObject* object);
  /// OnDisable for the components of an object that just became inactive.
  void Sleep(GameObject* object);
  /// Copies a hierarchy (see Instantiate in game_object.h); nullptr when the
  /// copy destroyed itself while waking between frames.
  GameObject* Clone(const GameObject* original, Transform* parent, bool worldPositionStays,
                    const Vector3* position = nullptr);
  /// Makes `copies` copies of `original` as templates (nothing wakes, no
  /// hook runs) and frees them at once: their memory waits in the engine's
  /// block pool, and the lists of objects and components keep the room,
  /// so clones made later in play take nothing from the heap.
  void Prewarm(const GameObject* original, int copies);
  /// Runs a hook, logging (not propagating) what it throws.
  template <class Call>
  static void CallHook(Component* component, const char* hook, Call&& call) {
    try {
      call(component);
    } catch (const std::exception& error) {
      LogHookError(component, hook, error.what());
    } catch (...) {
      LogHookError(component, hook, nullptr);
    }
  }
  /// Logs "<hook> of '<object>' stopped by an error: <what>".
  static void LogHookError(Component* component, const char* hook, const char* what);

  /// Marks an engine operation in progress (waking, cloning, loading,
  /// delivering a message). Between frames a Destroy waits until the
  /// outermost such operation has returned, so no hook frees an object the
  /// engine is still walking. Use through EngineCallGuard.
  void BeginEngineCall() { ++engineCalls_; }
  void EndEngineCall();
  /// Unique per World in this process (a new World may reuse an old address).
  uint64_t serial() const { return serial_; }

 private:
  /// The components whose class has one per-frame hook, in creation order.
  struct StageList {
    uint8_t hook;
    std::vector<Component*> components;
  };
  void RunStage(StageList& stage, const char* hook, void (*call)(Component*));
  /// Takes a freed component off the lists of its stages.
  void UnlistFromStages(Component* component);
  /// Calls a hook on every awake component outside templates (active ones
  /// only on request), over a snapshot that survives destruction.
  template <class Call>
  void Broadcast(const char* hook, bool activeOnly, Call&& call);
  void RunStartStage();
 public:
  /// A component that woke earlier and can start now (enabled, or its
  /// object activated) goes back on the Start stage's list in its place.
  /// Engine internal: called by Wake and Component::SetEnabled.
  void ListForStart(Component* component);

 private:
  void ProcessDestroyQueue();
  void DestroyNow(GameObject* object);
  void DestroyComponentNow(Component* component);
  void FreeObject(GameObject* object);
  GameObject* CopyHierarchy(const GameObject* original, Transform* parent, bool worldPositionStays,
                            const Vector3* position);
  void ApplySceneLoad(const std::string& name);
  /// Destroys every root (only the scene's: not templates, not persistent),
  /// pass after pass while the hooks leave new ones behind.
  void DestroyRoots(bool sceneOnly);
  /// Runs the load asked for last, as one engine call.
  void ApplyPendingScene();
  void CompactLists();

  static World* current_;
  World* previous_ = nullptr;

  std::unique_ptr<Clock> clock_;
  TimeState time_;
  double lastClockNow_ = 0;
  double startClockNow_ = 0;
  RoutineScheduler routines_{*this};
  std::mt19937 random_;
  std::vector<std::unique_ptr<FrameSystem>> systems_;
  std::shared_ptr<MainThreadQueue> mainThreadQueue_ = std::make_shared<MainThreadQueue>();

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  // Their hooks are set by the constructor.
  StageList fixedUpdaters_{0, {}};
  StageList updaters_{0, {}};
  StageList lateUpdaters_{0, {}};
  std::vector<Component*> snapshot_;
  /// Components that may start, in the order they woke; the Start stage
  /// walks only these. One that cannot start yet (its object went inactive
  /// or it is disabled) leaves the list and is put back in its place when it
  /// is enabled again, so the list stays short and the order of Starts is
  /// the order of waking.
  struct StartEntry {
    uint64_t order;
    Ref<Component> component;
  };
  static constexpr size_t kStartRoom = 2048;
  std::vector<StartEntry> unstarted_;
  std::vector<StartEntry> startSnapshot_;
  /// The entry the Start stage is at, while it runs (else -1).
  ptrdiff_t startCursor_ = -1;
  uint64_t lastAwakeOrder_ = 0;
  bool listsDirty_ = false;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;
  // Working lists kept between frames so that destroying and cloning during
  // play reuse their capacity.
  std::vector<Ref<GameObject>> objectBatch_;
  std::vector<Ref<Component>> componentBatch_;
  bool processingDestroyQueue_ = false;
  std::vector<GameObject*> destroySubtree_;
  bool destroySubtreeInUse_ = false;
  struct ClonePair {
    const GameObject* from;
    GameObject* to;
  };
  std::vector<ClonePair> clonePairs_;

  std::map<std::string, std::function<void()>> sceneBuilders_;
  std::string activeScene_;
  std::string pendingScene_;
  bool scenePending_ = false;
  /// A load is running: loads asked for now wait for the end of a frame.
  bool sceneLoading_ = false;
  Event<const std::string&> sceneLoaded_;

  std::map<std::string, Ref<GameObject>> resources_;
  std::map<std::string, std::string> texts_;

  bool inFrame_ = false;
  int engineCalls_ = 0;
  uint64_t serial_ = 0;
  bool quitRequested_ = false;
  bool quitting_ = false;
  bool shutDown_ = false;
};
