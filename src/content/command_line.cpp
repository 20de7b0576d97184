/*
 * Turns the argument list into a CommandLine, or into an error text and no result. Parse walks the
 * list once, and options that take a value pull the next argument through a local helper. Numbers
 * go through ParseNumber and sizes through ParseSize, which accept a text only as a whole; the
 * range checks follow. The first bad argument ends the parse, so a caller gets either a fully
 * checked set of options or none.
 */
#include "content/command_line.h"

#include <charconv>
#include <cmath>

namespace {

// Reads the whole of `text` as one number, without regard to the locale. Leading spaces, a plus
// sign, an empty text or a value too large for T all fail.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, out);
  // Without the end check "12abc" would pass as 12, and "1.5" as the whole number 1.
  return result.ec == std::errc() && result.ptr == end;
}

/// "WxH": whole numbers from the smallest size the interface stays readable
/// at up to a large screen.
bool ParseSize(const std::string& text, int& width, int& height) {
  // Splits at the first x: "540x960" gives 540 and 960. In "540x960x2" the second part is "960x2",
  // which ParseNumber refuses, and "540x" leaves an empty part that fails too.
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
  if (w < CommandLine::kMinWidth || h < CommandLine::kMinHeight) return false;
  if (w > CommandLine::kMaxSize || h > CommandLine::kMaxSize) return false;
  // The outputs are written only after both numbers have passed, so a refused size leaves the
  // caller's values as they were.
  width = w;
  height = h;
  return true;
}

}  // namespace

// Help repeats these usage lines word for word, so a new option has to be added to both texts as
// well as to Parse.
const char* CommandLine::Usage() {
  return "usage: cannonfall [--headless] [--autoplay] [--frames N] [--seconds N] [--seed N] [--size WxH]\n"
         "                  [--screenshot FILE] [--data-dir DIR] [--set KEY=VALUE]... [--scene NAME]\n"
         "                  [--frame-stats] [--render-threads N] [--bot novice|expert] [--timeline FILE]\n"
         "                  [--content DIR] [--help]\n";
}

const char* CommandLine::Help() {
  return "usage: cannonfall [--headless] [--autoplay] [--frames N] [--seconds N] [--seed N] [--size WxH]\n"
         "                  [--screenshot FILE] [--data-dir DIR] [--set KEY=VALUE]... [--scene NAME]\n"
         "                  [--frame-stats] [--render-threads N] [--bot novice|expert] [--timeline FILE]\n"
         "                  [--content DIR] [--help]\n"
         "\n"
         "  --headless          no window: a manual clock of 1/60 s a frame, a summary at the end\n"
         "  --autoplay          a bot plays; headless without --data-dir, a fresh game in memory\n"
         "  --frames N          stop after N frames (0 to 60000000)\n"
         "  --seconds N         stop after N seconds of play (0 to 1000000)\n"
         "  --seed N            the random seed (default 1)\n"
         "  --size WxH          the window's size, or the headless screen's (default 540x960,\n"
         "                      270x480 to 7680x7680; the game keeps its 9:16 picture inside)\n"
         "  --screenshot FILE   save the last frame as a PNG\n"
         "  --data-dir DIR      where the saved game and the log live\n"
         "                      (default ~/.local/share/cannonfall)\n"
         "  --set KEY=VALUE     override a setting of assets/settings.json\n"
         "  --scene NAME        start another scene (demo: the platform demo)\n"
         "  --frame-stats       after the summary, frame times and allocations per frame\n"
         "                      over the frames after the first wave\n"
         "  --render-threads N  threads that draw a frame, 1 to 16 (default: picked from the\n"
         "                      machine's cores)\n"
         "  --bot novice|expert the bot of --autoplay: expert (the default) aims at the lowest\n"
         "                      block every frame; novice plays like a first-time player\n"
         "  --timeline FILE     write the summary's counts as CSV, a row per minute of play\n"
         "                      and a last row at the end\n"
         "  --content DIR       read the content files (blocks, quests, bosses, ...) from DIR\n"
         "                      instead of assets/\n"
         "  --help              print this text and exit\n";
}

// `args` must not hold the program's name, since the first entry is already read as an option.
// When an option is repeated the last value wins, except for --set, which collects them. `error`
// is written only on failure.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the argument after the option and moves `i` onto it, so the loop's own step then
    // passes over both: for "--seed 7" at 0 and 1, the next option read is at 2. The value is
    // taken whatever it looks like, even with leading dashes.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    // Parsing goes on after --help, so a bad argument further along still gives an error.
    if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg == "--headless") {
      line.headless = true;
    } else if (arg == "--frame-stats") {
      line.frameStats = true;
    } else if (arg == "--autoplay") {
      line.autoplay = true;
    } else if (arg == "--frames") {
      long long frames = 0;
      if (!value(text)) return std::nullopt;
      // A minus sign parses in a signed number, so the lower bound needs its own check.
      if (!ParseNumber(text, frames) || frames < 0 || frames > kMaxFrames) {
        error = "--frames needs a whole number of frames from 0 to " + std::to_string(kMaxFrames) + ", not '" +
                text + "'";
        return std::nullopt;
      }
      line.frames = frames;
    } else if (arg == "--seconds") {
      double seconds = 0;
      if (!value(text)) return std::nullopt;
      // from_chars reads "inf" and "nan" too; neither ends a run.
      if (!ParseNumber(text, seconds) || !std::isfinite(seconds) || seconds < 0 || seconds > kMaxSeconds) {
        // The limit is spelled out in this text, so it has to change together with kMaxSeconds.
        error = "--seconds needs a number of seconds from 0 to 1000000, not '" + text + "'";
        return std::nullopt;
      }
      line.seconds = seconds;
    } else if (arg == "--seed") {
      if (!value(text)) return std::nullopt;
      // Parsed straight into the result; that is harmless on failure, because `line` is then
      // dropped.
      if (!ParseNumber(text, line.seed)) {
        error = "--seed needs a whole number, not '" + text + "'";
        return std::nullopt;
      }
    } else if (arg == "--size") {
      if (!value(text)) return std::nullopt;
      if (!ParseSize(text, line.width, line.height)) {
        error = "--size needs WIDTHxHEIGHT in pixels, from " + std::to_string(kMinWidth) + "x" +
                std::to_string(kMinHeight) + " to " + std::to_string(kMaxSize) + "x" + std::to_string(kMaxSize) +
                ", not '" + text + "'";
        return std::nullopt;
      }
    } else if (arg == "--screenshot") {
      if (!value(line.screenshot)) return std::nullopt;
      if (line.screenshot.empty()) {
        error = "--screenshot needs a file name, not ''";
        return std::nullopt;
      }
    } else if (arg == "--data-dir") {
      if (!value(line.dataDir)) return std::nullopt;
      // An empty directory would silently mean the player's real save.
      if (line.dataDir.empty()) {
        error = "--data-dir needs a directory, not ''";
        return std::nullopt;
      }
    } else if (arg == "--bot") {
      if (!value(line.bot)) return std::nullopt;
      // Compared exactly, so "Expert" is refused.
      if (line.bot != "novice" && line.bot != "expert") {
        error = "--bot needs novice or expert, not '" + line.bot + "'";
        return std::nullopt;
      }
    } else if (arg == "--timeline") {
      if (!value(line.timeline)) return std::nullopt;
      if (line.timeline.empty()) {
        error = "--timeline needs a file name, not ''";
        return std::nullopt;
      }
    } else if (arg == "--content") {
      if (!value(line.contentDir)) return std::nullopt;
      // An empty folder name would silently mean the working directory.
      if (line.contentDir.empty()) {
        error = "--content needs a folder, not ''";
        return std::nullopt;
      }
    } else if (arg == "--render-threads") {
      if (!value(text)) return std::nullopt;
      // The range is looked at only when the parse succeeded.
      if (!ParseNumber(text, line.renderThreads) || line.renderThreads < 1 ||
          line.renderThreads > kMaxRenderThreads) {
        error = "--render-threads needs a whole number of threads from 1 to " + std::to_string(kMaxRenderThreads) +
                ", not '" + text + "'";
        return std::nullopt;
      }
    } else if (arg == "--scene") {
      // The name is passed on unchecked, even when it is empty.
      if (!value(line.scene)) return std::nullopt;
    } else if (arg == "--set") {
      if (!value(text)) return std::nullopt;
      // Needs at least one character before the first '='. "KEY=" passes with an empty value, and
      // "A=B=C" passes whole. An empty text already fails the search, so front() is never called
      // on it.
      if (text.find('=') == std::string::npos || text.front() == '=') {
        error = "--set needs KEY=VALUE, not '" + text + "'";
        return std::nullopt;
      }
      // Kept in the order given and still unsplit.
      line.settings.push_back(text);
    } else {
      error = "unknown option '" + arg + "'";
      return std::nullopt;
    }
  }
  return line;
}
