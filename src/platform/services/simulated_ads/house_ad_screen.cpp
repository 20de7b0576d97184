/*
 * Builds a full-screen ad from UI objects and runs its countdown. The helpers make anchored boxes,
 * labels and buttons; the constructor assembles them with the close and skip buttons hidden, then
 * calls Advance(0) to write the first caption. After that the owner passes the elapsed time to
 * Advance, which reveals the buttons and marks the ad finished. The button callbacks just set
 * flags, and the Take methods read and clear them, so several presses between two reads count as
 * one.
 */
#include "platform/services/simulated_ads/house_ad_screen.h"

#include <cmath>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen_cover.h"
#include "platform/ui/text.h"

namespace {

/// An element under `parent` anchored at `anchor`, its centre `position` from there.
GameObject* Element(Transform* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size) {
  // With both anchors on one point, sizeDelta is the element's full size instead of an amount
  // added to the parent's.
  GameObject* object = GameObject::Create(name);
  object->transform()->SetParent(parent, false);
  RectTransform* rect = object->AddComponent<RectTransform>();
  rect->anchorMin = anchor;
  rect->anchorMax = anchor;
  rect->sizeDelta = size;
  rect->SetAnchoredPosition(position);
  return object;
}

Image* Box(GameObject* object, Color color, float corner) {
  Image* image = object->AddComponent<Image>();
  image->sprite = Sprite::Make("house ad box", SpriteShape::RoundedBox, corner);
  image->color = color;
  return image;
}

Text* Label(Transform* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size,
            const std::string& text, int fontSize, Color color) {
  GameObject* object = Element(parent, name, anchor, position, size);
  Text* label = object->AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = Text::Anchor::MiddleCenter;
  // Captions lie over the body and the buttons, so they must let presses through to them.
  label->raycastTarget = false;
  return label;
}

Button* MakeButton(Transform* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size,
                   const std::string& caption, Color color) {
  GameObject* object = Element(parent, name, anchor, position, size);
  Box(object, color, 0.3f);
  Button* button = object->AddComponent<Button>();
  Label(object->transform(), "Caption", {0.5f, 0.5f}, {0, 0}, size, caption, 20, Color::white());
  return button;
}

}  // namespace

// An interstitial gets -1 in skipAfter_ whatever the caller passes, and no skip button is made for
// it, so skip_ stays empty and has to be tested before use.
HouseAdScreen::HouseAdScreen(bool rewarded, float seconds, float skipAfter)
    : rewarded_(rewarded), seconds_(seconds), skipAfter_(rewarded ? skipAfter : -1) {
  GameObject* root = GameObject::Create(rewarded ? "House Ad (rewarded)" : "House Ad (interstitial)");
  DontDestroyOnLoad(root);
  root_ = root;
  // The game holds its play while the ad covers it.
  root->AddComponent<ScreenCover>();
  Canvas* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  CanvasScaler* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = Vector2(540, 960);
  scaler->matchWidthOrHeight = 0.5f;
  Transform* t = root->transform();

  // The cover stretches over the whole screen and takes every press.
  GameObject* cover = Element(t, "Cover", {0, 0}, {0, 0}, {0, 0});
  RectTransform* coverRect = cover->GetComponent<RectTransform>();
  // Anchored from corner to corner with a size of {0, 0}, the cover takes its parent's size on any
  // screen shape.
  coverRect->anchorMax = {1, 1};
  coverRect->pivot = {0, 0};
  coverRect->SetAnchoredPosition({0, 0});
  Box(cover, Color(0.02f, 0.02f, 0.05f, 0.97f), 0);

  GameObject* bodyObject = Element(t, "Ad Body", {0.5f, 0.5f}, {0, 10}, {460, 620});
  Box(bodyObject, Color::FromBytes(255, 176, 46), 0.06f);
  body_ = bodyObject->AddComponent<Button>();
  Transform* b = bodyObject->transform();
  Label(b, "Badge", {0.5f, 1}, {0, -40}, {420, 40}, "HOUSE AD", 22, Color(0, 0, 0, 0.6f));
  Label(b, "Title", {0.5f, 0.5f}, {0, 90}, {420, 80}, "CANNONFALL", 56, Color::white());
  Label(b, "Pitch", {0.5f, 0.5f}, {0, 10}, {420, 60}, "Bigger cannons. Bolder blocks.", 24, Color::white());
  Label(b, "Call", {0.5f, 0}, {0, 70}, {420, 50}, "Tap to learn more", 24, Color(0, 0, 0, 0.7f));

  countdown_ = Label(t, "Countdown", {0.5f, 1}, {0, -40}, {400, 40}, "", 22, Color::white());
  Button* close = MakeButton(t, "Close", {1, 1}, {-60, -40}, {96, 48}, "Close", Color::FromBytes(70, 80, 110));
  close->gameObject()->SetActive(false);
  close->onClick.Add([this] { closed_ = true; });
  close_ = close;
  body_->onClick.Add([this] { clicked_ = true; });
  if (rewarded_) {
    Button* skip = MakeButton(t, "Skip", {0, 1}, {60, -40}, {96, 48}, "Skip", Color::FromBytes(70, 80, 110));
    skip->gameObject()->SetActive(false);
    skip->onClick.Add([this] { skipped_ = true; });
    skip_ = skip;
  }
  // A countdown of 0 seconds finishes already here, with the close button shown from the start.
  Advance(0);
}

HouseAdScreen::~HouseAdScreen() {
  if (!World::HasCurrent() || !root_) return;
  // Hidden at once: the buttons' callbacks point here and must not hear a
  // press before the end of the frame removes them.
  root_->SetActive(false);
  Destroy(root_.get());
}

// `elapsed` counts from the start of the ad, not from the last call. Once the ad is finished,
// later calls change nothing.
void HouseAdScreen::Advance(double elapsed) {
  if (finished_) return;
  if (elapsed >= seconds_) {
    finished_ = true;
    if (countdown_) countdown_->text = rewarded_ ? "Reward earned" : "";
    // From here on the ad counts as finished, so there is nothing left to skip and Close takes
    // over.
    if (skip_) skip_->gameObject()->SetActive(false);
    if (close_) close_->gameObject()->SetActive(true);
    return;
  }
  // The activeSelf test avoids switching the button on again every frame. With skipAfter_ 5 and a
  // countdown of 15, Skip shows from second 5 until second 15.
  if (skip_ && skipAfter_ >= 0 && elapsed >= skipAfter_ && !skip_->gameObject()->activeSelf())
    skip_->gameObject()->SetActive(true);
  // The caption changes once a second, so a running ad does not rebuild its text every frame.
  int left = static_cast<int>(std::ceil(seconds_ - elapsed));
  // Rounding up keeps the number at 1 or more until the end: with a countdown of 15, 0.2 elapsed
  // gives 15 and 14.5 gives 1. The initial -1 in shownSecond_ therefore never matches, and the
  // first call writes the caption.
  if (left == shownSecond_ || !countdown_) return;
  shownSecond_ = left;
  countdown_->text = (rewarded_ ? "Reward in " : "Close in ") + std::to_string(left);
}

bool HouseAdScreen::isCloseShown() const { return close_ && close_->gameObject()->activeInHierarchy(); }

bool HouseAdScreen::TakeClick() { return std::exchange(clicked_, false); }
bool HouseAdScreen::TakeClose() { return std::exchange(closed_, false); }
bool HouseAdScreen::TakeSkip() { return std::exchange(skipped_, false); }
