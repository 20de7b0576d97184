/*
 * Fills a UiTheme from a flat document of colours, one key per field under the same name. No
 * fallback colours are given here.
 */
#include "game/content_ui_theme.h"

#include "game/content_node.h"

UiTheme ReadUiTheme(const ContentNode& document) {
  // These 17 names match the 17 reads below. A colour added to the theme needs an entry here as
  // well as its own read, or its key would be missing from the accepted set.
  document.ExpectOnly({"dim", "panel", "panelTop", "card", "cardTop", "accent", "good", "danger", "gold", "text",
                       "textDim", "textOnGold", "barBack", "levelFill", "bossFill", "tabIdle", "iconButton"});
  UiTheme t;
  t.dim = document.Colour("dim");
  t.panel = document.Colour("panel");
  t.panelTop = document.Colour("panelTop");
  t.card = document.Colour("card");
  t.cardTop = document.Colour("cardTop");
  t.accent = document.Colour("accent");
  t.good = document.Colour("good");
  t.danger = document.Colour("danger");
  t.gold = document.Colour("gold");
  t.text = document.Colour("text");
  t.textDim = document.Colour("textDim");
  t.textOnGold = document.Colour("textOnGold");
  t.barBack = document.Colour("barBack");
  t.levelFill = document.Colour("levelFill");
  t.bossFill = document.Colour("bossFill");
  t.tabIdle = document.Colour("tabIdle");
  t.iconButton = document.Colour("iconButton");
  return t;
}
