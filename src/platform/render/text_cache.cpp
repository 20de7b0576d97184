#include "platform/render/text_cache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <list>
#include <unordered_map>
#include <vector>

#include "platform/engine/log.h"

namespace {
constexpr const char* kFontPattern = "DejaVu Sans:bold";
// Where Debian's fonts-dejavu-core puts it, for a fontconfig that answers nothing.
constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The entry's own text, seen from the index; stable because list nodes never move.
struct Key {
  std::string_view text;
  int size = 0;
  int align = 0;  // only texts with line breaks differ by it
  bool operator==(const Key&) const = default;
};
struct KeyHash {
  size_t operator()(const Key& k) const {
    return std::hash<std::string_view>{}(k.text) * 31u + static_cast<size_t>(k.size * 4 + k.align);
  }
};

struct Entry {
  std::string text;
  int size = 0;
  int align = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;
};
}  // namespace

struct TextCache::Impl {
  size_t capacity = 0;
  std::string fontPath;
  /// Opened at the first text: the font file works.
  TTF_Font* font = nullptr;
  /// One open font per pixel size. Changing one font's size would empty
  /// its glyph cache, and labels of several sizes alternate all the time.
  std::vector<std::pair<int, TTF_Font*>> fontsBySize;
  bool ttfStarted = false;
  bool warned = false;
  uint64_t rasterized = 0;
  // Most recently used first.
  std::list<Entry> entries;
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index;
  std::string scratch;

  bool OpenFont() {
    if (font) return true;
    if (warned) return false;
    // Every cache starts the library itself: SDL_ttf counts the starts, and
    // the first cache to go must not stop it under the others' fonts.
    if (!ttfStarted && TTF_Init() != 0) {
      Log::Warning(std::string("Text is not drawn: the font library did not start: ") + TTF_GetError());
      warned = true;
      return false;
    }
    ttfStarted = true;
    if (fontPath.empty()) fontPath = FindFont(kFontPattern);
    if (fontPath.empty()) fontPath = kFallbackFont;
    font = TTF_OpenFont(fontPath.c_str(), 16);
    if (!font) {
      Log::Warning("Text is not drawn: no font at " + fontPath + ": " + TTF_GetError());
      fontPath.clear();
      warned = true;
      return false;
    }
    return true;
  }

  TTF_Font* FontOfSize(int size) {
    for (const auto& [fontSize, sized] : fontsBySize)
      if (fontSize == size) return sized;
    TTF_Font* sized = TTF_OpenFont(fontPath.c_str(), size);
    if (!sized) {
      // Out of memory or handles: the first font still draws, as before.
      TTF_SetFontSize(font, size);
      return font;
    }
    fontsBySize.emplace_back(size, sized);
    return sized;
  }

  void Rasterize(Entry& entry) {
    scratch.assign(entry.text);
    TTF_Font* sized = FontOfSize(entry.size);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = nullptr;
    if (scratch.find('\n') == std::string::npos) {
      rendered = TTF_RenderUTF8_Blended(sized, scratch.c_str(), white);
    } else {
      TTF_SetFontWrappedAlign(
          sized, entry.align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                 : (entry.align == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT));
      rendered =
          TTF_RenderUTF8_Blended_Wrapped(sized, scratch.c_str(), white, 0);  // 0: break at newlines only
    }
    if (!rendered) return;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return;
    entry.width = argb->w;
    entry.height = argb->h;
    entry.coverage.resize(static_cast<size_t>(argb->w) * argb->h);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
      const auto* src =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
      uint8_t* dst = entry.coverage.data() + static_cast<size_t>(y) * argb->w;
      for (int x = 0; x < argb->w; ++x) dst[x] = static_cast<uint8_t>(src[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    ++rasterized;
  }
};

TextCache::TextCache(size_t capacity, std::string fontPath) : impl_(std::make_unique<Impl>()) {
  impl_->capacity = capacity > 0 ? capacity : 1;
  impl_->fontPath = std::move(fontPath);
}

TextCache::~TextCache() {
  for (const auto& sized : impl_->fontsBySize) TTF_CloseFont(sized.second);
  if (impl_->font) TTF_CloseFont(impl_->font);
  // TTF_Init counts its starts, so each cache's TTF_Quit balances its own.
  if (impl_->ttfStarted) TTF_Quit();
}

TextMask TextCache::Get(std::string_view text, int pixelSize, LineAlign lineAlign) {
  if (text.empty() || pixelSize < 1) return {};
  pixelSize = std::min(pixelSize, 512);
  int align = text.find('\n') == std::string_view::npos ? 1 : static_cast<int>(lineAlign);
  Impl& m = *impl_;
  auto found = m.index.find(Key{text, pixelSize, align});
  if (found != m.index.end()) {
    m.entries.splice(m.entries.begin(), m.entries, found->second);
    const Entry& e = *found->second;
    return {e.width, e.height, e.coverage.empty() ? nullptr : e.coverage.data()};
  }
  if (!m.OpenFont()) return {};
  while (m.entries.size() > m.capacity) {
    const Entry& last = m.entries.back();
    m.index.erase(Key{last.text, last.size, last.align});
    m.entries.pop_back();
  }
  // A full cache reuses its least recently used entry, index node and
  // buffers included, so a label changing its number allocates nothing.
  decltype(m.index)::node_type node;
  if (m.entries.size() == m.capacity) {
    const Entry& last = m.entries.back();
    node = m.index.extract(Key{last.text, last.size, last.align});
    m.entries.splice(m.entries.begin(), m.entries, std::prev(m.entries.end()));
  } else {
    m.entries.emplace_front();
  }
  Entry& e = m.entries.front();
  e.text.assign(text);
  e.size = pixelSize;
  e.align = align;
  e.width = e.height = 0;
  e.coverage.clear();
  m.Rasterize(e);
  if (node) {
    node.key() = Key{e.text, e.size, e.align};
    node.mapped() = m.entries.begin();
    m.index.insert(std::move(node));
  } else {
    m.index.emplace(Key{e.text, e.size, e.align}, m.entries.begin());
  }
  return {e.width, e.height, e.coverage.empty() ? nullptr : e.coverage.data()};
}

uint64_t TextCache::rasterizedCount() const { return impl_->rasterized; }
size_t TextCache::size() const { return impl_->entries.size(); }
size_t TextCache::capacity() const { return impl_->capacity; }
const std::string& TextCache::fontPath() const { return impl_->fontPath; }
bool TextCache::hasFont() const { return impl_->OpenFont(); }

