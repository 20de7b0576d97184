/*
 * Maps each World pointer to its own registry, which For finds by linear search or creates. The
 * Add and Remove overloads tolerate repeats: a second Add keeps the item's first position, and
 * removing an absent item does nothing.
 */
#include "platform/render/renderer_registry.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/engine/world.h"

namespace {
// One entry per world that ever had a renderer; worlds are few (one at a
// time in practice), so a flat list beats a map.
std::vector<std::pair<const World*, std::unique_ptr<RendererRegistry>>>& Registries() {
  static std::vector<std::pair<const World*, std::unique_ptr<RendererRegistry>>> registries;
  return registries;
}

template <class T>
void EraseKeepingOrder(std::vector<T*>& list, T* item) {
  // Erasing shifts the later items down one place instead of swapping in the last, which would
  // change the drawing order of equal sorting orders.
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}
}  // namespace

RendererRegistry& RendererRegistry::Current() { return For(&World::Current()); }

RendererRegistry& RendererRegistry::For(const World* world) {
  auto& registries = Registries();
  for (auto& [owner, registry] : registries)
    if (owner == world) return *registry;
  // Each registry sits behind a unique_ptr, so references already returned by For stay valid when
  // this vector grows and moves its entries.
  registries.emplace_back(world, std::make_unique<RendererRegistry>());
  return *registries.back().second;
}

void RendererRegistry::Add(Renderer* renderer) {
  if (std::find(renderers_.begin(), renderers_.end(), renderer) == renderers_.end())
    renderers_.push_back(renderer);
}

void RendererRegistry::Remove(Renderer* renderer) { EraseKeepingOrder(renderers_, renderer); }

void RendererRegistry::Add(Camera* camera) {
  if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) cameras_.push_back(camera);
}

void RendererRegistry::Remove(Camera* camera) { EraseKeepingOrder(cameras_, camera); }
