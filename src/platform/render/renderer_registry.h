#pragma once
// RendererRegistry: the lists of enabled renderers and cameras of each
// World, kept by the components themselves (OnEnable/OnDisable), so the
// RenderSystem and Camera::main() never scan the component list. Order is
// the order of enabling; removal keeps it. Main thread only.

#include <vector>

class Renderer;
class Camera;
class World;

class RendererRegistry {
 public:
  /// The registry of the current world.
  static RendererRegistry& Current();
  /// The registry of `world` (created on first use; a world's lists empty
  /// themselves as its objects are destroyed at shutdown).
  static RendererRegistry& For(const World* world);

  void Add(Renderer* renderer);
  void Remove(Renderer* renderer);
  void Add(Camera* camera);
  void Remove(Camera* camera);

  const std::vector<Renderer*>& renderers() const { return renderers_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }

 private:
  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
};
