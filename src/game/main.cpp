// cannonfall: the game's executable.
//
//   cannonfall --headless --frames N   runs N frames on the manual clock and
//                                      prints the frame count and game time.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/engine/time.h"
#include "platform/engine/world.h"

int main(int argc, char** argv) {
  bool headless = false;
  int frames = 600;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) {
      headless = true;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "cannonfall: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  (void)headless;
  World world;
  world.RunFrames(frames);
  std::printf("frames: %d\ngame time: %.3f s\n", Time::frameCount(), Time::time());
  return 0;
}
