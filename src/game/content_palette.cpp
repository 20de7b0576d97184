#include "game/content_palette.h"

#include <string>

#include "game/content_node.h"

Palette Palette::Read(const ContentNode& document) {
  document.ExpectOnly({"colors", "fadeColors"});
  Palette palette;
  ContentNode colors = document.List("colors", 1, 64);
  for (size_t i = 0; i < colors.Count(); ++i) palette.colors.push_back(colors.Item(i).AsColour());
  ContentNode fades = document.List("fadeColors", 1, 64);
  // A block of colour i fades to entry i, so every colour needs its partner.
  if (fades.Count() < palette.colors.size())
    fades.FailHere("needs at least as many entries as colors (" + std::to_string(palette.colors.size()) + "), has " +
                   std::to_string(fades.Count()));
  for (size_t i = 0; i < fades.Count(); ++i) palette.fadeColors.push_back(fades.Item(i).AsColour());
  return palette;
}
