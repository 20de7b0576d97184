/*
 * Builds each frame's list afresh and gives it to the backend with a view copied from the main
 * camera. Both stay in members after the draw, so drawList() and view() describe that frame until
 * the next Render. The constructor and SetBackend replace an empty pointer with a
 * NullRenderBackend, so backend_ is used without null checks.
 */
#include "platform/render/render_system.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/null_render_backend.h"
#include "platform/render/renderer.h"
#include "platform/render/renderer_registry.h"
#include "platform/render/screen_pass.h"

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullRenderBackend>()) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::BeginFrame() { backend_->BeginFrame(); }

void RenderSystem::Render() {
  list_.Clear();
  if (backend_->needsDrawList()) {
    for (Renderer* renderer : RendererRegistry::Current().renderers())
      if (renderer->isActiveAndEnabled()) renderer->Submit(list_);
    for (ScreenPass* pass : passes_) pass->Submit(list_);
    list_.Sort();
  }

  // Reset first, so that without a main camera the frame uses the defaults, a half height of 5 on
  // black, and not the previous camera's view.
  view_ = RenderView{};
  if (Camera* camera = Camera::main()) {
    view_.cameraPosition = camera->transform()->position().xy();
    view_.orthographicSize = camera->orthographicSize;
    view_.backgroundColor = camera->backgroundColor;
  }
  backend_->Draw(list_, view_);
}

void RenderSystem::AddScreenPass(ScreenPass* pass) {
  if (pass && std::find(passes_.begin(), passes_.end(), pass) == passes_.end()) passes_.push_back(pass);
}

void RenderSystem::RemoveScreenPass(ScreenPass* pass) {
  auto it = std::find(passes_.begin(), passes_.end(), pass);
  if (it != passes_.end()) passes_.erase(it);
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  // The old backend is destroyed here, so references obtained from backend() end with it.
  backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}
