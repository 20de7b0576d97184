#pragma once
// A platform system that takes part in the frame loop (physics, input,
// rendering, audio). The World owns its systems and calls them at the
// stages named here; the engine core knows nothing else about them.

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  /// Start of a frame, after time has advanced.
  virtual void BeginFrame() {}
  /// One physics step, after FixedUpdate; deliver contact callbacks here.
  virtual void FixedStep(float /*dt*/) {}
  /// After the fixed steps: pointer state and pointer callbacks.
  virtual void ProcessInput() {}
  /// After LateUpdate: draw the frame.
  virtual void Render() {}
  /// After deferred destruction, the last thing in a frame.
  virtual void EndFrame() {}
};
