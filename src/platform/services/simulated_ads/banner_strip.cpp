/*
 * Builds a banner out of UI objects and turns presses on it into a flag that is polled. The
 * constructor makes a canvas root that outlives scene loads, a strip stretched along one screen
 * edge with a button on it, and a caption filling the strip. The button's callback sets clicked_,
 * which TakeClick hands out and clears. The destructor hides the tree before destroying it,
 * because the callback holds a pointer to this object.
 */
#include "platform/services/simulated_ads/banner_strip.h"

#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/world.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {
constexpr float kDpiPerPixel = 3.2026143f;
constexpr float kAssumedDpi = 160;
}  // namespace

float BannerStrip::HeightPixels() {
  float dpi = Screen::dpi() > 0 ? Screen::dpi() : kAssumedDpi;
  return dpi / kDpiPerPixel;
}

BannerStrip::BannerStrip(bool top) : top_(top) {
  GameObject* root = GameObject::Create("Banner Ad");
  DontDestroyOnLoad(root);
  root_ = root;
  Canvas* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  root->AddComponent<CanvasScaler>();  // constant pixel size: the strip is measured in pixels

  // Anchors and pivot share this value, so the strip grows inward from its edge: at 1 it hangs
  // down from the top, at 0 it stands on the bottom.
  const float edge = top ? 1.0f : 0.0f;
  GameObject* strip = GameObject::Create("Strip");
  strip->transform()->SetParent(root->transform(), false);
  RectTransform* rect = strip->AddComponent<RectTransform>();
  rect->anchorMin = {0, edge};
  rect->anchorMax = {1, edge};
  rect->pivot = {0.5f, edge};
  rect->sizeDelta = {0, HeightPixels()};
  rect->SetAnchoredPosition({0, 0});
  Image* image = strip->AddComponent<Image>();
  image->sprite = Sprite::Make("banner", SpriteShape::Box);
  image->color = Color::FromBytes(38, 112, 214);
  button_ = strip->AddComponent<Button>();
  button_->onClick.Add([this] { clicked_ = true; });

  GameObject* caption = GameObject::Create("Caption");
  caption->transform()->SetParent(strip->transform(), false);
  RectTransform* captionRect = caption->AddComponent<RectTransform>();
  captionRect->anchorMin = {0, 0};
  captionRect->anchorMax = {1, 1};
  captionRect->sizeDelta = {0, 0};
  Text* text = caption->AddComponent<Text>();
  text->text = "AD  Cannonfall: new bosses every week";
  // At 160 dpi the strip is about 49.96 pixels high, so the cast cuts 19.98 down to 19.
  text->fontSize = static_cast<int>(HeightPixels() * 0.4f);
  text->color = Color::white();
  text->alignment = Text::Anchor::MiddleCenter;
  text->raycastTarget = false;
}

BannerStrip::~BannerStrip() {
  if (!World::HasCurrent() || !root_) return;
  root_->SetActive(false);  // no press may reach the callback once this is gone
  Destroy(root_.get());
}

bool BannerStrip::TakeClick() { return std::exchange(clicked_, false); }
