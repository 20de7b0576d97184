/*
 * Draws each item in list order, so later items cover earlier ones. Draw picks a mapping to pixels
 * from the item's space and passes the item to Shape, Line or Text. Shape and Text look for a
 * finished texture in a map and build it on a miss, so a picture costs most in the first frame
 * that shows it; the maps are emptied only by the destructor. Line uses no texture and sends its
 * quad through the shared vertex and index buffers. Check ok() after construction, since Draw does
 * not test the renderer itself.
 */
#pragma once
// SdlSoftwareScene: draws a frame's DrawList with SDL's own software
// renderer into a surface of its own, on the calling thread, as the
// yardstick our rasteriser is compared with. Edges are hard, as an SDL game
// draws its sprites: every shape is a picture made once per (sprite, pixel
// size, colour) with the gradient and the colour baked in, so SDL's blending
// blit copies it (turned ones go through SDL's rotating copy); a glow fades.
// A label is a texture made once per (text, size, colour) from the masks our
// text cache gives; a horizontal or vertical fill shows part of the picture,
// a dial shows whole; a beam is a quad of two triangles. Colours that fade
// from frame to frame make new pictures, as they would in such a game.

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/render_view.h"
#include "platform/render/text_cache.h"

class SdlSoftwareScene {
 public:
  // The renderer draws into surface_, so the surface has to exist first. If either creation fails,
  // renderer_ stays null and ok() returns false.
  SdlSoftwareScene(int width, int height)
      : width_(width), height_(height), surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)) {
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // This mode governs drawing without a texture, here the beams. Textures carry their own blend
    // mode, set where each one is made.
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  ~SdlSoftwareScene() {
    // Textures belong to the renderer and the renderer draws into the surface, so they go in that
    // order: textures, renderer, surface. The maps also hold null for pictures that could not be
    // made, hence the test.
    for (auto& [key, texture] : labels_)
      if (texture) SDL_DestroyTexture(texture);
    for (auto& [key, texture] : sprites_)
      if (texture) SDL_DestroyTexture(texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  // The class owns raw SDL handles; a copy would destroy them a second time.
  SdlSoftwareScene(const SdlSoftwareScene&) = delete;
  SdlSoftwareScene& operator=(const SdlSoftwareScene&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  /// Pictures copied in the last frame (shapes and labels).
  size_t copies() const { return copies_; }

  void Draw(const DrawList& list, const RenderView& view) {
    const Color bg = view.backgroundColor;
    // The clear is opaque whatever the background's alpha, so nothing of the previous frame shows
    // through.
    SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderClear(renderer_);
    copies_ = 0;
    for (const DrawItem& item : list.items()) {
      // Shape gets the item's transform already combined, because its pixel size comes from that
      // matrix. Line takes end points given directly in the item's space, and Text needs the plain
      // scale for its font size.
      const Affine2D toPixels = ToPixels(item.space, view);
      switch (item.kind) {
        case DrawKind::Shape:
          Shape(item, toPixels * item.transform);
          break;
        case DrawKind::Line:
          Line(item, toPixels);
          break;
        case DrawKind::Text:
          Text(item, toPixels);
          break;
      }
    }
    // SDL may queue render commands; flushing puts the pixels in the surface before Draw returns,
    // so a timing of Draw includes the drawing.
    SDL_RenderFlush(renderer_);
  }

 private:
  // Clamping first keeps the cast in range, and the added half rounds to nearest: 0.5 gives 128,
  // 1.0 gives 255.
  static Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
  static SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

  // Both spaces have y pointing up while SDL's points down, hence the negative d. Screen space
  // only flips: y = 0 lands on h.
  Affine2D ToPixels(DrawSpace space, const RenderView& view) const {
    Affine2D p;
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    if (space == DrawSpace::Screen) {
      p.d = -1;
      p.ty = h;
      return p;
    }
    // The view is twice orthographicSize high. With h = 1000 and size 5 a unit is 100 pixels, and
    // with the camera at the origin a point at y = 2 lands on row 300. A size of zero or less
    // counts as 1, which avoids dividing by zero.
    const float ppu = h / (2 * (view.orthographicSize > 0 ? view.orthographicSize : 1));
    p.a = ppu;
    p.d = -ppu;
    p.tx = 0.5f * w - view.cameraPosition.x * ppu;
    p.ty = 0.5f * h + view.cameraPosition.y * ppu;
    return p;
  }

  void Submit() {
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
  }

  void Shape(const DrawItem& item, const Affine2D& m) {
    if (item.color.a <= 0) return;
    const float amount = item.fill == FillMethod::None ? 1 : std::clamp(item.fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    // The lengths of the matrix columns are the pixel size of a unit sprite, whatever its
    // rotation. A side under half a pixel rounds to 0 and the shape is dropped.
    const float w = std::hypot(m.a, m.b), h = std::hypot(m.c, m.d);
    const int pw = static_cast<int>(std::lround(w)), ph = static_cast<int>(std::lround(h));
    if (pw < 1 || ph < 1) return;
    SDL_Texture* texture = SpriteTexture(item.sprite, pw, ph, ToSdl(item.color));
    if (!texture) return;
    const Vector3 centre = m.Apply({0, 0, 0});
    SDL_Rect from{0, 0, pw, ph};
    SDL_Rect to{static_cast<int>(std::lround(centre.x - 0.5f * w)), static_cast<int>(std::lround(centre.y - 0.5f * h)),
                pw, ph};
    // A horizontal or vertical fill shows part of the picture.
    if (item.fill == FillMethod::Horizontal) {
      // Source and target shrink together, so the picture is cut, not squeezed. For pw = 200 and
      // amount 0.25, 50 columns stay; with a non-zero origin both rectangles also move 150 to the
      // right, so the part stays where it was in the whole picture.
      from.w = to.w = static_cast<int>(std::lround(amount * static_cast<float>(pw)));
      if (item.fillOrigin != 0) from.x = pw - from.w, to.x += pw - from.w;
    } else if (item.fill == FillMethod::Vertical) {
      // Rows count from the top, so origin 0, the bottom, needs the shift: for ph = 100 and amount
      // 0.3, rows 70 to 99 are shown.
      from.h = to.h = static_cast<int>(std::lround(amount * static_cast<float>(ph)));
      if (item.fillOrigin == 0) from.y = ph - from.h, to.y += ph - from.h;
    }
    const bool turned = std::fabs(m.b) > 1e-6f || std::fabs(m.c) > 1e-6f;
    if (turned) {
      const double angle = -std::atan2(m.b, m.a) * 57.29577951308232;
      SDL_RenderCopyEx(renderer_, texture, &from, &to, angle, nullptr, SDL_FLIP_NONE);
    } else {
      SDL_RenderCopy(renderer_, texture, &from, &to);
    }
    ++copies_;
  }

  // The sprite at a pixel size, made once: white with the shape as alpha
  // (hard-edged; a glow fades), the gradient baked in.
  SDL_Texture* SpriteTexture(const Sprite* sprite, int w, int h, SDL_Color colour) {
    // The key holds the sprite's address, not its contents, so a sprite must stay unchanged at
    // that address while the scene lives, or its old picture is drawn.
    const SpriteKey key{sprite, w, h, (static_cast<Uint32>(colour.a) << 24) | (static_cast<Uint32>(colour.r) << 16) |
                                          (static_cast<Uint32>(colour.g) << 8) | colour.b};
    auto found = sprites_.find(key);
    if (found != sprites_.end()) return found->second;
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* texture = nullptr;
    if (pixels) {
      const SpriteShape shape = sprite ? sprite->shape : SpriteShape::Box;
      const float hw = 0.5f * static_cast<float>(w), hh = 0.5f * static_cast<float>(h);
      // The radius is a fraction of the shorter side, capped at half of it: 0.5 on a 20 by 10
      // picture gives 5 pixels, fully round ends.
      const float corner = sprite ? std::clamp(sprite->cornerRadius, 0.0f, 0.5f) * std::min(2 * hw, 2 * hh) : 0;
      const float ring = sprite ? std::clamp(sprite->ringThickness, 0.0f, 1.0f) : 0;
      for (int y = 0; y < h; ++y) {
        // Rows are pitch bytes apart, which may be more than four bytes per pixel times the width.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch);
        // t runs from nearly 1 in the top row to nearly 0 in the bottom one, sampled at pixel
        // centres: 0.875 to 0.125 for h = 4.
        const float t = 1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
        const Color tint = sprite ? Color::Lerp(sprite->bottom, sprite->top, t) : Color::white();
        for (int x = 0; x < w; ++x) {
          const float px = static_cast<float>(x) + 0.5f - hw, py = static_cast<float>(y) + 0.5f - hh;
          // Distance is scaled by each half side, so r = 1 touches all four edges and an uneven
          // size gives an ellipse. A ring thickness of 0.2 fills r from 0.8 to 1.
          const float r = std::hypot(px / hw, py / hh);
          float alpha = 1;
          if (shape == SpriteShape::Circle) alpha = r <= 1 ? 1 : 0;
          else if (shape == SpriteShape::Glow) alpha = r < 1 ? (1 - r) * (1 - r) : 0;
          else if (shape == SpriteShape::Ring) alpha = r <= 1 && r >= 1 - ring ? 1 : 0;
          else if (shape == SpriteShape::RoundedBox) {
            // Only pixels beyond both straight parts get two non-zero distances, so the test cuts
            // just the corners.
            const float qx = std::max(std::fabs(px) - (hw - corner), 0.0f), qy = std::max(std::fabs(py) - (hh - corner), 0.0f);
            alpha = qx * qx + qy * qy <= corner * corner ? 1 : 0;
          }
          const Color c(tint.r * colour.r / 255.0f, tint.g * colour.g / 255.0f, tint.b * colour.b / 255.0f,
                        tint.a * alpha * colour.a / 255.0f);
          row[x] = (static_cast<Uint32>(Byte(c.a)) << 24) | (static_cast<Uint32>(Byte(c.r)) << 16) |
                   (static_cast<Uint32>(Byte(c.g)) << 8) | Byte(c.b);
        }
      }
      texture = SDL_CreateTextureFromSurface(renderer_, pixels);
      SDL_FreeSurface(pixels);
      if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    // A failed picture is stored as null too, so it is not tried again every frame.
    sprites_.emplace(key, texture);
    return texture;
  }

  void Line(const DrawItem& item, const Affine2D& p) {
    const Vector3 a = p.Apply(item.from), b = p.Apply(item.to);
    const float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    // A beam this short has no usable direction, and the division below needs a length.
    if (len < 1e-3f) return;
    const float nx = -dy / len, ny = dx / len;
    // Half widths, with a floor of one pixel for the full width: 0.6 pixels becomes 1, so 0.5 to
    // each side.
    const float w0 = 0.5f * std::max(item.fromWidth * p.a, 1.0f), w1 = 0.5f * std::max(item.toWidth * p.a, 1.0f);
    const SDL_Color c0 = ToSdl(item.color), c1 = ToSdl(item.toColor);
    vertices_.clear();
    // The vertices below go round the quad, so these two triangles share the diagonal from 0 to 2.
    // Changing the push order would fold the shape.
    indices_.assign({0, 1, 2, 0, 2, 3});
    vertices_.push_back({{a.x + nx * w0, a.y + ny * w0}, c0, {0, 0}});
    vertices_.push_back({{b.x + nx * w1, b.y + ny * w1}, c1, {0, 0}});
    vertices_.push_back({{b.x - nx * w1, b.y - ny * w1}, c1, {0, 0}});
    vertices_.push_back({{a.x - nx * w0, a.y - ny * w0}, c0, {0, 0}});
    Submit();
  }

  void Text(const DrawItem& item, const Affine2D& p) {
    if (item.text.empty() || item.color.a <= 0) return;
    // The size comes from the space's scale alone; the item's own transform only places the
    // label's centre.
    const int size = std::min(512, static_cast<int>(std::lround(item.fontSize * p.a)));
    if (size < 1) return;
    // The size digits and four raw colour bytes end the key, so it stays unambiguous even if the
    // text contains '#'.
    key_.assign(item.text);
    key_ += '#';
    key_ += std::to_string(size);
    const SDL_Color c = ToSdl(item.color);
    for (Uint8 channel : {c.r, c.g, c.b, c.a}) key_ += static_cast<char>(channel);
    auto found = labels_.find(key_);
    if (found == labels_.end()) found = labels_.emplace(key_, MakeLabel(item.text, size, c)).first;
    SDL_Texture* texture = found->second;
    if (!texture) return;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    const Affine2D m = p * item.transform;
    const Vector3 centre = m.Apply({0, 0, 0});
    const SDL_Rect to{static_cast<int>(std::lround(centre.x - 0.5f * static_cast<float>(w))),
                      static_cast<int>(std::lround(centre.y - 0.5f * static_cast<float>(h))), w, h};
    SDL_RenderCopy(renderer_, texture, nullptr, &to);
    ++copies_;
  }

  // The label's colour with its mask as alpha.
  SDL_Texture* MakeLabel(std::string_view text, int size, SDL_Color c) {
    const TextMask mask = text_.Get(text, size);
    if (!mask.coverage || mask.width <= 0 || mask.height <= 0) return nullptr;
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, mask.width, mask.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!pixels) return nullptr;
    for (int y = 0; y < mask.height; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch);
      for (int x = 0; x < mask.width; ++x)
        row[x] = (static_cast<Uint32>(mask.coverage[y * mask.width + x] * c.a / 255) << 24) |
                 (static_cast<Uint32>(c.r) << 16) | (static_cast<Uint32>(c.g) << 8) | c.b;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, pixels);
    SDL_FreeSurface(pixels);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
  }

  int width_, height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  TextCache text_;
  std::unordered_map<std::string, SDL_Texture*> labels_;
  std::string key_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  struct SpriteKey {
    const Sprite* sprite;
    int w, h;
    Uint32 colour;
    bool operator==(const SpriteKey&) const = default;
  };
  // Equal hashes are harmless, as the map then compares all four fields.
  struct SpriteKeyHash {
    size_t operator()(const SpriteKey& k) const {
      return std::hash<const void*>()(k.sprite) ^ (static_cast<size_t>(k.w) * 73856093u) ^ (static_cast<size_t>(k.h) * 19349663u) ^
             (static_cast<size_t>(k.colour) * 83492791u);
    }
  };
  std::unordered_map<SpriteKey, SDL_Texture*, SpriteKeyHash> sprites_;
  size_t copies_ = 0;
};
