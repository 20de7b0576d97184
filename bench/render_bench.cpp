// Software-rendered frames of a busy play field: 104 numbered blocks
// (rounded boxes with a tinted glow and a short label), 55 balls, a laser
// beam, a tinted background and a few screen items (bar, dial, button,
// money label). Reports the time of a whole frame and the heap allocations
// of a warm frame (counted through the global operator new).
//
//   render_bench [--screenshot=FILE] [benchmark options]
// writes one 540x960 frame of the scene to FILE first.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/screen.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/line_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_pass.h"
#include "platform/render/software_render_backend.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"

namespace {
// Constant-initialised, so allocations made by static constructors that run earlier are counted
// too. Atomic because the replaced operator new can be entered from any thread; the count needs no
// ordering with other data, so relaxed increments are enough.
std::atomic<uint64_t> allocations{0};
}  // namespace

// The replaced operators pair malloc with free themselves; GCC cannot see
// that through the inlined calls and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like exhausted memory here, so an empty request
  // asks for one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Forwards to the scalar form, so an array allocation is counted exactly once.
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

// The UI stand-in: a level bar with its fill, a cooldown dial, a button
// and the money label, in pixels of a 540x960 reference scaled to the screen.
class HudPass : public ScreenPass {
 public:
  // The pass owns its sprites through these references, while the items it submits carry only raw
  // pointers to them. It must therefore outlive any list that still holds its items.
  explicit HudPass(float scale) : scale_(scale) {
    panel_ = Sprite::Make("panel", SpriteShape::RoundedBox, 0.5f);
    dial_ = Sprite::Make("dial", SpriteShape::Circle);
    glow_ = Sprite::Make("glow", SpriteShape::Glow);
  }
  void Submit(DrawList& list) override {
    Box(list, 270, 920, 400, 28, panel_.get(), Color::FromBytes(40, 40, 60), 0);
    // The reference Box returns is finished with before the next item is added, so nothing here
    // relies on it staying valid while the list grows. The fill is 2 reference pixels smaller than
    // the bar on each side and sits one layer above it.
    DrawItem& fill = Box(list, 270, 920, 396, 24, panel_.get(), Color::FromBytes(90, 220, 120), 1);
    fill.fill = FillMethod::Horizontal;
    fill.fillAmount = 0.63f;
    DrawItem& dial = Box(list, 480, 80, 80, 80, dial_.get(), Color::FromBytes(250, 200, 60), 1);
    dial.fill = FillMethod::Radial360;
    dial.fillAmount = 0.4f;
    // Larger than the 120x56 button at the same centre and one layer below it, so the glow shows
    // around the edge.
    Box(list, 90, 80, 140, 140, glow_.get(), Color(1, 1, 1, 0.6f), 0);
    Box(list, 90, 80, 120, 56, panel_.get(), Color::FromBytes(60, 140, 250), 1);
    // Built by hand because Box makes sprite items only. The font size is scaled along with the
    // rectangle: 32 becomes 64 on a 1920-pixel-high screen.
    DrawItem money;
    money.kind = DrawKind::Text;
    money.space = DrawSpace::Screen;
    money.layer = 2;
    money.transform.a = 300 * scale_;
    money.transform.d = 40 * scale_;
    money.transform.tx = 270 * scale_;
    money.transform.ty = 870 * scale_;
    money.text = "12.5M";
    money.fontSize = 32 * scale_;
    list.Add(money);
  }

 private:
  // Takes the position and size in reference pixels; a and d carry the scaled size, tx and ty the
  // scaled position. At scale 2 the 400x28 bar at (270, 920) becomes 800x56 at (540, 1840).
  DrawItem& Box(DrawList& list, float cx, float cy, float w, float h, const Sprite* sprite, Color color,
                int layer) {
    DrawItem item;
    item.space = DrawSpace::Screen;
    item.layer = layer;
    item.transform.a = w * scale_;
    item.transform.d = h * scale_;
    item.transform.tx = cx * scale_;
    item.transform.ty = cy * scale_;
    item.sprite = sprite;
    item.color = color;
    return list.Add(item);
  }
  float scale_;
  SpriteRef panel_, dial_, glow_;
};

// The world owns the render system and the backend, so both raw pointers are good only while it
// lives. Returning a Scene moves the unique_ptrs but not what they point to, which keeps the raw
// pointers valid. The render system is given hud as a raw pointer, so hud has to be alive for
// every frame.
struct Scene {
  std::unique_ptr<World> world;
  RenderSystem* render = nullptr;
  SoftwareRenderBackend* backend = nullptr;
  std::unique_ptr<HudPass> hud;
};

// BuildScene indexes this with n % 10, so the length and that modulus must change together.
const char* const kLabels[] = {"5", "12", "87", "150", "999", "1.23K", "4.5K", "12K", "45.6M", "7.8B"};

Scene BuildScene(int width, int height) {
  Scene scene;
  scene.world = std::make_unique<World>();
  auto backend = std::make_unique<SoftwareRenderBackend>(width, height);
  // Taken before the move below, which leaves the local unique_ptr empty.
  scene.backend = backend.get();
  scene.render = &scene.world->AddSystem<RenderSystem>(std::move(backend));
  // The scale comes from the height alone: 1 for 960, 2 for 1920. Both benchmark sizes are 9:16,
  // so the horizontal positions fit as well.
  scene.hud = std::make_unique<HudPass>(static_cast<float>(height) / 960.0f);
  scene.render->AddScreenPass(scene.hud.get());

  GameObject* eye = GameObject::Create("Main Camera");
  eye->tag = "MainCamera";
  eye->transform()->localPosition = {0, 0, -10};
  eye->AddComponent<Camera>()->backgroundColor = Color::FromBytes(18, 18, 28);

  auto backgroundSprite = std::make_shared<Sprite>();
  backgroundSprite->name = "bg";
  backgroundSprite->top = Color::FromBytes(90, 60, 160);
  backgroundSprite->bottom = Color::FromBytes(20, 90, 140);
  auto* background = GameObject::Create("bg")->AddComponent<SpriteRenderer>();
  background->sprite = backgroundSprite;
  // The same 9:16 shape as the screen: 5.625 / 10 = 540 / 960.
  background->size = {5.625f, 10};
  background->color = Color(80 / 255.0f, 80 / 255.0f, 80 / 255.0f, 0.8f);
  background->sortingOrder = -10;

  SpriteRef block = Sprite::Make("block", SpriteShape::RoundedBox, 0.2f);
  SpriteRef glow = Sprite::Make("blockGlow", SpriteShape::Glow);
  SpriteRef ball = Sprite::Make("ball", SpriteShape::Circle);
  const Color palette[] = {Color::FromBytes(240, 90, 80), Color::FromBytes(250, 180, 60),
                           Color::FromBytes(90, 200, 120), Color::FromBytes(80, 160, 240),
                           Color::FromBytes(190, 110, 230)};
  int n = 0;
  for (int row = 0; row < 13; ++row) {
    // n keeps counting across rows, from 0 to 103. Row 1 starts at n = 8, which gives palette[3]
    // and the label "45.6M", so colours and labels shift from row to row.
    for (int col = 0; col < 8; ++col, ++n) {
      GameObject* b = GameObject::Create("Block");
      // Columns run from x = -2.45 to 2.45, centred on the field; rows run from y = 4.4 down to
      // -3.04.
      b->transform()->localPosition = {-2.45f + col * 0.7f, 4.4f - row * 0.62f, 0};
      b->transform()->localScale = {0.55f, 0.55f, 1};
      Color c = palette[n % 5];
      auto* sr = b->AddComponent<SpriteRenderer>();
      sr->sprite = block;
      sr->color = c;
      GameObject* halo = GameObject::Create("sp");
      halo->transform()->SetParent(b->transform(), false);
      auto* sp = halo->AddComponent<SpriteRenderer>();
      sp->sprite = glow;
      // Under the block's 0.55 scale this is 0.825 units wide, more than the 0.7 column step, so
      // neighbouring translucent glows overlap and have to be blended.
      sp->size = {1.5f, 1.5f};
      sp->color = Color(c.r, c.g, c.b, 80 / 255.0f);
      // The orders set in this scene are -10 background, -1 glow, 1 label, 2 ball and 3 beam;
      // blocks keep the default.
      sp->sortingOrder = -1;
      GameObject* label = GameObject::Create("hp");
      label->transform()->SetParent(b->transform(), false);
      auto* text = label->AddComponent<TextMesh>();
      text->text = kLabels[n % 10];
      text->characterSize = 0.1f;
      text->fontSize = 30;
      text->sortingOrder = 1;
    }
  }
  for (int i = 0; i < 55; ++i) {
    GameObject* b = GameObject::Create("Ball");
    // The upper limit of 0 puts the balls in the area of block rows 8 to 12, so they are drawn
    // over blocks as well as over bare background.
    b->transform()->localPosition = {Random::Range(-2.6f, 2.6f), Random::Range(-4.5f, 0.0f), 0};
    auto* sr = b->AddComponent<SpriteRenderer>();
    sr->sprite = ball;
    sr->size = {0.15f, 0.15f};
    sr->sortingOrder = 2;
  }
  auto* beam = GameObject::Create("Laser")->AddComponent<LineRenderer>();
  // Reaches past the background's edges at x = -2.8125 and 2.8125, so the beam spans its full
  // width.
  beam->SetPosition(0, {-3, -1.2f, 0});
  beam->SetPosition(1, {3, -1.2f, 0});
  beam->startColor = Color::FromBytes(255, 80, 80);
  beam->endColor = Color::FromBytes(255, 200, 80);
  beam->startWidth = beam->endWidth = 0.08f;
  beam->sortingOrder = 3;
  return scene;
}

void BM_SoftwareFrame(benchmark::State& state) {
  int width = static_cast<int>(state.range(0));
  int height = static_cast<int>(state.range(1));
  Scene scene = BuildScene(width, height);
  scene.world->RunFrames(5);  // warm: pools, caches and list capacities settle

  uint64_t framesTimed = 0;
  // Read after the warm-up, so building the scene and the first frames stay out of the count.
  uint64_t before = allocations.load();
  for (auto _ : state) {
    scene.world->Frame();
    ++framesTimed;
  }
  // Taken before the counters are filled in, since inserting into that map allocates too.
  uint64_t allocated = allocations.load() - before;
  state.counters["items"] = static_cast<double>(scene.render->drawList().size());
  state.counters["allocs_per_frame"] = framesTimed ? static_cast<double>(allocated) / framesTimed : 0;
  state.counters["texts_rasterised"] = static_cast<double>(scene.backend->textCache()->rasterizedCount());
  // The size is set through a static call and outlasts this scene, so it is left at the reference
  // size whatever this run used.
  Screen::Set(540, 960);
}
// The second size has four times the pixels for the same scene, which separates per-pixel cost
// from per-item cost.
BENCHMARK(BM_SoftwareFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace

// Replaces the library's stock main so that the screenshot option can be taken out before the
// library parses the arguments.
int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    // 13 is the length of "--screenshot=", so argv[i] + 13 is the file name.
    if (std::strncmp(argv[i], "--screenshot=", 13) == 0) {
      Scene scene = BuildScene(540, 960);
      scene.world->RunFrames(2);
      bool ok = scene.backend->SavePng(argv[i] + 13);
      // A failed write is only printed; the benchmarks still run and the exit code stays 0.
      std::printf("screenshot %s: %s\n", argv[i] + 13, ok ? "written" : "failed");
      continue;
    }
    rest.push_back(argv[i]);
  }
  int count = static_cast<int>(rest.size());
  // Initialize takes the count by pointer and may lower it as it removes the options it knows.
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
