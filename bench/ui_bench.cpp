// The UI layer per frame on a canvas tree shaped like the game's: a top
// strip (pause, settings, money, level bar), an upgrade panel with tabs and
// rows of buy buttons, a quest list and a few floating labels — about 150
// graphics in a 1080x1920 reference layout on a 540x960 screen — plus a
// popup canvas that stays hidden.
//
//   BM_UiFrame/still    whole frames (null renderer): the pointer's raycast
//                       in the input stage, then the canvases' Submit
//   BM_UiFrame/moving   as above while a label turns every Update, so the
//                       render stage sees a changed layout
//   BM_UiFrame/probing  as still, and game code raycasts four points and
//                       reads a button's corners during Update, as the bot does
//   BM_UiCalls          Layout, Raycast and Submit called between frames
//
// Every benchmark reports the heap allocations of a warm iteration
// ("allocs/iter", through the global operator new) and how often the UI was
// laid out afresh ("layouts/iter"). Measure in Release.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "allocation_counter.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input_system.h"
#include "platform/input/synthetic_input.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/canvas_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

/// Turns its object a little every Update, like a spinning reward icon.
class Spinner : public Behaviour<Spinner> {
 public:
  void Update() override { transform()->localRotation += 90 * Time::deltaTime(); }
};

/// Asks the UI what is under a few points and where a button is, every Update.
class Prober : public Behaviour<Prober> {
 public:
  Ref<RectTransform> button;
  int hits = 0;
  void Update() override {
    CanvasSystem* canvases = CanvasSystem::current();
    const Vector2 points[] = {{270, 480}, {100, 900}, {400, 200}, {270, 60}};
    for (Vector2 p : points) hits += canvases->Raycast(p) != nullptr;
    if (button) hits += button->GetWorldCorners()[0].x > 0;
  }
};

struct UiScene {
  std::unique_ptr<World> world;
  CanvasSystem* canvases = nullptr;
  int graphics = 0;
  Transform* spinner = nullptr;
  RectTransform* firstBuy = nullptr;
};

class SceneMaker {
 public:
  explicit SceneMaker(UiScene& scene) : scene_(scene) {}

  Transform* MakeCanvas(const char* name, int order) {
    GameObject* o = GameObject::Create(name);
    o->AddComponent<Canvas>()->sortingOrder = order;
    CanvasScaler* scaler = o->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 1;
    return o->transform();
  }
  /// A rectangle without a graphic (a layout group).
  RectTransform* Node(Transform* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 size,
                      Vector2 at = {}) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetParent(parent, false);
    RectTransform* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(at);
    return rt;
  }
  Image* Box(Transform* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 size, Vector2 at,
             Color color) {
    Image* image = Node(parent, name, anchorMin, anchorMax, size, at)->gameObject()->AddComponent<Image>();
    image->color = color;
    ++scene_.graphics;
    return image;
  }
  Text* Label(Transform* parent, const char* name, const std::string& text, int size, Vector2 at = {}) {
    Text* label = Node(parent, name, {0, 0}, {1, 1}, {0, 0}, at)->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = Text::Anchor::MiddleCenter;
    label->raycastTarget = false;
    ++scene_.graphics;
    return label;
  }
  Button* ButtonWithLabel(Transform* parent, const char* name, Vector2 anchor, Vector2 size, Vector2 at,
                          const std::string& caption) {
    Image* face = Box(parent, name, anchor, anchor, size, at, Color::FromBytes(60, 140, 250));
    Label(face->transform(), "Caption", caption, 28);
    return face->gameObject()->AddComponent<Button>();
  }

 private:
  UiScene& scene_;
};

UiScene BuildUi() {
  UiScene scene;
  scene.world = std::make_unique<World>();
  Screen::Set(540, 960);
  scene.world->AddSystem<InputSystem>();
  scene.canvases = &scene.world->AddSystem<CanvasSystem>();
  scene.world->AddSystem<RenderSystem>().AddScreenPass(scene.canvases);
  SceneMaker make(scene);
  const Color panel = Color::FromBytes(30, 30, 48), card = Color::FromBytes(50, 50, 76);

  Transform* ui = make.MakeCanvas("GameUI", 0);
  // Top strip: background, pause and settings, money, level bar.
  Transform* top = make.Box(ui, "Top Panel", {0, 1}, {1, 1}, {0, 220}, {0, -110}, panel)->transform();
  make.ButtonWithLabel(top, "Pause", {0, 1}, {90, 90}, {70, -60}, "II");
  make.ButtonWithLabel(top, "Settings", {1, 1}, {90, 90}, {-70, -60}, "*");
  Image* money = make.Box(top, "Money", {0.5f, 1}, {0.5f, 1}, {360, 80}, {0, -60}, card);
  make.Box(money->transform(), "Coin", {0, 0.5f}, {0, 0.5f}, {60, 60}, {40, 0}, Color::FromBytes(250, 200, 60));
  make.Label(money->transform(), "Amount", "12.5M", 40, {20, 0});
  Image* bar = make.Box(top, "Level Bar", {0, 0}, {1, 0}, {-80, 36}, {0, 40}, card);
  Image* fill = make.Box(bar->transform(), "Fill", {0, 0}, {1, 1}, {-8, -8}, {}, Color::FromBytes(90, 220, 120));
  fill->type = Image::Type::Filled;
  fill->SetFillAmount(0.6f);
  make.Label(bar->transform(), "Level", "Level 12", 28);

  // Upgrade panel: tabs and rows of buy buttons.
  Transform* bottom = make.Box(ui, "Upgrade Panel", {0, 0}, {1, 0}, {0, 760}, {0, 380}, panel)->transform();
  for (int tab = 0; tab < 4; ++tab)
    make.ButtonWithLabel(bottom, "Tab", {0.125f + 0.25f * static_cast<float>(tab), 1}, {240, 80}, {0, -40},
                         "Tab " + std::to_string(tab));
  Transform* page = make.Node(bottom, "Page", {0, 0}, {1, 1}, {-40, -120}, {0, -50})->transform();
  for (int row = 0; row < 10; ++row) {
    float y = -40 - 62 * static_cast<float>(row);
    Image* rowBack = make.Box(page, "Row", {0, 1}, {1, 1}, {0, 56}, {0, y}, card);
    Transform* r = rowBack->transform();
    make.Box(r, "Icon", {0, 0.5f}, {0, 0.5f}, {48, 48}, {36, 0}, Color::FromBytes(200, 120, 240));
    make.Label(r, "Title", "Ball damage", 26, {-200, 0});
    make.Label(r, "Level", "Lv " + std::to_string(row + 3), 24, {40, 0});
    Image* track = make.Box(r, "Progress", {0.3f, 0}, {0.6f, 0}, {0, 10}, {0, 10}, panel);
    Image* done = make.Box(track->transform(), "Done", {0, 0}, {1, 1}, {0, 0}, {}, Color::FromBytes(90, 220, 120));
    done->type = Image::Type::Filled;
    done->SetFillAmount(0.1f * static_cast<float>(row));
    Button* buy = make.ButtonWithLabel(r, "Buy", {1, 0.5f}, {200, 48}, {-110, 0}, "1.5K");
    if (row == 0) scene.firstBuy = buy->GetComponent<RectTransform>();
  }
  // A second page of the same panel, hidden behind its tab.
  Transform* hiddenPage = make.Node(bottom, "Page 2", {0, 0}, {1, 1}, {-40, -120}, {0, -50})->transform();
  hiddenPage->gameObject()->SetActive(false);
  for (int row = 0; row < 10; ++row) {
    Image* rowBack = make.Box(hiddenPage, "Row", {0, 1}, {1, 1}, {0, 56}, {0, -40 - 62 * static_cast<float>(row)}, card);
    make.ButtonWithLabel(rowBack->transform(), "Buy", {1, 0.5f}, {200, 48}, {-110, 0}, "9.9K");
  }

  // Quests along the middle, each with a text, a bar and a collect button.
  Transform* quests = make.Node(ui, "Quests", {1, 0.5f}, {1, 0.5f}, {300, 500}, {-160, 80})->transform();
  for (int q = 0; q < 5; ++q) {
    Image* back = make.Box(quests, "Quest", {0, 1}, {1, 1}, {0, 90}, {0, -50 - 96 * static_cast<float>(q)}, card);
    make.Label(back->transform(), "Goal", "Destroy 100 blocks", 20, {0, 20});
    Image* track = make.Box(back->transform(), "Bar", {0, 0}, {1, 0}, {-20, 12}, {0, 16}, panel);
    make.Box(track->transform(), "Fill", {0, 0}, {0.5f, 1}, {0, 0}, {}, Color::FromBytes(250, 200, 60));
    make.ButtonWithLabel(back->transform(), "Collect", {1, 1}, {80, 36}, {-50, -20}, "+50");
  }
  // Floating damage labels and a spinning reward icon.
  for (int i = 0; i < 8; ++i)
    make.Label(ui, "Float", std::string("-").append(std::to_string(10 * i)), 30, {-200 + 50 * static_cast<float>(i), 100});
  Image* reward = make.Box(ui, "Reward", {0.5f, 0.5f}, {0.5f, 0.5f}, {80, 80}, {0, -200}, Color::FromBytes(250, 200, 60));
  scene.spinner = reward->transform();

  // A popup canvas above everything, closed.
  Transform* popup = make.MakeCanvas("Popup", 50);
  Image* blocker = make.Box(popup, "Blocker", {0, 0}, {1, 1}, {0, 0}, {}, Color(0, 0, 0, 0.75f));
  make.ButtonWithLabel(blocker->transform(), "Close", {0.5f, 0.5f}, {300, 100}, {0, 0}, "Close");
  popup->gameObject()->SetActive(false);

  // The pointer rests over the field, so the input stage raycasts every frame.
  SyntheticInput::MouseMove({270, 560});
  return scene;
}

/// Allocations and layouts per iteration since `allocations` and `layouts` were read.
void Report(benchmark::State& state, const UiScene& scene, long long allocations, int64_t layouts,
            long long iterations) {
  auto perIteration = [iterations](double count) { return benchmark::Counter(count / static_cast<double>(iterations)); };
  state.counters["allocs/iter"] = perIteration(static_cast<double>(AllocationCount() - allocations));
  state.counters["layouts/iter"] = perIteration(static_cast<double>(scene.canvases->layoutCount() - layouts));
  state.counters["graphics"] = scene.graphics;
}

enum class FrameKind { Still, Moving, Probing };

void BM_UiFrame(benchmark::State& state, FrameKind kind) {
  UiScene scene = BuildUi();
  if (kind == FrameKind::Moving) scene.spinner->gameObject()->AddComponent<Spinner>();
  if (kind == FrameKind::Probing) {
    Prober* prober = GameObject::Create("Prober")->AddComponent<Prober>();
    prober->button = scene.firstBuy;
  }
  scene.world->RunFrames(10);  // warm: list capacities and caches settle
  long long allocations = AllocationCount();
  int64_t layouts = scene.canvases->layoutCount();
  long long frames = 0;
  for (auto _ : state) {
    scene.world->Frame();
    ++frames;
  }
  Report(state, scene, allocations, layouts, frames);
}
BENCHMARK_CAPTURE(BM_UiFrame, still, FrameKind::Still);
BENCHMARK_CAPTURE(BM_UiFrame, moving, FrameKind::Moving);
BENCHMARK_CAPTURE(BM_UiFrame, probing, FrameKind::Probing);

void BM_UiCalls(benchmark::State& state) {
  UiScene scene = BuildUi();
  scene.world->RunFrames(10);
  DrawList list;
  long long allocations = AllocationCount();
  int64_t layouts = scene.canvases->layoutCount();
  long long calls = 0;
  for (auto _ : state) {
    scene.canvases->Layout();
    benchmark::DoNotOptimize(scene.canvases->Raycast({270, 560}));
    list.Clear();
    scene.canvases->Submit(list);
    ++calls;
  }
  Report(state, scene, allocations, layouts, calls);
}
BENCHMARK(BM_UiCalls);

}  // namespace

BENCHMARK_MAIN();
