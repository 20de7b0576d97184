// SceneBuilder: the booster chips under the top panel's left edge, one per
// booster, each shown while its booster runs with the time left. They hang
// from the top panel, so a top banner moves them with it.

#include "content/booster_chip.h"
#include "content/scene_builder.h"
#include "platform/engine/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

void SceneBuilder::BuildBoosterChips() {
  const UiTheme& theme = ui_.theme();
  struct Chip {
    const char* name;
    BoosterChip::Booster booster;
    const std::string& mark;
    Color color, text;
  };
  const Chip chips[] = {
      {"Boost chip", BoosterChip::Booster::ball, content_.texts.chipBoost, theme.gold, theme.textOnGold},
      {"Tap boost chip", BoosterChip::Booster::tap, content_.texts.chipTapBoost, theme.accent, theme.text},
  };
  GameObject* column = ui_.Node(hud_, "Booster Chips", UiRect::At({0, 0}, {0, 1}, {12, -8}, {124, 76}));
  float y = 0;
  for (const Chip& c : chips) {
    Image* pill = ui_.Box(column->transform(), c.name, UiRect::At({0, 1}, {0, 1}, {0, y}, {124, 32}), c.color, 0.5f);
    pill->raycastTarget = false;
    Text* caption = ui_.Label(pill->transform(), "Caption", UiRect::Fill(4), "", 16, c.text);
    pill->gameObject()->SetActive(false);
    BoosterChip* chip = column->AddComponent<BoosterChip>();
    chip->booster = c.booster;
    chip->chip = pill->gameObject();
    chip->caption = caption;
    chip->mark = c.mark;
    y -= kBoosterChipStep;
  }
}
