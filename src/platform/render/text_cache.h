#pragma once
// TextCache: text rasterised with the game's font (DejaVu Sans Bold, found
// through fontconfig) into 8-bit coverage masks, kept per distinct
// (text, pixel size) in a bounded least-recently-used cache. A frame whose
// labels did not change rasterises nothing and allocates nothing.
//
// Owned by a drawing backend; main thread only. SDL_ttf stays inside the
// implementation.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

/// A rasterised text: width x height coverage bytes, rows top to bottom.
struct TextMask {
  int width = 0;
  int height = 0;
  const uint8_t* coverage = nullptr;
};

class TextCache {
 public:
  /// `capacity`: the most (text, size) entries kept; `fontPath` empty means
  /// "ask fontconfig for DejaVu Sans Bold".
  explicit TextCache(size_t capacity = 512, std::string fontPath = {});
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// How the lines of a text with line breaks line up with each other.
  enum class LineAlign : uint8_t { Left, Center, Right };

  /// The mask of `text` at `pixelSize` (em height in pixels, 1..512); "\n"
  /// breaks lines, which line up as `lineAlign` says. Null coverage for
  /// empty text or when no font could be opened (logged once). Valid until
  /// the next Get.
  TextMask Get(std::string_view text, int pixelSize, LineAlign lineAlign = LineAlign::Center);

  /// Texts rasterised since creation (cache misses that drew something).
  uint64_t rasterizedCount() const;
  /// Entries held now.
  size_t size() const;
  size_t capacity() const;
  /// The font file in use; empty when none was found.
  const std::string& fontPath() const;
  /// Whether a font is open (text can be drawn).
  bool hasFont() const;

  /// The font file fontconfig picks for `pattern` (e.g. "DejaVu Sans:bold");
  /// empty when there is none.
  static std::string FindFont(const std::string& pattern);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
