// TextCache's font lookup on the desktop: fontconfig names the file. The
// browser build has its own (the font is bundled with the page).

#include <fontconfig/fontconfig.h>

#include <string>

#include "platform/render/text_cache.h"

std::string TextCache::FindFont(const std::string& pattern) {
  std::string path;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return path;
  FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (query) {
    FcConfigSubstitute(config, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, query, &result)) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<const char*>(file);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(query);
  }
  FcConfigDestroy(config);
  return path;
}
