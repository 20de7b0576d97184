#include "platform/ui/canvas_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/mathf.h"
#include "platform/engine/screen.h"
#include "platform/engine/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_registry.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace {
/// The Transform's own local map, composed as Transform::localToWorld does.
Affine2D LocalMatrix(const Transform* t) {
  // Most elements are not turned: skip the trigonometry (cos 0 and sin 0 are exact).
  float cs = 1, sn = 0;
  if (t->localRotation != 0) {
    float rad = t->localRotation * Mathf::Deg2Rad;
    cs = std::cos(rad);
    sn = std::sin(rad);
  }
  // At 90 degrees with scale (2, 3) this gives about a = 0, b = 2, c = -3, d = 0.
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

bool SameMap(const Affine2D& m, const Affine2D& n) {
  return m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty && m.tz == n.tz;
}

/// Whether `screenPoint` falls inside a placed graphic's rectangle.
bool Hits(const Affine2D& toScreen, const Rect& rect, Vector2 screenPoint) {
  // The inverse needs a non-zero determinant. A uniform scale of 1e-5 gives 1e-10 and passes; 1e-7
  // gives 1e-14 and is rejected.
  if (std::fabs(toScreen.a * toScreen.d - toScreen.b * toScreen.c) < 1e-12f) return false;  // scaled to nothing
  Vector3 local = toScreen.Inverse().Apply({screenPoint.x, screenPoint.y, 0});
  return rect.Contains({local.x, local.y});
}
}  // namespace

CanvasSystem::CanvasSystem() : events_(*this) {
  // Room up front for a full interface and what comes and goes on it.
  lookups_.reserve(2 * kSpareLookups);
  spareLookups_.reserve(kSpareLookups);
  // The spares made now, with room for a few graphics each: the objects
  // that come and go during play (toasts, damage numbers) take one instead
  // of the heap. The keys are placeholders, never followed.
  for (size_t i = 0; i < kSpareLookups; ++i) {
    auto made = lookups_.emplace(reinterpret_cast<const Transform*>(i + 1), Lookup{}).first;
    made->second.graphics.reserve(kSpareGraphics);
    spareLookups_.push_back(lookups_.extract(made));
  }
}
CanvasSystem::~CanvasSystem() = default;

CanvasSystem* CanvasSystem::current() {
  return World::HasCurrent() ? World::Current().GetSystem<CanvasSystem>() : nullptr;
}

void CanvasSystem::GatherRoots(std::vector<Canvas*>& roots) const {
  roots.clear();
  for (Canvas* canvas : CanvasRegistry::Canvases(World::Current().serial()))
    if (canvas->isRootCanvas()) roots.push_back(canvas);
  // A stable insertion sort: the registry keeps creation order, which breaks
  // ties, and unlike std::stable_sort it needs no buffer (the lists are short).
  for (size_t i = 1; i < roots.size(); ++i) {
    Canvas* canvas = roots[i];
    size_t j = i;
    // The strict comparison leaves equal orders in place: 5, 0, 5 becomes 0, 5, 5 with the two
    // fives in their original sequence.
    for (; j > 0 && roots[j - 1]->sortingOrder > canvas->sortingOrder; --j) roots[j] = roots[j - 1];
    roots[j] = canvas;
  }
}

void CanvasSystem::EnsureLayout() {
  World& world = World::Current();
  // Outside a frame the value is -1, which fails the test below and also keeps that layout from
  // being reused by the next frame.
  int frame = world.inFrame() ? world.time().frameCount : -1;
  if (frame >= 0 && frame == laidOutFrame_ && LayoutStillHolds()) return;
  Collect();
  laidOutFrame_ = frame;
}

void CanvasSystem::Collect() {
  ++layoutCount_;
  ++pass_;
  placed_.clear();
  nodes_.clear();
  roots_.clear();
  order_ = 0;
  unverifiable_ = false;
  screenWidth_ = Screen::width();
  screenHeight_ = Screen::height();
  GatherRoots(rootCanvases_);
  for (Canvas* canvas : rootCanvases_) {
    canvas->PlaceRoot();
    Transform* root = canvas->transform();
    Transform* parent = root->parent();
    roots_.push_back({canvas, canvas->id(), canvas->sortingOrder, canvas->receivesRaycasts, canvas->scaleFactor(),
                      parent != nullptr, parent ? parent->localToWorld() : Affine2D{}});
    CollectTree(root, roots_.back().parentToScreen, canvas->rect(), true, canvas->sortingOrder,
                canvas->receivesRaycasts);
  }
  // Forget objects that left the canvases (or were freed) once they are
  // many, so the table does not grow with every toast ever shown.
  size_t used = 0;
  for (const NodeState& node : nodes_) used += node.active;
  if (lookups_.size() > 2 * used + 64) {
    // The dropped entries wait for the next objects that come in (a toast
    // shown again), their lists' room included: nothing allocates then.
    for (auto it = lookups_.begin(); it != lookups_.end();) {
      if (it->second.usedIn == pass_) {
        ++it;
        continue;
      }
      auto next = std::next(it);
      if (spareLookups_.size() < kSpareLookups) spareLookups_.push_back(lookups_.extract(it));
      else lookups_.erase(it);
      it = next;
    }
  }
}

const CanvasSystem::Lookup& CanvasSystem::LookUp(Transform* node) {
  auto found = lookups_.find(node);
  if (found == lookups_.end()) {
    if (!spareLookups_.empty()) {
      auto spare = std::move(spareLookups_.back());
      spareLookups_.pop_back();
      spare.key() = node;
      spare.mapped().transform = ObjectId{};  // read afresh below
      found = lookups_.insert(std::move(spare)).position;
    } else {
      found = lookups_.emplace(node, Lookup{}).first;
    }
  }
  Lookup& entry = found->second;
  const GameObject* object = node->gameObject();
  ComponentSignature now = ComponentSignature::Of(object);
  // The Transform id tells a new object at a freed one's address apart.
  if (!(entry.transform == node->id()) || !(entry.components == now)) {
    entry.transform = node->id();
    entry.components = now;
    entry.rectTransform = nullptr;
    entry.graphics.clear();
    for (const auto& c : object->components()) {
      if (!entry.rectTransform) entry.rectTransform = dynamic_cast<RectTransform*>(c.get());
      if (auto* graphic = dynamic_cast<Graphic*>(c.get())) entry.graphics.push_back(graphic);
    }
  }
  entry.usedIn = pass_;
  return entry;
}

bool CanvasSystem::PackSwitches(const Lookup& lookup, uint32_t& switches) {
  switches = 0;
  // Two bits for each of 16 graphics fill the 32-bit word. Beyond that the layout is marked
  // unverifiable, and the next call lays out again.
  if (lookup.graphics.size() > 16) return false;
  unsigned shift = 0;
  for (const Graphic* g : lookup.graphics) {
    uint32_t bits = (g->enabled() ? 1u : 0u) | (g->raycastTarget ? 2u : 0u);
    // A first graphic that is only enabled gives 1 and a second with both switches gives 3, packed
    // as 1 + 3 * 4 = 13.
    switches |= bits << shift;
    shift += 2;
  }
  return true;
}

// Visits a node before its children, so each child gets a finished parent map and rectangle. The
// same walk fills nodes_ for the later check and placed_ for drawing.
void CanvasSystem::CollectTree(Transform* node, const Affine2D& parentToScreen, const Rect& parentRect, bool isRoot,
                               int layer, bool raycast) {
  GameObject* object = node->gameObject();
  NodeState state;
  state.transform = node->id();
  state.active = object->activeInHierarchy();
  if (!state.active) {
    // Recorded even though nothing is drawn, so that activating the object later shows up as a
    // difference.
    nodes_.push_back(state);
    return;
  }
  // The reference outlives the recursion below, because inserting into an unordered_map does not
  // move existing elements.
  const Lookup& lookup = LookUp(node);
  RectTransform* rt = lookup.rectTransform;
  // A root canvas is sized by its Canvas; below it each element lays out
  // in its parent's rectangle (none under a plain object).
  Rect rect, childRect;
  if (isRoot) {
    childRect = parentRect;
    if (rt) rect = parentRect;
  } else if (rt) {
    // Synced before the rectangle and the local matrix are read, so both come from the updated
    // element.
    rt->SyncTo(parentRect);
    rect = rt->RectIn(parentRect);
    childRect = rect;
  }
  Affine2D toScreen = parentToScreen * LocalMatrix(node);

  // Saved after the sync, so the sync's own changes do not count as differences later.
  state.lookup = &lookup;
  state.localPosition = node->localPosition;
  state.localRotation = node->localRotation;
  // LocalMatrix uses only x and y, so a change of z scale needs no new layout.
  state.localScale = {node->localScale.x, node->localScale.y};
  if (rt) {
    state.anchorMin = rt->anchorMin;
    state.anchorMax = rt->anchorMax;
    state.pivot = rt->pivot;
    state.sizeDelta = rt->sizeDelta;
  }
  state.childCount = node->children().size();
  if (!PackSwitches(lookup, state.graphicSwitches)) unverifiable_ = true;
  nodes_.push_back(state);

  for (Graphic* graphic : lookup.graphics) {
    // Disabled graphics are not placed, but their switch bits are recorded above, so enabling one
    // forces a new layout.
    if (!graphic->enabled()) continue;
    placed_.push_back({graphic, toScreen, rect, layer, order_++, raycast && graphic->raycastTarget});
  }
  // Layer and raycast flag pass down unchanged, so a nested canvas takes both from its root.
  for (Transform* child : node->children()) CollectTree(child, toScreen, childRect, false, layer, raycast);
}

// Compares cheap conditions first, then each root with its record, then its tree. The first
// difference ends the check.
bool CanvasSystem::LayoutStillHolds() {
  if (unverifiable_ || Screen::width() != screenWidth_ || Screen::height() != screenHeight_) return false;
  GatherRoots(rootScratch_);
  if (rootScratch_.size() != roots_.size()) return false;
  size_t cursor = 0;
  for (size_t i = 0; i < roots_.size(); ++i) {
    Canvas* canvas = rootScratch_[i];
    const RootState& seen = roots_[i];
    // The id guards against a new canvas at a freed one's address. Comparing the computed scale
    // covers changes to the scaler's fields.
    if (canvas != seen.canvas || !(canvas->id() == seen.id) || canvas->sortingOrder != seen.sortingOrder ||
        canvas->receivesRaycasts != seen.receivesRaycasts || canvas->scaleFactor() != seen.scale)
      return false;
    const Transform* parent = canvas->transform()->parent();
    if ((parent != nullptr) != seen.hasParent) return false;
    // Objects above the root are not in nodes_, so their movement is noticed only through this
    // map.
    if (parent && !SameMap(parent->localToWorld(), seen.parentToScreen)) return false;
    if (!TreeStillHolds(canvas->transform(), cursor)) return false;
  }
  // Every record must have been matched; leftovers would mean that the trees have shrunk.
  return cursor == nodes_.size();
}

// Consumes one record per object, in the order CollectTree wrote them.
bool CanvasSystem::TreeStillHolds(Transform* node, size_t& cursor) const {
  if (cursor >= nodes_.size()) return false;
  const NodeState& seen = nodes_[cursor++];
  const GameObject* object = node->gameObject();
  if (!(node->id() == seen.transform) || object->activeInHierarchy() != seen.active) return false;
  // CollectTree stopped here too, so descending would put the cursor out of step. The record also
  // has no lookup to read.
  if (!seen.active) return true;
  // Same Transform and same component list: the looked-up pointers are still good.
  const Lookup& lookup = *seen.lookup;
  // Has to pass before the raw component pointers in the lookup are used, since a removed
  // component would leave them dangling.
  if (!(ComponentSignature::Of(object) == lookup.components)) return false;
  if (!(node->localPosition == seen.localPosition) || node->localRotation != seen.localRotation ||
      node->localScale.x != seen.localScale.x || node->localScale.y != seen.localScale.y)
    return false;
  if (const RectTransform* rt = lookup.rectTransform) {
    if (!(rt->anchorMin == seen.anchorMin) || !(rt->anchorMax == seen.anchorMax) || !(rt->pivot == seen.pivot) ||
        !(rt->sizeDelta == seen.sizeDelta))
      return false;
  }
  uint32_t switches = 0;
  if (!PackSwitches(lookup, switches) || switches != seen.graphicSwitches) return false;
  const Transform::ChildList& children = node->children();
  // Checked before descending, so an added or removed child is not compared with a neighbour's
  // record.
  if (children.size() != seen.childCount) return false;
  for (Transform* child : children)
    if (!TreeStillHolds(child, cursor)) return false;
  return true;
}

void CanvasSystem::Layout() { EnsureLayout(); }

void CanvasSystem::Submit(DrawList& list) {
  // Game code may have moved, shown or hidden UI since the input stage.
  EnsureLayout();
  // EnsureLayout has just confirmed or rebuilt this list, so its graphic pointers match the
  // current components.
  for (const Placed& p : placed_) p.graphic->Draw(list, {p.toScreen, p.rect, p.layer, p.order});
}

std::vector<Graphic*> CanvasSystem::RaycastAll(Vector2 screenPoint) {
  EnsureLayout();
  std::vector<Graphic*> hits;
  // placed_ is in drawing order, so walking it backwards meets the topmost first.
  for (auto it = placed_.rbegin(); it != placed_.rend(); ++it)
    if (it->raycast && Hits(it->toScreen, it->rect, screenPoint)) hits.push_back(it->graphic);
  return hits;
}

// Gives the graphic RaycastAll would list first, but stops there and builds no vector.
Graphic* CanvasSystem::Raycast(Vector2 screenPoint) {
  EnsureLayout();
  for (auto it = placed_.rbegin(); it != placed_.rend(); ++it)
    if (it->raycast && Hits(it->toScreen, it->rect, screenPoint)) return it->graphic;
  return nullptr;
}
