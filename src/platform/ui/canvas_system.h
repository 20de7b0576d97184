#pragma once
// CanvasSystem: lays out and draws every canvas and answers pointer
// raycasts against them.
//
// Layout places each root canvas for the current screen and brings every
// RectTransform below it up to date, top-down. Submit (the ScreenPass the
// RenderSystem calls in the Render stage) appends the Image and Text items
// of every active canvas in screen pixels: layer = the canvas'
// sortingOrder, order = hierarchy order across all canvases, so the sorted
// list draws canvases by sortingOrder and children after their parents in
// sibling order. Register it with `render.AddScreenPass(&canvases)`.
//
// A layout is kept for the rest of its frame: the first call of a frame
// (usually the pointer's raycast in the input stage) lays out, and later
// calls in the same frame (game code's raycasts in Update, Submit in the
// Render stage) first compare the UI with what that layout saw — canvases,
// screen and scale, and for every object of the trees its activity,
// components, local placement, rectangle fields, children and graphic
// switches — and lay out again only when something differs. Between frames
// every call lays out afresh. The canvases come from the CanvasRegistry, so
// no call scans the component list.
// Owned by the World (world.AddSystem<CanvasSystem>()); main thread only.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/frame_system.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector2.h"
#include "platform/render/screen_pass.h"
#include "platform/ui/component_signature.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect.h"

class Canvas;
class Graphic;
class RectTransform;
class Transform;

class CanvasSystem : public FrameSystem, public ScreenPass {
 public:
  CanvasSystem();
  ~CanvasSystem() override;

  /// The current world's CanvasSystem, or nullptr.
  static CanvasSystem* current();

  /// Places every root canvas and syncs every RectTransform below it
  /// (unless this frame's layout still holds).
  void Layout();
  /// Lays out, then appends every visible UI item to `list`.
  void Submit(DrawList& list) override;
  /// Raycast-target graphics under `screenPoint`, topmost first.
  std::vector<Graphic*> RaycastAll(Vector2 screenPoint);
  /// The topmost raycast-target graphic under `screenPoint`, or nullptr.
  Graphic* Raycast(Vector2 screenPoint);

  EventSystem& eventSystem() { return events_; }
  /// How many times the UI has been laid out afresh since this system was
  /// made: once per frame while nothing changes (tests and benchmarks read it).
  int64_t layoutCount() const { return layoutCount_; }

 private:
  /// One graphic in drawing order, with its map to screen pixels.
  struct Placed {
    Graphic* graphic;
    Affine2D toScreen;
    Rect rect;
    int layer;
    int order;
    bool raycast;
  };
  /// What one object of a canvas tree carries, found once per change of its
  /// component list (the object's Transform id and components say which).
  struct Lookup {
    ObjectId transform;
    ComponentSignature components;
    RectTransform* rectTransform = nullptr;
    std::vector<Graphic*> graphics;
    /// The layout pass that last used it; unused ones are dropped.
    uint64_t usedIn = 0;
  };
  /// A root canvas as the layout saw it.
  struct RootState {
    Canvas* canvas;
    ObjectId id;
    int sortingOrder;
    bool receivesRaycasts;
    float scale;
    bool hasParent;
    Affine2D parentToScreen;
  };
  /// One object of a canvas tree as the layout left it, in walking order;
  /// inactive objects end their branch.
  struct NodeState {
    ObjectId transform;
    bool active = false;
    const Lookup* lookup = nullptr;
    Vector3 localPosition;
    float localRotation = 0;
    Vector2 localScale;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta;
    size_t childCount = 0;
    /// Two bits per graphic: enabled, raycastTarget.
    uint32_t graphicSwitches = 0;
  };

  /// Lays out unless this frame's layout still holds.
  void EnsureLayout();
  /// Whether laying out now would give what placed_ holds.
  bool LayoutStillHolds();
  bool TreeStillHolds(Transform* node, size_t& cursor) const;
  /// Root canvases that are active and enabled, in drawing order.
  void GatherRoots(std::vector<Canvas*>& roots) const;
  /// Fills `placed_` for every active canvas in drawing order.
  void Collect();
  void CollectTree(Transform* node, const Affine2D& parentToScreen, const Rect& parentRect, bool isRoot, int layer,
                   bool raycast);
  const Lookup& LookUp(Transform* node);
  /// Enabled/raycastTarget bits of the graphics; false when there are too many to pack.
  static bool PackSwitches(const Lookup& lookup, uint32_t& switches);

  EventSystem events_;
  std::vector<Placed> placed_;
  int order_ = 0;

  int64_t layoutCount_ = 0;
  uint64_t pass_ = 0;
  /// Frame of the kept layout; -1 when it was made between frames.
  int laidOutFrame_ = -1;
  bool unverifiable_ = false;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  std::vector<Canvas*> rootCanvases_;
  std::vector<Canvas*> rootScratch_;
  std::vector<RootState> roots_;
  std::vector<NodeState> nodes_;
  using LookupTable = std::unordered_map<const Transform*, Lookup>;
  LookupTable lookups_;
  /// Entries of objects that left the canvases, reused for new ones.
  static constexpr size_t kSpareLookups = 1024;
  static constexpr size_t kSpareGraphics = 4;
  std::vector<LookupTable::node_type> spareLookups_;
};
