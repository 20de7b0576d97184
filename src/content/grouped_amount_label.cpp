/*
 * Splits the source label's text at its points and draws the pieces as a centred row, one label
 * per group with a mark in each gap. Start makes the first layout, and LateUpdate repeats it
 * whenever the source text differs from the copy kept in shown_. Layout measures the whole row
 * before it places anything.
 */
#include "content/grouped_amount_label.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

namespace {

/// Room for the longest amount: 29 digits make ten groups.
constexpr size_t kLongestText = 40;

void Show(Component* part, bool shown) {
  if (part && part->gameObject()->activeSelf() != shown) part->gameObject()->SetActive(shown);
}

}  // namespace

void GroupedAmountLabel::Start() {
  shown_.reserve(kLongestText);
  // The game's own label keeps the text; the groups draw it.
  if (source) source->color.a = 0;
  for (const Ref<Text>& group : groups)
    if (group) group->text.reserve(4);
  Layout();
}

void GroupedAmountLabel::LateUpdate() {
  if (!source || source->text == shown_) return;
  Layout();
}

void GroupedAmountLabel::Layout() {
  if (!source) return;
  shown_.assign(source->text);
  const std::string& text = shown_;

  // Widths first, to centre the whole row.
  int count = 0;
  float total = 0;
  size_t start = 0;
  // Counting stops at the number of labels, so the second pass finds a label slot for every
  // counted group. An empty text still counts as one group of width zero.
  while (start <= text.size() && count < static_cast<int>(groups.size())) {
    const size_t end = std::min(text.find('.', start), text.size());
    total += static_cast<float>(end - start) * digitWidth;
    ++count;
    if (end >= text.size()) break;
    start = end + 1;
  }
  total += static_cast<float>(std::max(0, count - 1)) * gapWidth;

  // With the default widths "1.234.567" takes 13 + 39 + 39 plus two gaps of 9, 109 in all, so the
  // row starts at -54.5.
  float x = -total * 0.5f;
  start = 0;
  for (int i = 0; i < static_cast<int>(groups.size()); ++i) {
    Text* group = groups[static_cast<size_t>(i)].get();
    Image* mark = i < static_cast<int>(marks.size()) ? marks[static_cast<size_t>(i)].get() : nullptr;
    if (i >= count) {
      Show(group, false);
      Show(mark, false);
      continue;
    }
    const size_t end = std::min(text.find('.', start), text.size());
    const float width = static_cast<float>(end - start) * digitWidth;
    if (group) {
      group->text.assign(text, start, end - start);
      RectTransform* rect = group->GetComponent<RectTransform>();
      rect->sizeDelta.x = width + 2;  // a pixel each side for the rounding of the font
      // x is the group's left edge, so half the width leads to its centre; the height set in the
      // scene stays.
      rect->SetAnchoredPosition({x + width * 0.5f, rect->anchoredPosition().y});
      Show(group, true);
    }
    x += width;
    const bool parted = i + 1 < count;
    if (mark && parted) {
      RectTransform* rect = mark->GetComponent<RectTransform>();
      rect->SetAnchoredPosition({x + gapWidth * 0.5f, rect->anchoredPosition().y});
    }
    Show(mark, parted);
    x += gapWidth;
    start = end + 1;
  }
  groupsShown_ = count;
}
