/*
 * Turns the backgrounds document into a list of gradients in file order, refusing repeated names
 * and colours that could not appear on screen as written.
 */
#include "game/content_backgrounds.h"

#include "game/content_node.h"

namespace {

/// Under the resting tint no channel can be shown brighter than the tint.
bool Showable(Color c) {
  // The extra half step absorbs float rounding: the limit is 80.5/255, so a channel of 80 passes
  // and 81 is refused. Alpha is not checked.
  const float limit = BackgroundLook::kRestingTint + 0.5f / 255.0f;
  return c.r <= limit && c.g <= limit && c.b <= limit;
}

}  // namespace

std::vector<BackgroundLook> BackgroundLook::ReadAll(const ContentNode& document) {
  document.ExpectOnly({"backgrounds"});
  ContentNode list = document.List("backgrounds", 2, 32);
  std::vector<BackgroundLook> looks;
  for (size_t i = 0; i < list.Count(); ++i) {
    ContentNode node = list.Item(i);
    node.ExpectOnly({"name", "top", "bottom"});
    BackgroundLook look;
    look.name = node.Text("name");
    // Only entries already stored are compared, so a clash is reported on the later one.
    for (const BackgroundLook& earlier : looks)
      if (earlier.name == look.name) node.Fail("name", "'" + look.name + "' is used by an earlier background");
    look.top = node.Colour("top");
    look.bottom = node.Colour("bottom");
    if (!Showable(look.top)) node.Fail("top", "channels above #50 cannot be shown under the background tint");
    if (!Showable(look.bottom)) node.Fail("bottom", "channels above #50 cannot be shown under the background tint");
    looks.push_back(look);
  }
  return looks;
}
