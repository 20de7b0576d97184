// cannonfall in the browser. The page turns its address into the same
// options the desktop executable takes (?autoplay&seconds=60&seed=1 is
// --headless --autoplay --seconds 60 --seed 1) and keeps the save in
// --data-dir, which it mounts on the browser's storage. The run lives on
// the page's animation frames: main sets it up and returns. Whatever keeps
// it from starting is also said on the page.

#include <cstdio>
#include <string>
#include <vector>

#include "content/command_line.h"
#include "content/game_app.h"
#include "platform/net/url.h"
#include "platform/web/animation_frame_loop.h"
#include "platform/web/browser_page.h"

namespace {
// A headless run takes this much of each animation frame, in milliseconds.
constexpr double kHeadlessBudgetMs = 12;
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<CommandLine> line = CommandLine::Parse(args, error);
  if (!line) {
    std::fprintf(stderr, "cannonfall: %s\n%s", error.c_str(), CommandLine::Usage());
    BrowserPage::ReportStartFailure("cannonfall: " + error);
    return 2;
  }
  // The page's statistics come from the server that served it, whatever
  // name the player opened it by.
  TrustPageOrigin(BrowserPage::Origin());
  // Lives as long as the page.
  static GameApp* app = new GameApp(*line);
  app->SetHostPacesFrames(true);
  if (std::optional<int> failure = app->Start()) {
    BrowserPage::ReportStartFailure("");  // the page shows what the run printed
    return *failure;
  }
  AnimationFrameLoop::Start([] { return app->Frame(); }, [] { return app->Finish(); },
                            app->headless() ? kHeadlessBudgetMs : 0);
  return 0;
}
