// What reaches the backend and in which order: the renderer list follows
// enabling, activation and destruction; the sorted list puts the world
// first, then screen passes, each by layer, then by submission.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/null_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/render/screen_pass.h"
#include "platform/render/sprite_renderer.h"

namespace {

// Marks items by their red channel so the test can read the order back.
DrawItem Marked(DrawSpace space, int layer, int order, int mark) {
  DrawItem item;
  item.space = space;
  item.layer = layer;
  item.order = order;
  // Marks go above 1, so reading them back relies on Color keeping a channel outside the usual 0
  // to 1 range. Small whole numbers are exact in a float, so the cast in Marks loses nothing.
  item.color = Color(static_cast<float>(mark), 0, 0);
  return item;
}

// Reads the items in their present order and does not sort, so a caller testing a bare list must
// call Sort first.
std::vector<int> Marks(const DrawList& list) {
  std::vector<int> marks;
  for (const DrawItem& item : list.items()) marks.push_back(static_cast<int>(item.color.r));
  return marks;
}

// Marks are numbered by their expected place and submitted shuffled. World layer 9 (mark 4) still
// precedes screen layer -5 (mark 5), so space outranks layer, and within world layer 1 the item of
// order 1 (mark 2) follows both items of order 0.
TEST(DrawListTest, SortsWorldFirstThenLayerThenOrderThenSubmission) {
  DrawList list;
  list.Add(Marked(DrawSpace::Screen, 0, 0, 6));
  list.Add(Marked(DrawSpace::World, 2, 0, 3));
  list.Add(Marked(DrawSpace::Screen, -5, 0, 5));
  list.Add(Marked(DrawSpace::World, 1, 1, 2));
  list.Add(Marked(DrawSpace::World, 1, 0, 0));
  list.Add(Marked(DrawSpace::World, 1, 0, 1));  // same keys as the one before: stays after it
  list.Add(Marked(DrawSpace::Screen, 0, 0, 7));
  list.Add(Marked(DrawSpace::World, 9, 0, 4));
  list.Sort();
  EXPECT_EQ(Marks(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  list.Clear();
  EXPECT_EQ(list.size(), 0u);
  // Clear must also restart the numbering: after the eight items above, the next one gets sequence
  // 0 again, not 8.
  EXPECT_EQ(list.Add(Marked(DrawSpace::World, 0, 0, 0)).sequence, 0u);
}

class Pass : public ScreenPass {
 public:
  explicit Pass(int mark_) : mark(mark_) {}
  int mark;
  void Submit(DrawList& list) override { list.Add(Marked(DrawSpace::Screen, 0, 0, mark)); }
};

class RenderOrderTest : public ::testing::Test {
 protected:
  RenderOrderTest() {
    auto owned = std::make_unique<NullRenderBackend>();
    // The raw pointer has to be taken before the move, which leaves `owned` null. It is only for
    // looking at the backend and must not be deleted.
    backend = owned.get();
    system = &world.AddSystem<RenderSystem>(std::move(owned));
  }
  SpriteRenderer* AddSprite(int mark, int sortingOrder, Transform* parent = nullptr) {
    std::string name = "s";
    name += std::to_string(mark);
    GameObject* object = GameObject::Create(name);
    if (parent) object->transform()->SetParent(parent);
    auto* sprite = object->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite::Make("box", SpriteShape::Box);
    sprite->color = Color(static_cast<float>(mark), 0, 0);
    sprite->sortingOrder = sortingOrder;
    return sprite;
  }
  // The draw list stays filled after the frame ends, which lets the tests inspect what was
  // submitted.
  std::vector<int> Frame() {
    world.Frame();
    return Marks(system->drawList());
  }

  World world;
  NullRenderBackend* backend = nullptr;
  RenderSystem* system = nullptr;
};

TEST_F(RenderOrderTest, WorldRenderersBySortingOrderThenEnableOrderThenPasses) {
  Pass pass(9);
  system->AddScreenPass(&pass);
  // A second entry for the same pass would put mark 9 in the list twice and raise the item count
  // below from 5 to 6.
  system->AddScreenPass(&pass);  // once only
  AddSprite(3, 2);
  SpriteRenderer* parent = AddSprite(1, 0);
  AddSprite(2, 0, parent->transform());
  AddSprite(0, -1);
  // Sorting order -1 comes first (mark 0), then the two sprites of order 0 as they were added (1,
  // 2), then order 2 (3). Being a child of mark 1 does not change the place of mark 2.
  EXPECT_EQ(Frame(), (std::vector<int>{0, 1, 2, 3, 9}));
  EXPECT_EQ(backend->frameCount(), 1);
  EXPECT_EQ(backend->lastItemCount(), 5u);

  system->RemoveScreenPass(&pass);
  // Removing a pass that is no longer registered must do nothing.
  system->RemoveScreenPass(&pass);
  EXPECT_EQ(Frame(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(RenderOrderTest, OnlyActiveEnabledRenderersWithASpriteSubmit) {
  SpriteRenderer* a = AddSprite(1, 0);
  SpriteRenderer* b = AddSprite(2, 0);
  SpriteRenderer* c = AddSprite(3, 0);
  SpriteRenderer* d = AddSprite(4, 0);
  // Each sprite fails exactly one condition: component disabled, object inactive, colour fully
  // transparent, or no sprite set. A single mark in the result therefore names the check that
  // broke.
  a->SetEnabled(false);
  b->gameObject()->SetActive(false);
  c->color.a = 0;
  d->sprite = nullptr;
  EXPECT_EQ(Frame(), (std::vector<int>{}));
}

TEST_F(RenderOrderTest, RenderersLeaveAndRejoinTheList) {
  SpriteRenderer* a = AddSprite(1, 0);
  AddSprite(2, 0);
  SpriteRenderer* c = AddSprite(3, 0);
  Destroy(c->gameObject());  // between frames the object goes at once
  EXPECT_EQ(Frame(), (std::vector<int>{1, 2}));

  a->gameObject()->SetActive(false);
  EXPECT_EQ(Frame(), (std::vector<int>{2}));
  a->gameObject()->SetActive(true);  // re-enabled renderers go last among equals
  EXPECT_EQ(Frame(), (std::vector<int>{2, 1}));

  GameObject* clone = Instantiate(a->gameObject());
  // The clone starts with the colour of its source, mark 1, so it gets its own mark to be told
  // apart. It has the same sorting order as the others and joins the list last.
  clone->GetComponent<SpriteRenderer>()->color = Color(5, 0, 0);
  EXPECT_EQ(Frame(), (std::vector<int>{2, 1, 5}));
}

TEST_F(RenderOrderTest, BackendGetsTheMainCameraView) {
  GameObject* eye = GameObject::Create("Main Camera");
  eye->tag = "MainCamera";
  eye->transform()->localPosition = {0.5f, -1, -10};
  auto* camera = eye->AddComponent<Camera>();
  camera->orthographicSize = 6;
  camera->backgroundColor = Color(0.1f, 0.2f, 0.3f);
  Frame();
  // The view takes only x and y of the camera position; the z of -10 is dropped.
  EXPECT_EQ(backend->lastView().cameraPosition, Vector2(0.5f, -1));
  EXPECT_FLOAT_EQ(backend->lastView().orthographicSize, 6);
  EXPECT_EQ(backend->lastView().backgroundColor, Color(0.1f, 0.2f, 0.3f));
}

}  // namespace
