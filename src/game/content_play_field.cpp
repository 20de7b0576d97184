/*
 * Copies a parsed settings document into one flat PlayFieldLook: the top-level values first, then
 * the cannon, ball and aim groups, each opened as a node of its own. Accepted keys are listed per
 * object before its values are read, so a new setting needs both a list entry and a read.
 */
#include "game/content_play_field.h"

#include "game/content_node.h"

PlayFieldLook PlayFieldLook::Read(const ContentNode& document) {
  document.ExpectOnly({"backgroundColor", "topWallY", "cannon", "ball", "aim"});
  PlayFieldLook look;
  look.backgroundColor = document.Colour("backgroundColor");
  look.topWallY = document.Number("topWallY", 0, 5);
  ContentNode cannon = document.Member("cannon");
  cannon.ExpectOnly({"lowY", "highY", "base", "barrel", "muzzle"});
  look.cannonLowY = cannon.Number("lowY", -6, 0);
  look.cannonHighY = cannon.Number("highY", -6, 0);
  look.cannonBase = cannon.Colour("base");
  look.cannonBarrel = cannon.Colour("barrel");
  look.cannonMuzzle = cannon.Colour("muzzle");
  ContentNode ball = document.Member("ball");
  ball.ExpectOnly({"color", "glow"});
  look.ballColor = ball.Colour("color");
  look.ballGlow = ball.Colour("glow");
  ContentNode aim = document.Member("aim");
  aim.ExpectOnly({"dots", "spacing", "size", "color"});
  // Narrowing to int loses nothing within the requested range of 1 to 40.
  look.aimDots = static_cast<int>(aim.Whole("dots", 1, 40));
  look.aimSpacing = aim.Number("spacing", 0.05f, 2);
  look.aimDotSize = aim.Number("size", 0.01f, 1);
  look.aimColor = aim.Colour("color");
  return look;
}
