// cannonfall in the browser. The page turns its address into the same
// options the desktop executable takes (?autoplay&seconds=60&seed=1 is
// --headless --autoplay --seconds 60 --seed 1) and keeps the save in
// --data-dir, which it mounts on the browser's storage. The run lives on
// the page's animation frames: main sets it up and returns.

#include <cstdio>
#include <string>
#include <vector>

#include "content/command_line.h"
#include "content/game_app.h"
#include "platform/web/animation_frame_loop.h"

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
    return 2;
  }
  // Lives as long as the page.
  static GameApp* app = new GameApp(*line);
  app->SetHostPacesFrames(true);
  if (std::optional<int> failure = app->Start()) return *failure;
  AnimationFrameLoop::Start([] { return app->Frame(); }, [] { return app->Finish(); },
                            app->headless() ? kHeadlessBudgetMs : 0);
  return 0;
}
