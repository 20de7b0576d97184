/*
 * Turns the shown banner's height, or 0 when none stands at this element's edge, into an inset in
 * screen pixels, and acts only when that differs from `applied_`. An object without a
 * RectTransform is shifted in world units; a UI element is shrunk or placed from its rest values.
 */
#include "content/banner_inset.h"

#include "adnetworks/ad_networks_manager.h"
#include "adnetworks/banner_overlay.h"
#include "adnetworks/max_ads_banner_unit.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

void BannerInset::LateUpdate() {
  float inset = 0;
  AdNetworks::AdNetworksManager* ads = AdNetworks::AdNetworksManager::instance();
  if (ads && ads->IsInitialized() && ads->IsBannerShowing()) {
    AdNetworks::MaxAdsBannerUnit* banner = ads->banner();
    const bool bannerAtTop = banner && banner->adPosition == AdNetworks::BannerPosition::Top;
    if (bannerAtTop == top) inset = AdNetworks::BannerOverlay::BannerHeight();
  }
  // `applied_` starts at -1, so even an inset of 0 is applied once. It is stored only after a
  // camera or canvas is found; until then each frame tries again.
  if (inset == applied_) return;
  RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) {
    // A field object: the camera shows 2 x orthographicSize units over the screen's height.
    Camera* camera = Camera::main();
    if (!camera || Screen::height() <= 0) return;
    applied_ = inset;
    const float units = inset * 2 * camera->orthographicSize / static_cast<float>(Screen::height());
    // Adds only the difference from the shift already made, so other movement of the object is
    // kept.
    const float shift = (top ? -units : units) - movedWorld_;
    movedWorld_ += shift;
    Vector3 position = transform()->localPosition;
    position.y += shift;
    transform()->localPosition = position;
    return;
  }
  Canvas* canvas = rect ? rect->rootCanvas() : nullptr;
  if (!rect || !canvas) return;
  applied_ = inset;
  // The banner is measured in screen pixels, the interface in canvas units.
  const float units = inset / canvas->scaleFactor();
  if (shrink) {
    rect->sizeDelta.y = restHeight - units;
    return;
  }
  Vector2 position = rect->anchoredPosition();
  position.y = restY + (top ? -units : units);
  rect->SetAnchoredPosition(position);
}
