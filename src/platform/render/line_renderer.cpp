/*
 * Stores a polyline's points and turns them into one line item per segment. SetPosition grows the
 * storage to positionCount on demand, and Submit draws only points that are both stored and within
 * positionCount, so fewer than two yield nothing. Colour and width follow the distance walked
 * along the line.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>

#include "platform/engine/transform.h"
#include "platform/render/draw_list.h"

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount) return;
  // Storage only grows: after positionCount is lowered, the extra points stay stored but are
  // neither returned nor drawn.
  if (static_cast<int>(positions_.size()) < positionCount) positions_.resize(positionCount);
  positions_[index] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= static_cast<int>(positions_.size()) || index >= positionCount) return {};
  return positions_[index];
}

void LineRenderer::Submit(DrawList& list) {
  int count = std::min(positionCount, static_cast<int>(positions_.size()));
  if (count < 2) return;
  Affine2D toWorld;
  if (!useWorldSpace) toWorld = transform()->localToWorld();
  // Colour and width blend along the whole length, so each segment gets
  // the share of its end points.
  float total = 0;
  for (int i = 1; i < count; ++i) total += Vector2::Distance(positions_[i - 1].xy(), positions_[i].xy());
  float walked = 0;
  for (int i = 1; i < count; ++i) {
    Vector3 a = toWorld.Apply(positions_[i - 1]);
    Vector3 b = toWorld.Apply(positions_[i]);
    // Measured on the stored points, as total is, so the shares still end at 1 when the object is
    // scaled. Segments of length 1 and 3 blend over 0 to 0.25 and 0.25 to 1.
    float length = Vector2::Distance(positions_[i - 1].xy(), positions_[i].xy());
    float t0 = total > 0 ? walked / total : 0;
    float t1 = total > 0 ? (walked + length) / total : 1;
    walked += length;
    DrawItem item;
    item.kind = DrawKind::Line;
    item.space = DrawSpace::World;
    item.layer = sortingOrder;
    item.from = a.xy();
    item.to = b.xy();
    item.color = Color::Lerp(startColor, endColor, t0);
    item.toColor = Color::Lerp(startColor, endColor, t1);
    item.fromWidth = startWidth + (endWidth - startWidth) * t0;
    item.toWidth = startWidth + (endWidth - startWidth) * t1;
    list.Add(item);
  }
}
