#include "platform/render/text_cache.h"

struct TextCache::Impl {
  size_t capacity = 0;
  std::string fontPath;
  uint64_t rasterized = 0;
};

TextCache::TextCache(size_t capacity, std::string fontPath) : impl_(std::make_unique<Impl>()) {
  impl_->capacity = capacity;
  impl_->fontPath = std::move(fontPath);
}
TextCache::~TextCache() = default;
TextMask TextCache::Get(std::string_view, int) { return {}; }
uint64_t TextCache::rasterizedCount() const { return impl_->rasterized; }
size_t TextCache::size() const { return 0; }
size_t TextCache::capacity() const { return impl_->capacity; }
const std::string& TextCache::fontPath() const { return impl_->fontPath; }
bool TextCache::hasFont() const { return false; }
std::string TextCache::FindFont(const std::string&) { return {}; }
