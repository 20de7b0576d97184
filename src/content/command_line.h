#pragma once
// The executable's options, parsed from argv:
//   --headless            no window: manual clock (1/60 s a frame), nothing
//                         drawn but the screenshot, summary printed at the end
//   --autoplay            a bot plays (through the same input as a player);
//                         headless without --data-dir, a fresh game in memory
//   --frames N            stop after N frames
//   --seconds N           stop after N seconds of game time
//   --seed N              random seed (default 1)
//   --size WxH            the window's size, or the headless screen's
//   --screenshot FILE     save a PNG of the last frame
//   --data-dir DIR        where the preference store lives
//   --set KEY=VALUE       override a setting (repeatable)
//   --scene NAME          start another scene ("demo": the platform demo)
//   --bot novice|expert   which bot plays with --autoplay (default expert)
//   --timeline FILE       write one CSV row of the summary's counts per
//                         minute of play, and a last row at the end
//   --content DIR         read the content files from DIR, not assets/
//   --frame-stats         after the summary, frame times and allocations
//                         per frame over the frames after the first wave
//   --render-threads N    threads that draw a frame (1: the main thread alone)
//   --help                print the options and exit
// Numbers must be finite and within the limits below, so that no typo runs
// the game for ever.

#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  /// The longest run that --seconds accepts (about eleven days).
  static constexpr double kMaxSeconds = 1e6;
  /// The most frames that --frames accepts (kMaxSeconds at 60 frames a second).
  static constexpr long long kMaxFrames = 60'000'000;

  /// --size limits: the smallest size the interface stays readable at, and
  /// the largest side.
  static constexpr int kMaxSize = 7680;
  static constexpr int kMinWidth = 270;
  static constexpr int kMinHeight = 480;

  bool help = false;
  int width = 540;
  int height = 960;
  bool headless = false;
  bool autoplay = false;
  std::optional<long long> frames;
  std::optional<double> seconds;
  unsigned seed = 1;
  std::string screenshot;
  std::string dataDir;
  std::vector<std::string> settings;
  std::string scene;
  bool frameStats = false;
  /// The autoplay bot: "expert" (aims at the lowest block every frame) or
  /// "novice" (plays like a first-time player with a mouse).
  std::string bot = "expert";
  std::string timeline;
  /// Where the content files are read from; empty for the build's assets.
  std::string contentDir;
  /// Threads that draw a frame, the main one included; 0 picks from the cores.
  int renderThreads = 0;
  /// The most threads --render-threads accepts.
  static constexpr int kMaxRenderThreads = 16;

  /// Parses the arguments; on a bad one returns nullopt and sets `error` to
  /// a message naming it.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  /// The usage line printed with an error.
  static const char* Usage();
  /// What --help prints: the usage line and every option.
  static const char* Help();
};
