#include "platform/platform_systems.h"

#include <memory>

#include "platform/audio/audio_system.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"
#include "platform/input/input_system.h"
#include "platform/net/platform_http_client.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/render/null_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_window_backend.h"
#include "platform/render/software_rasterizer.h"
#include "platform/services/reachability.h"
#include "platform/services/simulated_ads/simulated_ad_network.h"
#include "platform/ui/canvas_system.h"

namespace {

std::unique_ptr<RenderBackend> RenderBackendFor(const PlatformSystems::Options& options) {
  switch (options.display) {
    case PlatformSystems::Display::Window:
      return RenderBackend::Create("window", options.width, options.height);
    case PlatformSystems::Display::Offscreen:
      return RenderBackend::Create("software", options.width, options.height);
    case PlatformSystems::Display::DrawList:
      return RenderBackend::Create("null", options.width, options.height);
    case PlatformSystems::Display::Headless:
      break;
  }
  // Nothing looks at the frame's draw list, so none is built.
  return std::make_unique<NullRenderBackend>(540, 960, false);
}

// The window's events go to input; a desktop window leaving the foreground
// is what a phone app going to the background is: the game hears focus and
// pause, in that order.
void ConnectWindow(World& world, PlatformSystems& systems) {
  auto* window = dynamic_cast<SdlWindowBackend*>(&systems.render->backend());
  if (!window) return;
  InputSystem* input = systems.input;
  window->SetEventHandler([input](const SDL_Event& event) { input->HandleSdlEvent(event); });
  World* w = &world;
  window->SetForegroundHandler([w](bool foreground) {
    w->SendApplicationFocus(foreground);
    w->SendApplicationPause(!foreground);
  });
}

}  // namespace

PlatformSystems PlatformSystems::AddTo(World& world, const Options& options) {
  PlatformSystems systems;
  systems.physics = &world.AddSystem<PhysicsWorld2D>();
  systems.input = &world.AddSystem<InputSystem>();
  systems.canvases = &world.AddSystem<CanvasSystem>();
  systems.render = &world.AddSystem<RenderSystem>(RenderBackendFor(options));
  if (options.display != Display::Headless) systems.render->AddScreenPass(systems.canvases);
  const bool sound = options.display == Display::Window;
  systems.audio = &world.AddSystem<AudioSystem>(AudioSystem::CreateBackend(sound ? "sdl" : "null"));
  if (options.network)
    systems.http = &world.AddSystem<PlatformHttpClient>(HttpOptions::FromSettings(Settings::Current()));
  systems.ads = &world.AddSystem<SimulatedAdNetwork>();
  // Loads fail while the machine is offline, as the world's reachability
  // (added with the services) tells; a world without one counts as online.
  systems.ads->SetOnlineCheck([] {
    const Reachability* reachability = World::Current().GetSystem<Reachability>();
    return !reachability || reachability->internetReachability() != NetworkReachability::NotReachable;
  });
  ConnectWindow(world, systems);
  return systems;
}

void PlatformSystems::SetRenderThreads(int threads) { SoftwareRasterizer::SetDefaultThreadCount(threads); }

bool PlatformSystems::HasWindow() const { return render->backend().name() == "window"; }

void PlatformSystems::DrawOffscreen(int width, int height) const {
  render->SetBackend(RenderBackend::Create("software", width, height));
  render->AddScreenPass(canvases);  // once: a second add changes nothing
}
