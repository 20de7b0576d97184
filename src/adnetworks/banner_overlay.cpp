/*
 * Draws a translucent black strip along the banner's edge. Start launches a coroutine that lets
 * two frames pass, then checks once a frame until the manager exists and is initialised, and calls
 * Create. The edge is read at that moment, so a later change of adPosition doesn't move the strip.
 */
#include "adnetworks/banner_overlay.h"

#include "adnetworks/ad_networks_manager.h"
#include "adnetworks/max_ads_banner_unit.h"
#include "adnetworks/ui_helper.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace AdNetworks {

// At 160 dots per inch this gives about 50 pixels.
float BannerOverlay::BannerHeight() { return Screen::dpi() / 3.2026143f; }

void BannerOverlay::Start() { StartCoroutine(WaitAndCreate()); }

Routine BannerOverlay::WaitAndCreate() {
  co_await NextFrame();
  co_await NextFrame();
  while (true) {
    // Looked up again each frame because the manager may appear late; if it never initialises, no
    // strip is built.
    AdNetworksManager* manager = AdNetworksManager::existing();
    if (manager && manager->IsInitialized()) break;
    co_await NextFrame();
  }
  Create();
}

void BannerOverlay::Create() {
  AdNetworksManager* manager = AdNetworksManager::existing();
  MaxAdsBannerUnit* banner = manager ? manager->GetBanner("") : nullptr;
  // Serves as both anchor and pivot height: 1 is the top edge, 0 the bottom. Without a manager or
  // banner the strip goes to the bottom.
  float g = banner && banner->adPosition == BannerAdUnit::Position::Top ? 1.0f : 0.0f;
  Log::Info("BannerOVerlay");
  gameObject()->name = "[_] BannerOverlay";

  GameObject* canvasObject = GameObject::Create("BannerOverlayCanvas");
  canvasObject->transform()->SetParent(transform(), false);
  Canvas* canvas = canvasObject->AddComponent<Canvas>();
  canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = 125;
  // The strip only dims; presses go through to the game.
  canvas->receivesRaycasts = false;
  CanvasScaler* scaler = canvasObject->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  // BannerHeight is in pixels, so the canvas must not scale with the screen size.
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler->referencePixelsPerUnit = 100;

  GameObject* imageObject = GameObject::Create("ImageBannerOverlay");
  imageObject->transform()->SetParent(canvasObject->transform(), false);
  RectTransform* rect = imageObject->AddComponent<RectTransform>();
  Image* image = imageObject->AddComponent<Image>();
  image->sprite = UIHelper::spriteZero();
  image->color = Color(0, 0, 0, 0.7f);
  image->raycastTarget = false;
  imageObject->transform()->localScale = {1, 1, 1};
  // The anchors span the full width but share one height, so the strip's thickness comes from the
  // offsets alone.
  rect->anchorMin = {0, g};
  rect->anchorMax = {1, g};
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, BannerHeight()});
  // For a top banner the offsets alone would place the strip above the screen. Pivot 1 with a zero
  // position, set last, puts its upper edge on the screen's top so that it hangs down into view.
  rect->pivot = {0.5f, g};
  rect->SetAnchoredPosition({0, 0});
}

}  // namespace AdNetworks
