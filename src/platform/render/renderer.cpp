#include "platform/render/renderer.h"

#include "platform/engine/world.h"
#include "platform/render/renderer_registry.h"

// The copy is not on any list yet: it joins when the engine enables it.
Renderer::Renderer(const Renderer& other) : Component(other), sortingOrder(other.sortingOrder) {}

Renderer::~Renderer() {
  // Normally OnDisable has taken it off already; this covers a component
  // freed without its disable hook.
  if (listedIn_) RendererRegistry::For(listedIn_).Remove(this);
}

void Renderer::OnEnable() {
  if (listedIn_) return;
  listedIn_ = &World::Current();
  RendererRegistry::For(listedIn_).Add(this);
}

void Renderer::OnDisable() {
  if (!listedIn_) return;
  RendererRegistry::For(listedIn_).Remove(this);
  listedIn_ = nullptr;
}
