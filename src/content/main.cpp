// cannonfall: the game's executable. See command_line.h for the options.

#include <cstdio>
#include <string>
#include <vector>

#include "content/command_line.h"
#include "content/game_app.h"
// The frame statistics count the executable's heap allocations.
#include "platform/engine/counting_operator_new.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<CommandLine> line = CommandLine::Parse(args, error);
  if (!line) {
    std::fprintf(stderr, "cannonfall: %s\n%s", error.c_str(), CommandLine::Usage());
    return 2;
  }
  if (line->help) {
    std::fputs(CommandLine::Help(), stdout);
    return 0;
  }
  return GameApp(*line).Run();
}
