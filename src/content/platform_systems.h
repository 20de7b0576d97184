#pragma once
// PlatformSystems: adds the engine's platform systems to a World in the
// order the frame needs them, and connects the window's events to input.
//
// Order: physics (fixed steps), input (pointer, UI raycast, collider taps),
// canvases (layout), rendering (world renderers, then the canvases as a
// screen pass), audio, then HTTP (its completions run in its BeginFrame),
// then the simulated ad network (its answers and its ads on screen; the
// scene gives it its behaviours). Rendering's BeginFrame pumps the window's
// events into the input queue before the input stage of the same frame; the
// window leaving or regaining the foreground reaches the components as
// OnApplicationFocus and OnApplicationPause.

#include <string>

class World;
class PhysicsWorld2D;
class InputSystem;
class CanvasSystem;
class RenderSystem;
class AudioSystem;
class HttpClient;
class SimulatedAdNetwork;

struct PlatformSystems {
  PhysicsWorld2D* physics = nullptr;
  InputSystem* input = nullptr;
  CanvasSystem* canvases = nullptr;
  RenderSystem* render = nullptr;
  AudioSystem* audio = nullptr;
  HttpClient* http = nullptr;  ///< none: offline
  /// The desktop's ad mediation service: the simulated ad network.
  SimulatedAdNetwork* ads = nullptr;

  /// Adds every system. `renderBackend` is "window", "software" or "null";
  /// `audioBackend` is "sdl" or "null"; `networkBackend` is "curl" (the
  /// game, window and headless, with the http* settings; in the browser
  /// build the browser's fetch takes its place) or "none" (tests,
  /// which add a ScriptedHttpClient when they need one). A window that cannot
  /// open falls back to the offscreen renderer, a missing sound device to
  /// silence.
  static PlatformSystems AddTo(World& world, const std::string& renderBackend,
                               const std::string& audioBackend, const std::string& networkBackend = "none",
                               int width = 540, int height = 960);
};
