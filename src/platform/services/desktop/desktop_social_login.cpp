/*
 * Turns a login request into a two-button dialog and reports the outcome through the caller's
 * callback. That is a token for "Log in", and nullopt for "Cancel", a dismissal or a world without
 * dialogs. Init sets its flag at once but leaves its callback to the main thread queue.
 */
#include "platform/services/desktop/desktop_social_login.h"

#include <memory>
#include <random>

#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/services/native_dialogs.h"

namespace {

std::string LocalAccessToken() {
  std::random_device device;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string token = "local-";
  // 32 hexadecimal digits of 4 bits each give 128 random bits after the prefix.
  for (int i = 0; i < 32; ++i) token.push_back("0123456789abcdef"[digit(device)]);
  return token;
}

}  // namespace

void DesktopSocialLogin::Init(std::function<void()> done) {
  Log::Info("Social login: initialise");
  initialized_ = true;
  World::Current().mainThreadQueue()->Post([done = std::move(done)] {
    if (done) done();
  });
}

void DesktopSocialLogin::ActivateApp() { Log::Info("Social login: activate app"); }

void DesktopSocialLogin::LogInWithReadPermissions(const std::vector<std::string>&, LoginDone done) {
  NativeDialogs* dialogs = World::Current().GetSystem<NativeDialogs>();
  if (!dialogs) {
    done(std::nullopt);
    return;
  }
  // Three closures need the one completion, so they share ownership of it instead of each holding
  // a copy.
  auto answer = std::make_shared<LoginDone>(std::move(done));
  NativeDialog dialog{"Log in", "Log in to share your progress with friends?", {}, nullptr, "Log in"};
  dialog.buttons.push_back({"Cancel", [answer] { (*answer)(std::nullopt); }});
  dialog.buttons.push_back({"Log in", [answer] {
                              Log::Info("Social login: logged in");
                              (*answer)(LocalAccessToken());
                            }});
  dialog.onDismiss = [answer] { (*answer)(std::nullopt); };
  dialogs->Show(std::move(dialog));
}
