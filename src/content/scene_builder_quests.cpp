// SceneBuilder: the quest panel under the quest tab: one row per quest of
// quests.json, each with its title, progress, reward caption and collect
// button, kept in the list's order by QuestList.

#include <algorithm>
#include <string>

#include "content/quest_list.h"
#include "content/quest_row_text.h"
#include "content/scene_builder.h"
#include "economy/amount_display.h"
#include "economy/ball_color_unlock.h"
#include "economy/level.h"
#include "economy/statistics.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

/// What a quest row pays, as its caption says it.
std::string RewardText(const QuestRow& row, const GameTexts& t) {
  switch (row.reward) {
    case QuestRow::Reward::Money: {
      std::string text = t.questsRewardMoney;
      const size_t mark = text.find(GameTexts::kAmountMark);
      // Only the first mark is replaced, and a caption that has no mark is returned as it stands,
      // so a text without it shows no amount but does no harm.
      if (mark != std::string::npos)
        text.replace(mark, std::string(GameTexts::kAmountMark).size(), AmountDisplay::GetSuffix(Amount(row.amount)));
      return text;
    }
    case QuestRow::Reward::Booster:
      return t.questsRewardBooster;
    case QuestRow::Reward::BallColor:
      // newMax counts colours from 1 and the names count from 0, so newMax 3 reads name 2. The
      // clamp turns 0 or a negative number into the first colour and a number past kColorCount
      // into the last one.
      return t.ballColors[static_cast<size_t>(std::clamp(row.newMax, 1, BallColorUnlock::kColorCount) - 1)];
  }
  // Reached only when the reward holds none of the three listed values; the row then gets an empty
  // caption.
  return "";
}

}  // namespace

// Fills the card's Level with the quest's numbers and hands it the bar, button, done mark and lock
// that show its state. The button and the done mark begin hidden, while the lock begins visible.
// The index sets only the first position: with index 2 the card starts two pitches below the first
// row, and QuestList orders the rows from there.
void SceneBuilder::BuildQuestRow(Transform* list, const QuestRow& row, int index) {
  const UiTheme& theme = ui_.theme();
  Image* card = ui_.Gradient(list, "Quest " + std::to_string(row.id),
                             UiRect::Row(1, 0, 0, -index * kQuestRowPitch - kQuestFirstRowY, 40),
                             theme.cardTop, theme.card, 0.25f);
  Transform* c = card->transform();
  Level* quest = card->gameObject()->AddComponent<Level>();
  quest->id = row.id;
  // The cast does no checking, so the type numbers of the quest data must follow the numbering of
  // Level::Type.
  quest->type = static_cast<Level::Type>(row.type);
  quest->allProgression = row.target;
  quest->levelToUnlock = row.unlockLevel;

  // Left: the title over the progress bar. Right: the reward over the
  // progress caption, then the collect button (or the done mark).
  ui_.Label(c, "Title", UiRect::Row(1, 12, 246, -12, 18), row.title, 14, theme.text, Text::Anchor::MiddleLeft);
  Image* back = ui_.Box(c, "Bar", UiRect::Row(0, 12, 214, 11.5f, 9), theme.barBack, 0.5f);
  back->raycastTarget = false;
  Image* fill = ui_.Box(back->transform(), "Fill", UiRect::Fill(1.5f), theme.accent, 0.5f);
  // A filled image shows a part of itself according to its fill amount, so progress never has to
  // resize the bar. It starts at 0, which is empty.
  fill->type = Image::Type::Filled;
  fill->fillMethod = FillMethod::Horizontal;
  fill->SetFillAmount(0);
  fill->raycastTarget = false;
  quest->fillBar = fill;
  Text* progress = ui_.Label(c, "Progress", UiRect::At({1, 0}, {1, 0}, {-112, 3}, {96, 16}), "0 / 0", 12,
                             theme.textDim, Text::Anchor::MiddleRight);
  QuestRowText* caption = card->gameObject()->AddComponent<QuestRowText>();
  caption->quest = quest;
  caption->progressText = progress;
  // A ball colour's caption is drawn in that colour.
  const Color rewardColor = row.reward == QuestRow::Reward::BallColor
                                ? BallColorUnlock::kColors[static_cast<size_t>(
                                      std::clamp(row.newMax, 1, BallColorUnlock::kColorCount) - 1)]
                                : theme.gold;
  ui_.Label(c, "Reward", UiRect::At({1, 1}, {1, 1}, {-112, -3}, {130, 18}), RewardText(row, content_.texts), 13,
            rewardColor, Text::Anchor::MiddleRight);

  // The button takes the same rectangle as the done mark below, so the two must not be shown
  // together.
  Button* collect = ui_.MakeButton(c, "Collect", UiRect::At({1, 0.5f}, {1, 0.5f}, {-8, 0}, {96, 30}), theme.good,
                                   content_.texts.questsCollect, 13, theme.text, 0.4f);
  quest->button = collect;
  collect->gameObject()->SetActive(false);
  // The click handlers outlive this call. They keep a reference that they test before use, and
  // copy the amount or colour number out of the row instead of holding on to the row itself.
  Ref<Level> ref = quest;
  switch (row.reward) {
    case QuestRow::Reward::Money: {
      int32_t amount = row.amount;
      collect->onClick.Add([ref, amount] { if (ref) ref->CollectMoney(amount); });
      break;
    }
    case QuestRow::Reward::Booster:
      collect->onClick.Add([ref] { if (ref) ref->ActivateBooster(); });
      break;
    case QuestRow::Reward::BallColor: {
      int32_t newMax = row.newMax;
      collect->onClick.Add([ref, newMax] { if (ref) ref->UnlockProfileIcon(newMax); });
      break;
    }
  }
  Text* done = ui_.Label(c, "Done", UiRect::At({1, 0.5f}, {1, 0.5f}, {-8, 0}, {96, 30}),
                         "\u2713 " + content_.texts.questsDone, 14, theme.good);
  quest->completedIndicator = done->gameObject();
  done->gameObject()->SetActive(false);

  // The lock covers the row until the player's level reaches it.
  Image* lock = ui_.Box(c, "Locked", UiRect::Fill(), Color(theme.panel.r, theme.panel.g, theme.panel.b, 1), 0.25f);
  ui_.Label(lock->transform(), "Caption", UiRect::Fill(), content_.texts.questsLocked + std::to_string(row.unlockLevel),
            14, theme.textDim);
  quest->locked = lock->gameObject();

  // This list also feeds the QuestList in BuildQuestPanel, so a row left out here would take no
  // part in the ordering.
  stats_->levels.emplace_back(quest);
}

void SceneBuilder::BuildQuestPanel() {
  const UiTheme& theme = ui_.theme();
  // The anchors stretch the panel over the canvas, so the negative size is an inset. A width of
  // -12 leaves 6 units on each side of the centred pivot. The bottom edge stands at kTabHeight +
  // 2, and what remains of the height term, kHudHeight - kVideoOffersRow + 6, is the gap at the
  // top.
  UiRect area;
  area.anchorMin = {0, 0};
  area.anchorMax = {1, 1};
  area.pivot = {0.5f, 0};
  area.position = {0, kTabHeight + 2};
  // Up to the offers' row, which hides while the list is shown.
  area.size = {-12, -(kTabHeight + 2 + kHudHeight - kVideoOffersRow + 6)};
  Image* panel = ui_.Gradient(canvas_, "Quests", area, theme.panelTop, theme.panel, 0.04f);
  questPanel_ = panel->gameObject();
  ui_.Label(panel->transform(), "Title", UiRect::TopStrip(kQuestTitleHeight, 4), content_.texts.questsTitle, 22,
            theme.text);
  UiRect rows = UiRect::Row(1, 8, 8, -46, 700);
  rows.pivot = {0, 1};
  GameObject* list = ui_.Node(panel->transform(), "Rows", rows);
  for (size_t i = 0; i < content_.quests.size(); ++i)
    BuildQuestRow(list->transform(), content_.quests[i], static_cast<int>(i));
  // Ready to collect first, then running, then locked, then done.
  QuestList* order = list->AddComponent<QuestList>();
  // Has to follow the loop, because each BuildQuestRow call appends its Level to this list.
  order->rows = stats_->levels;
  // The same offset and pitch as in BuildQuestRow; change them in both places or the cards jump
  // when they are reordered.
  order->firstY = kQuestFirstRowY;
  order->pitch = kQuestRowPitch;
  questPanel_->SetActive(false);
}
