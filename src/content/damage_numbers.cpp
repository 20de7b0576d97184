#include "content/damage_numbers.h"

#include <charconv>
#include <cmath>

#include "economy/amount_display.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/ui/rect_transform.h"

namespace {

/// Room in each label for the longest short form, so showing one never allocates.
constexpr size_t kLabelRoom = 24;

/// Canvas units per screen pixel under the label's canvas root.
float CanvasScale(const Component* label) {
  const Transform* parent = label->transform()->parent();
  return parent ? parent->lossyScale().x : 1.0f;
}

}  // namespace

void DamageNumbers::Awake() {
  token_ = Block::onStrike.Add([this](const Block::Strike& strike) { OnStrike(strike); });
}

void DamageNumbers::OnDestroy() { Block::onStrike.Remove(token_); }

void DamageNumbers::Start() {
  // Sized once, before the first hit.
  numbers_.assign(labels.size(), Number{});
  for (const Ref<Text>& label : labels) {
    if (!label) continue;
    if (const auto* rect = label->gameObject()->GetComponent<RectTransform>())
      headroom_ = std::fmax(headroom_, kRise + rect->rect().height / 2);
    label->text.reserve(kLabelRoom);
    label->gameObject()->SetActive(false);
  }
  if (combo) {
    combo->text.reserve(comboCaption.size() + 16);
    combo->gameObject()->SetActive(false);
  }
}

int DamageNumbers::numbersShown() const {
  int shown = 0;
  for (const Number& n : numbers_) shown += n.age < kNumberTime ? 1 : 0;
  return shown;
}

void DamageNumbers::OnStrike(const Block::Strike& strike) {
  // Balls go on striking under an open panel; nothing is drawn over it.
  if (cover && cover->CoveredNow()) return;
  ShowNumber(strike);
  if (strike.destroyed) ShowCombo(counter_.Destroyed(Time::time()));
}

void DamageNumbers::ShowNumber(const Block::Strike& strike) {
  if (labels.empty() || !view || strike.damage <= Amount(0)) return;
  if (numbers_.size() != labels.size()) numbers_.assign(labels.size(), Number{});
  const size_t i = next_;
  next_ = (next_ + 1) % labels.size();
  Text* label = labels[i].get();
  if (!label) return;
  const Vector3 screen = view->WorldToScreenPoint(strike.position);
  const float scale = CanvasScale(label);
  // Starts low enough that the whole rise stays under the top panel.
  const float y = ceiling ? std::fmin(screen.y, CeilingY() - headroom_ * scale) : screen.y;
  const Vector2 from{screen.x / scale, y / scale};
  numbers_[i] = Number{from, 0};
  label->text.assign(AmountDisplay::GetSuffix(strike.damage));
  label->gameObject()->SetActive(true);
}

float DamageNumbers::CeilingY() {
  // A volley strikes many blocks in one frame; the panel moves at most once.
  if (ceilingFrame_ != Time::frameCount()) {
    ceilingFrame_ = Time::frameCount();
    ceilingY_ = ceiling ? ceiling->GetWorldCorners()[0].y : 0;
  }
  return ceilingY_;
}

void DamageNumbers::ShowCombo(int run) {
  if (!combo || run < ComboCounter::kShownFrom) return;
  comboShown_ = run;
  comboLeft_ = kComboTime;
  combo->text.assign(comboCaption);
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, run).ptr;
  combo->text.append(digits, end);
  combo->gameObject()->SetActive(true);
}

void DamageNumbers::HideAll() {
  for (size_t i = 0; i < numbers_.size() && i < labels.size(); ++i) {
    if (numbers_[i].age >= kNumberTime) continue;
    numbers_[i].age = kNumberTime;
    if (labels[i]) labels[i]->gameObject()->SetActive(false);
  }
  if (comboLeft_ > 0 && combo) combo->gameObject()->SetActive(false);
  comboLeft_ = 0;
  counter_.Reset();
}

void DamageNumbers::LateUpdate() {
  if (cover && cover->CoveredNow()) {
    HideAll();
    return;
  }
  const float dt = Time::unscaledDeltaTime();
  for (size_t i = 0; i < numbers_.size() && i < labels.size(); ++i) {
    Number& n = numbers_[i];
    Text* label = labels[i].get();
    if (!label || n.age >= kNumberTime) continue;
    n.age = std::fmin(kNumberTime, n.age + dt);
    if (n.age >= kNumberTime) {
      label->gameObject()->SetActive(false);
      continue;
    }
    // Rises quickly at first, then eases, and fades over its second half.
    const float t = n.age / kNumberTime;
    const float rise = kRise * (1 - (1 - t) * (1 - t));
    if (auto* rect = label->gameObject()->GetComponent<RectTransform>())
      rect->SetAnchoredPosition({n.from.x, n.from.y + rise});
    label->color.a = std::fmin(1.0f, 2 * (1 - t));
  }
  if (comboLeft_ <= 0 || !combo) return;
  comboLeft_ = std::fmax(0.0f, comboLeft_ - dt);
  if (comboLeft_ <= 0) {
    combo->gameObject()->SetActive(false);
    return;
  }
  // Pops a little on every new destroy of the run, then settles.
  const float age = kComboTime - comboLeft_;
  const float size = age < 0.12f ? 1.25f - 2 * age : 1.0f;
  combo->transform()->localScale = Vector3(size, size, 1);
  combo->color.a = std::fmin(1.0f, comboLeft_ / 0.3f);
}
