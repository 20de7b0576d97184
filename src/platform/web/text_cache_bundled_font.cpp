// TextCache's font lookup in the browser: the page bundles the desktop's
// font file at a fixed path, so text looks the same on both.

#include <string>

#include "platform/render/text_cache.h"

std::string TextCache::FindFont(const std::string&) { return "/fonts/DejaVuSans-Bold.ttf"; }
