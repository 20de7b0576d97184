#pragma once
// SocialLoginService: the social network's SDK as the game uses it —
// initialisation, the app-activation signal and a login with read
// permissions. Callbacks run on the main thread, in a later frame.
//
// Backends: DesktopSocialLogin (a login dialog in the window that grants a
// local access token or cancels; initialise and activate-app are logged)
// and ScriptedSocialLogin (tests answer). Found with
// World::Current().GetSystem<SocialLoginService>().

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/frame_system.h"

class SocialLoginService : public FrameSystem {
 public:
  /// The login's access token; none when cancelled or failed.
  using LoginDone = std::function<void(const std::optional<std::string>& accessToken)>;

  virtual bool IsInitialized() const = 0;
  virtual void Init(std::function<void()> done) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginDone done) = 0;
};
