// The game's own figures, on the main scene built from the shipped content
// (the advertising included: the manager, ADs, the banner and the simulated
// ad network, as the game runs them):
//   - one frame at its heaviest — two waves on screen, 55 balls in flight, a
//     laser beam always running, sparks and a flash at every hit; also with
//     the feedback of destroys and of blocks at the bottom running (Busy) —
//     with the null renderer (also with a booster's chip counting down) (as the headless
//     app runs it: no draw list is built; and with the world and the
//     interface turned into the null backend's list) and with the offscreen
//     software renderer;
//   - the autoplay bot playing on the manual clock (60 frames per game
//     second) with the null renderer: game seconds per wall second.
// Each reports heap allocations per frame, how many block labels changed
// their text in it (a warm frame allocates only for hits, which change
// labels: each hit starts the block's pulse routine) and the resident
// memory of the process. The sound output is
// the headless app's silent one (GameApp::AddHeadlessSystems).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "box2d_copy.h"
#include "economy/ads.h"
#include "economy/level_bar.h"
#include "economy/statistics.h"
#include "content/banner_inset.h"
#include "content/content_library.h"
#include "content/autoplay_bot.h"
#include "content/game_app.h"
#include "content/game_summary.h"
#include "platform/platform_systems.h"
#include "content/scene_builder.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/resident_memory.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/engine/world.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/render/render_system.h"
#include "platform/render/software_rasterizer.h"
#include "platform/render/text_mesh.h"
#include "platform/services/simulated_ads/simulated_ad_network.h"
#include "platform/ui/canvas_system.h"
#include "play/block.h"
#include "play/game_manager.h"
#include "play/laser.h"
#include "play/player.h"
#include "sdl_software_scene.h"

namespace {

/// The main scene in a headless World, as the app builds it.
struct Game {
  std::unique_ptr<PreferenceStore> prefs = PreferenceStore::InMemory();
  std::unique_ptr<World> world;
  PlatformSystems systems;

  /// `backend` "null" or "software"; `drawInterface` false builds no draw
  /// list at all, as the headless app does (only for "null").
  Game(const std::string& backend, bool drawInterface, uint32_t seed, int width = 540, int height = 960,
       std::unique_ptr<PreferenceStore> store = nullptr) {
    if (store) prefs = std::move(store);
    Log::SetStderrEnabled(false);
    Screen::Set(width, height);
    PlayerPrefs::SetStore(prefs.get());
    PlayerPrefs::SetInt("FIRST_LAUNCH", 1);
    world = std::make_unique<World>(nullptr, seed);
    systems = GameApp::AddHeadlessSystems(*world);
    if (drawInterface) {
      // The frame's list is built, as for a drawing backend.
      systems.render->AddScreenPass(systems.canvases);
      systems.render->SetBackend(RenderBackend::Create(backend, width, height));
    }
    RegisterGameScenes();
    SceneManager::LoadScene("main");
  }
  ~Game() {
    world->Shutdown();
    world.reset();
    PlayerPrefs::SetStore(nullptr);
    Log::SetStderrEnabled(true);
  }
};

/// Counts the block labels whose text changed since the last call.
class LabelWatch {
 public:
  void Watch(const std::vector<Ref<GameObject>>& blocks) {
    for (const Ref<GameObject>& block : blocks)
      if (TextMesh* label = block ? block->GetComponentInChildren<TextMesh>() : nullptr)
        entries_.push_back({label, label->text});
  }
  /// Adds this frame's changes to `changes`.
  void Count() {
    for (Entry& entry : entries_) {
      if (!entry.label || entry.label->text == entry.last) continue;
      entry.last = entry.label->text;
      ++changes;
    }
  }
  long long changes = 0;

 private:
  struct Entry {
    Ref<TextMesh> label;
    std::string last;
  };
  std::vector<Entry> entries_;
};

/// Builds the heaviest moment of a game: two full waves held on screen, the
/// cannon at its 55-ball cap firing every frame, a laser beam always running.
/// The blocks never burst and the waves stop falling, so every frame looks
/// the same.
struct HeavyField {
  Game game;
  std::vector<Ref<Laser>> lasers;
  LabelWatch labels;

  /// `withAds` false takes the advertising out of the scene (the manager,
  /// ADs and the banner on screen), to compare the frame without it.
  HeavyField(const std::string& backend, bool drawInterface, bool withAds = true, int width = 540, int height = 960)
      : game(backend, drawInterface, 5, width, height) {
    World& world = *game.world;
    world.RunGameSeconds(3.2);  // the splash is gone; the first wave is in
    if (!withAds) RemoveAds();
    world.RunFrames(2);  // the removal takes effect; both variants play the same frames
    GameManager* gm = GameManager::_instance.get();
    Statistics* stats = Statistics::_instance.get();
    Player* player = Player::_instance.get();
    stats->maxBallNumLevel = Statistics::kMaxBallNumCap;
    stats->SetMaxBallNum();
    stats->fireRate = 60;      // one ball a frame
    stats->blockSpeed = 0;     // the waves hold still once they are in
    stats->ballDamage = Amount(1);
    stats->tapDamage = Amount(1);
    // Two waves: the first moved down the field, the next entering above it.
    if (gm->prevWaveCenter) gm->prevWaveCenter->SetPosition({0, -0.2f, 0});
    gm->Spawn();
    TopUp();
    world.RunGameSeconds(2.0);  // the second wave has entered
    gm->prevWaveCenter->SetPosition({0, 4.2f, 0});
    for (Laser* laser : FindObjectsOfType<Laser>()) lasers.push_back(laser);
    // Fill the field with balls.
    for (int i = 0; i < 600 && player->ballsInGame < stats->maxBallNum; ++i) Step();
    labels.Watch(gm->blocks);
    for (int i = 0; i < 120; ++i) Step();  // warm: every list has its capacity
    labels.Count();
    labels.changes = 0;
  }

  void RemoveAds() {
    if (GameObject* manager = GameObject::Find("AdNetworksManager")) Destroy(manager);
    if (ADs::_instance) Destroy(ADs::_instance.get());
    for (BannerInset* inset : FindObjectsOfType<BannerInset>()) Destroy(inset);
    const GameContent content = GameContent::Load(GameContent::DefaultAssetsDir());
    if (game.systems.ads) game.systems.ads->DestroyBanner(content.ads.advertising.banners.defaultUnit.identifier);
  }

  /// Blocks get their hit points back before they can burst, staying in the
  /// hundreds so that every hit changes the label's text as in a real game.
  void TopUp() {
    for (const Ref<GameObject>& block : GameManager::_instance->blocks)
      if (Block* b = block ? block->GetComponent<Block>() : nullptr)
        if (b->hp < Amount(100)) {
          b->hp = Amount(900);
          b->maxHp = b->hp;
        }
  }

  /// One frame, keeping the field full and a beam running.
  void Step() {
    TopUp();
    bool running = false;
    for (const Ref<Laser>& laser : lasers) running = running || (laser && laser->inUsage);
    if (!running)
      for (const Ref<Laser>& laser : lasers)
        if (laser) {
          laser->StartCoroutine(laser->LaserUp());
          break;
        }
    game.world->Frame();
  }
};

/// The feedback of a busy moment on top of the heavy frame: a destroy every
/// sixth frame (its burst, the view's shake, a coin flying to the counter), a
/// block at the bottom every half second (the edge's flash, the bar's shake,
/// the buzz) and the level bar's warning glow all the time. The blocks stay
/// whole, so the field is the same frame after frame; the destroy is the
/// event a block raises as it bursts. Every other frame a hit the block
/// survives raises its damage number, and the destroys, three to a combo.
class BusyCues {
 public:
  void Step(long long frame) {
    LevelBar* bar = LevelBar::_instance.get();
    const std::vector<Ref<GameObject>>& blocks = GameManager::_instance->blocks;
    if (frame % 6 == 0 && !blocks.empty()) {
      const Ref<GameObject>& block = blocks[static_cast<size_t>(frame / 6) % blocks.size()];
      if (block) Block::onHit.Invoke(block->transform()->position(), true);
    }
    if (frame % 2 == 0 && !blocks.empty()) {
      const Ref<GameObject>& block = blocks[static_cast<size_t>(frame / 2) % blocks.size()];
      if (block) {
        Block::Strike strike;
        strike.position = block->transform()->position();
        strike.size = {1, 1};
        strike.damage = Amount(static_cast<int>(1 + frame % 1000));
        // Destroys come every sixth frame, close enough to make combos.
        strike.destroyed = frame % 6 == 0;
        Block::onStrike.Invoke(strike);
      }
    }
    // One block from the end of the run: a drop of the counter is a block at
    // the bottom, and it comes back before the next.
    if (bar) bar->destroyedBlocks = frame % 30 == 0 ? 0 : 3;
  }
};

void HeavyFrame(benchmark::State& state, const char* backend, bool drawInterface, bool withAds = true,
                int width = 540, int height = 960, bool busy = false, int renderThreads = 0,
                bool tapBooster = false) {
  // The rasteriser's thread count is taken when the backend is made.
  SoftwareRasterizer::SetDefaultThreadCount(renderThreads);
  HeavyField field(backend, drawInterface, withAds, width, height);
  SoftwareRasterizer::SetDefaultThreadCount(0);
  Player* player = Player::_instance.get();
  BusyCues cues;
  if (busy)
    for (long long i = 0; i < 120; ++i, field.Step()) cues.Step(i);  // warm: every coin has flown
  // The tap booster changes nothing without taps; its chip counts down on the top panel.
  if (tapBooster) GameManager::_instance->tapBoostTime = 600;
  long long frames = 0, ballFrames = 0;
  long long before = AllocationCount();
  for (auto _ : state) {
    if (busy) cues.Step(frames);
    field.Step();
    ++frames;
    ballFrames += player->ballsInGame;
    field.labels.Count();
  }
  long long allocations = AllocationCount() - before;
  long long labelChanges = field.labels.changes;
  double n = static_cast<double>(frames);
  state.counters["balls"] = static_cast<double>(ballFrames) / n;
  state.counters["waves_listed_blocks"] = static_cast<double>(GameManager::_instance->blocks.size());
  state.counters["lasers"] = static_cast<double>(field.lasers.size());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
  state.counters["label_changes_per_frame"] = static_cast<double>(labelChanges) / n;
  state.counters["allocs_per_label_change"] =
      labelChanges ? static_cast<double>(allocations) / static_cast<double>(labelChanges) : 0.0;
  state.counters["rss_mb"] = ResidentMemory::Megabytes();
}

void BM_HeavyFrameNull(benchmark::State& state) { HeavyFrame(state, "null", false); }
// The same with a booster running: its chip counts the seconds down.
void BM_HeavyFrameNullBoosterChip(benchmark::State& state) {
  HeavyFrame(state, "null", false, true, 540, 960, false, 0, true);
}
// The same frame without the advertising manager, ADs and the banner, beside
// the simulated network left idle: what the advertising adds to a frame.
void BM_HeavyFrameNullWithoutAds(benchmark::State& state) { HeavyFrame(state, "null", false, false); }
void BM_HeavyFrameNullWithInterface(benchmark::State& state) { HeavyFrame(state, "null", true); }
void BM_HeavyFrameSoftware(benchmark::State& state) { HeavyFrame(state, "software", true); }
// A phone-sized screen.
void BM_HeavyFrameSoftware1080(benchmark::State& state) { HeavyFrame(state, "software", true, true, 1080, 1920); }
// The same frames with the feedback of destroys and of blocks at the bottom running.
void BM_HeavyFrameNullBusy(benchmark::State& state) { HeavyFrame(state, "null", false, true, 540, 960, true); }
void BM_HeavyFrameSoftwareBusy(benchmark::State& state) { HeavyFrame(state, "software", true, true, 540, 960, true); }
void BM_HeavyFrameSoftware1080Busy(benchmark::State& state) {
  HeavyFrame(state, "software", true, true, 1080, 1920, true);
}
// As a phone or a two-core machine draws them: the caller's thread alone
// (`--render-threads 1`).
void BM_HeavyFrameSoftwareOneThread(benchmark::State& state) {
  HeavyFrame(state, "software", true, true, 540, 960, false, 1);
}
void BM_HeavyFrameSoftware1080OneThread(benchmark::State& state) {
  HeavyFrame(state, "software", true, true, 1080, 1920, false, 1);
}
// The same frames with the list drawn by SDL's own software renderer on
// the caller's thread instead of ours: hard edges (see sdl_software_scene.h),
// the yardstick for the one-thread frames above.
void HeavyFrameSdl(benchmark::State& state, int width, int height) {
  HeavyField field("null", true, true, width, height);
  SdlSoftwareScene sdl(width, height);
  if (!sdl.ok()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  RenderSystem& render = *field.game.systems.render;
  long long frames = 0;
  long long before = AllocationCount();
  for (auto _ : state) {
    field.Step();
    sdl.Draw(render.drawList(), render.view());
    ++frames;
  }
  state.counters["items"] = static_cast<double>(render.drawList().size());
  state.counters["copies"] = static_cast<double>(sdl.copies());
  state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(frames);
}
void BM_HeavyFrameSdlSoftwareOneThread(benchmark::State& state) { HeavyFrameSdl(state, 540, 960); }
void BM_HeavyFrameSdlSoftware1080OneThread(benchmark::State& state) { HeavyFrameSdl(state, 1080, 1920); }
// The heavy field changes as balls crowd over thousands of frames, so every
// run plays the same fixed number of frames from the same start: repetitions
// and the two sides of a comparison measure the same frames.
constexpr int kHeavyFrames = 2000;
constexpr int kDrawnHeavyFrames = 600;
BENCHMARK(BM_HeavyFrameNull)->Unit(benchmark::kMicrosecond)->Iterations(kHeavyFrames);
BENCHMARK(BM_HeavyFrameNullBoosterChip)->Unit(benchmark::kMicrosecond)->Iterations(kHeavyFrames);
BENCHMARK(BM_HeavyFrameNullBusy)->Unit(benchmark::kMicrosecond)->Iterations(kHeavyFrames);
BENCHMARK(BM_HeavyFrameSoftwareBusy)->Unit(benchmark::kMicrosecond)->Iterations(kDrawnHeavyFrames);
BENCHMARK(BM_HeavyFrameSoftware1080Busy)->Unit(benchmark::kMicrosecond)->Iterations(kDrawnHeavyFrames);
BENCHMARK(BM_HeavyFrameNullWithoutAds)->Unit(benchmark::kMicrosecond)->Iterations(kHeavyFrames);
BENCHMARK(BM_HeavyFrameNullWithInterface)->Unit(benchmark::kMicrosecond)->Iterations(kHeavyFrames);
BENCHMARK(BM_HeavyFrameSoftware)->Unit(benchmark::kMicrosecond)->Iterations(kDrawnHeavyFrames);
BENCHMARK(BM_HeavyFrameSoftware1080)->Unit(benchmark::kMicrosecond)->Iterations(kDrawnHeavyFrames);
BENCHMARK(BM_HeavyFrameSoftwareOneThread)->Unit(benchmark::kMicrosecond)->Iterations(kDrawnHeavyFrames);
BENCHMARK(BM_HeavyFrameSoftware1080OneThread)->Unit(benchmark::kMicrosecond)->Iterations(kDrawnHeavyFrames);
BENCHMARK(BM_HeavyFrameSdlSoftwareOneThread)->Unit(benchmark::kMicrosecond)->Iterations(kDrawnHeavyFrames);
BENCHMARK(BM_HeavyFrameSdlSoftware1080OneThread)->Unit(benchmark::kMicrosecond)->Iterations(kDrawnHeavyFrames);

/// The heavy frame beside Box2D alone stepping the same bodies: after each
/// frame (timed as the benchmark's time) the engine's Box2D world is copied
/// as it is, stepped once untimed so that its contacts exist as the game's
/// do, then stepped once more, timed. `frame_per_raw_step` is what the engine
/// adds around Box2D: 1 would be Box2D alone.
void BM_HeavyFrameBesideItsOwnBox2D(benchmark::State& state) {
  HeavyField field("null", false);
  const PhysicsWorld2D& physics = *field.game.systems.physics;
  Box2DCopy copy;
  using Clock = std::chrono::steady_clock;
  double frameSeconds = 0, rawSeconds = 0;
  const int64_t stepsBefore = physics.stepCount();
  long long frames = 0;
  for (auto _ : state) {
    const Clock::time_point frameStart = Clock::now();
    field.Step();
    frameSeconds += std::chrono::duration<double>(Clock::now() - frameStart).count();
    ++frames;
    state.PauseTiming();
    copy.CopyFrom(physics);
    copy.Step();
    const Clock::time_point rawStart = Clock::now();
    copy.Step();
    rawSeconds += std::chrono::duration<double>(Clock::now() - rawStart).count();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(frames);
  const double steps = static_cast<double>(physics.stepCount() - stepsBefore);
  state.counters["frame_us"] = 1e6 * frameSeconds / n;
  state.counters["raw_step_us"] = 1e6 * rawSeconds / n;
  state.counters["frame_per_raw_step"] = frameSeconds / rawSeconds;
  state.counters["steps_per_frame"] = steps / n;
  // Per step of the engine's own: the frame's time over its steps.
  state.counters["frame_step_per_raw_step"] = steps > 0 ? (frameSeconds / steps) / (rawSeconds / n) : 0.0;
  state.counters["bodies"] = copy.bodyCount();
  state.counters["contacts"] = copy.contactCount();
}
BENCHMARK(BM_HeavyFrameBesideItsOwnBox2D)->Unit(benchmark::kMicrosecond)->Iterations(kHeavyFrames);

/// A paused game (no waves, no balls) with the advertising running — its
/// manager and units loaded, the banner up, ADs refreshing its offer — or
/// without it: what is left of a frame, and whether the advertising
/// allocates in frames where nothing happens to it.
void PausedFrame(benchmark::State& state, bool withAds) {
  Game game("null", false, 5);
  game.world->RunGameSeconds(3.2);
  if (!withAds) {
    if (GameObject* manager = GameObject::Find("AdNetworksManager")) Destroy(manager);
    if (ADs::_instance) Destroy(ADs::_instance.get());
    for (BannerInset* inset : FindObjectsOfType<BannerInset>()) Destroy(inset);
  }
  GameManager::_instance->Pause(true);
  game.world->RunFrames(600);  // loads answered, the banner shown, lists at their capacity
  long long frames = 0;
  long long before = AllocationCount();
  for (auto _ : state) {
    game.world->Frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(frames);
  state.counters["banner"] = game.systems.ads && game.systems.ads->isBannerShown() ? 1 : 0;
}
void BM_PausedFrame(benchmark::State& state) { PausedFrame(state, true); }
void BM_PausedFrameWithoutAds(benchmark::State& state) { PausedFrame(state, false); }
BENCHMARK(BM_PausedFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PausedFrameWithoutAds)->Unit(benchmark::kMicrosecond);

/// The autoplay as `cannonfall --headless --autoplay` runs it; one iteration
/// is one game second (60 frames). The rate counter is game seconds per wall second.
void AutoplaySpeed(benchmark::State& state, std::unique_ptr<PreferenceStore> store) {
  Game game("null", false, 1, 540, 960, std::move(store));
  GameObject* watcher = GameObject::Create("Autoplay");
  GameSummary* summary = watcher->AddComponent<GameSummary>();
  watcher->AddComponent<AutoplayBot>();
  game.world->RunFrames(60);
  long long seconds = 0;
  long long before = AllocationCount();
  for (auto _ : state) {
    game.world->RunFrames(60);
    ++seconds;
  }
  long long allocations = AllocationCount() - before;
  state.counters["game_s_per_wall_s"] = benchmark::Counter(static_cast<double>(seconds), benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(seconds * 60);
  state.counters["waves"] = summary->counts().waves;
  state.counters["level"] = summary->counts().level;
  state.counters["rss_mb"] = ResidentMemory::Megabytes();
}
void BM_AutoplaySpeed(benchmark::State& state) { AutoplaySpeed(state, nullptr); }
/// The same with the saved game in a fresh store on disk, as a player's game keeps it.
void BM_AutoplaySpeedSavedOnDisk(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "cannonfall_bench_save";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  AutoplaySpeed(state, PreferenceStore::Open(PreferenceStore::PathIn(dir.string())));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AutoplaySpeed)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_AutoplaySpeedSavedOnDisk)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
