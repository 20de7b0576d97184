#include "platform/ui/canvas_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/mathf.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace {
/// The Transform's own local map, composed as Transform::localToWorld does.
Affine2D LocalMatrix(const Transform* t) {
  float rad = t->localRotation * Mathf::Deg2Rad;
  float cs = std::cos(rad), sn = std::sin(rad);
  Affine2D m;
  m.a = cs * t->localScale.x;
  m.b = sn * t->localScale.x;
  m.c = -sn * t->localScale.y;
  m.d = cs * t->localScale.y;
  m.tx = t->localPosition.x;
  m.ty = t->localPosition.y;
  m.tz = t->localPosition.z;
  return m;
}
}  // namespace

CanvasSystem::CanvasSystem() : events_(*this) {}
CanvasSystem::~CanvasSystem() = default;

CanvasSystem* CanvasSystem::current() {
  return World::HasCurrent() ? World::Current().GetSystem<CanvasSystem>() : nullptr;
}

std::vector<Canvas*> CanvasSystem::RootCanvases() const {
  std::vector<Canvas*> roots;
  for (Canvas* canvas : FindObjectsOfType<Canvas>())
    if (canvas->enabled() && canvas->isRootCanvas()) roots.push_back(canvas);
  // Creation order breaks ties, as FindObjectsOfType returns that order.
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

void CanvasSystem::Collect() {
  placed_.clear();
  order_ = 0;
  for (Canvas* canvas : RootCanvases()) {
    canvas->PlaceRoot();
    Transform* root = canvas->transform();
    Transform* parent = root->parent();
    Affine2D parentToScreen = parent ? parent->localToWorld() : Affine2D{};
    CollectTree(root, parentToScreen, canvas->sortingOrder, canvas->receivesRaycasts);
  }
}

void CanvasSystem::CollectTree(Transform* node, const Affine2D& parentToScreen, int layer, bool raycast) {
  GameObject* object = node->gameObject();
  if (!object->activeInHierarchy()) return;
  RectTransform* rt = object->GetComponent<RectTransform>();
  if (rt) rt->SyncWithParent();
  Affine2D toScreen = parentToScreen * LocalMatrix(node);
  Rect rect = rt ? rt->rect() : Rect{};
  for (const auto& c : object->components()) {
    auto* graphic = dynamic_cast<Graphic*>(c.get());
    if (!graphic || !graphic->enabled()) continue;
    placed_.push_back({graphic, toScreen, rect, layer, order_++, raycast && graphic->raycastTarget});
  }
  for (Transform* child : node->children()) CollectTree(child, toScreen, layer, raycast);
}

void CanvasSystem::Layout() { Collect(); }

void CanvasSystem::Submit(DrawList& list) {
  Collect();
  for (const Placed& p : placed_) p.graphic->Draw(list, {p.toScreen, p.rect, p.layer, p.order});
}

std::vector<Graphic*> CanvasSystem::RaycastAll(Vector2 screenPoint) {
  Collect();
  std::vector<Graphic*> hits;
  // placed_ is in drawing order, so walking it backwards meets the topmost first.
  for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
    if (!it->raycast) continue;
    const Affine2D& m = it->toScreen;
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) continue;  // scaled to nothing
    Vector3 local = it->toScreen.Inverse().Apply({screenPoint.x, screenPoint.y, 0});
    if (it->rect.Contains({local.x, local.y})) hits.push_back(it->graphic);
  }
  return hits;
}

Graphic* CanvasSystem::Raycast(Vector2 screenPoint) {
  std::vector<Graphic*> hits = RaycastAll(screenPoint);
  return hits.empty() ? nullptr : hits.front();
}
