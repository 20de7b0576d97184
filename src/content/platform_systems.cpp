#include "content/platform_systems.h"

#include "platform/audio/audio_system.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"
#include "platform/input/input_system.h"
#include "platform/net/platform_http_client.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_window_backend.h"
#include "platform/services/reachability.h"
#include "platform/services/simulated_ads/simulated_ad_network.h"
#include "platform/ui/canvas_system.h"

PlatformSystems PlatformSystems::AddTo(World& world, const std::string& renderBackend,
                                       const std::string& audioBackend, const std::string& networkBackend,
                                       int width, int height) {
  PlatformSystems systems;
  systems.physics = &world.AddSystem<PhysicsWorld2D>();
  systems.input = &world.AddSystem<InputSystem>();
  systems.canvases = &world.AddSystem<CanvasSystem>();
  systems.render = &world.AddSystem<RenderSystem>(RenderBackend::Create(renderBackend, width, height));
  systems.render->AddScreenPass(systems.canvases);
  systems.audio = &world.AddSystem<AudioSystem>(AudioSystem::CreateBackend(audioBackend));
  if (networkBackend == "curl")
    systems.http = &world.AddSystem<PlatformHttpClient>(HttpOptions::FromSettings(Settings::Current()));
  systems.ads = &world.AddSystem<SimulatedAdNetwork>();
  // Loads fail while the machine is offline, as the world's reachability
  // (added with the services) tells; a world without one counts as online.
  systems.ads->SetOnlineCheck([] {
    const Reachability* reachability = World::Current().GetSystem<Reachability>();
    return !reachability || reachability->internetReachability() != NetworkReachability::NotReachable;
  });
  if (auto* window = dynamic_cast<SdlWindowBackend*>(&systems.render->backend())) {
    InputSystem* input = systems.input;
    window->SetEventHandler([input](const SDL_Event& event) { input->HandleSdlEvent(event); });
    // A desktop window leaving the foreground is what a phone app going to
    // the background is: the game hears focus and pause, in that order.
    World* w = &world;
    window->SetForegroundHandler([w](bool foreground) {
      w->SendApplicationFocus(foreground);
      w->SendApplicationPause(!foreground);
    });
  }
  return systems;
}
