#pragma once
// PlatformSystems: the platform's systems of a World, with the backends
// picked for what the caller asks: a window, or headless. The layers above
// name no backend and see no SDL type; the window's events reach input here.
//
// Order: physics (fixed steps), input (pointer, UI raycast, collider taps),
// canvases (layout), rendering (world renderers, then the canvases as a
// screen pass), audio, then HTTP (its completions run in its BeginFrame),
// then the simulated ad network (its answers and its ads on screen; the
// scene gives it its behaviours). Rendering's BeginFrame pumps the window's
// events into the input queue before the input stage of the same frame; the
// window leaving or regaining the foreground reaches the components as
// OnApplicationFocus and OnApplicationPause.

class World;
class PhysicsWorld2D;
class InputSystem;
class CanvasSystem;
class RenderSystem;
class AudioSystem;
class HttpClient;
class SimulatedAdNetwork;

struct PlatformSystems {
  /// Where the frames go.
  enum class Display {
    /// A window of the options' size (the page's canvas in the browser
    /// build) with sound; frames drawn offscreen when no window opens.
    Window,
    /// No window, no sound, nothing drawn: frames run as fast as the
    /// machine allows (a screenshot draws only the last, see DrawOffscreen).
    Headless,
    /// No window: every frame drawn to pixels in memory (tests that read pixels).
    Offscreen,
    /// No window: every frame's draw list built, no pixels (tests of what is drawn).
    DrawList,
  };
  struct Options {
    Display display = Display::Headless;
    /// Window and Offscreen, in pixels; the others draw at 540 x 960.
    int width = 540;
    int height = 960;
    /// HTTP through the machine's network, with the http* settings (the
    /// browser's fetch in the browser build). Off: no HTTP client; tests
    /// add a scripted one when they need one.
    bool network = false;
  };

  PhysicsWorld2D* physics = nullptr;
  InputSystem* input = nullptr;
  CanvasSystem* canvases = nullptr;
  RenderSystem* render = nullptr;
  AudioSystem* audio = nullptr;
  HttpClient* http = nullptr;  ///< none: offline
  /// The desktop's ad mediation service: the simulated ad network.
  SimulatedAdNetwork* ads = nullptr;

  /// Adds every system to `world`.
  static PlatformSystems AddTo(World& world, const Options& options);
  /// Threads that draw a frame, the main one included, for the displays
  /// added from now on; 0 goes back to the machine's pick. Main thread,
  /// before AddTo.
  static void SetRenderThreads(int threads);

  /// Whether the frames go to a window (false when one was asked for but
  /// could not open).
  bool HasWindow() const;
  /// From the next frame on, frames (interface included) are drawn to
  /// pixels offscreen at `width` x `height`.
  void DrawOffscreen(int width, int height) const;
};
