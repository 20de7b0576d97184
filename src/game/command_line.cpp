/*
 * Turns the program's arguments into a CommandLine in one left-to-right pass. Parse matches each
 * argument against the known options, and an option that takes a value consumes the following
 * argument as well. The first problem ends the pass: the reason goes into `error` and no
 * CommandLine is returned, so a caller never sees a half-filled one.
 */
#include "game/command_line.h"

#include <charconv>

namespace {

// Succeeds only when the number spans the whole text: "12" passes, while "12x" stops at the x and
// fails, as do an empty text and a value too large for T.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, out);
  return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

const char* CommandLine::Usage() {
  return "usage: cannonfall [--headless] [--autoplay] [--frames N] [--seconds N] [--seed N]\n"
         "                  [--screenshot FILE] [--data-dir DIR] [--set KEY=VALUE]... [--scene NAME]\n"
         "                  [--frame-stats]\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      // Advancing the loop's own index keeps the value from being read as an option on the next
      // round.
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      line.headless = true;
    } else if (arg == "--frame-stats") {
      line.frameStats = true;
    } else if (arg == "--autoplay") {
      line.autoplay = true;
    } else if (arg == "--frames") {
      long long frames = 0;
      if (!value(text)) return std::nullopt;
      if (!ParseNumber(text, frames) || frames < 0) {
        error = "--frames needs a whole number of frames, not '" + text + "'";
        return std::nullopt;
      }
      line.frames = frames;
    } else if (arg == "--seconds") {
      double seconds = 0;
      if (!value(text)) return std::nullopt;
      // "nan" parses as a double and compares false with everything, so the negated test rejects
      // it where `seconds < 0` would not.
      if (!ParseNumber(text, seconds) || !(seconds >= 0)) {
        error = "--seconds needs a number of seconds, not '" + text + "'";
        return std::nullopt;
      }
      line.seconds = seconds;
    } else if (arg == "--seed") {
      if (!value(text)) return std::nullopt;
      if (!ParseNumber(text, line.seed)) {
        error = "--seed needs a whole number, not '" + text + "'";
        return std::nullopt;
      }
    } else if (arg == "--screenshot") {
      if (!value(line.screenshot)) return std::nullopt;
    } else if (arg == "--data-dir") {
      if (!value(line.dataDir)) return std::nullopt;
    } else if (arg == "--scene") {
      if (!value(line.scene)) return std::nullopt;
    } else if (arg == "--set") {
      if (!value(text)) return std::nullopt;
      // An empty text has no '=', so the first test already rejects it and front() is never called
      // on an empty string. "KEY=" passes with an empty value; "=5" does not.
      if (text.find('=') == std::string::npos || text.front() == '=') {
        error = "--set needs KEY=VALUE, not '" + text + "'";
        return std::nullopt;
      }
      line.settings.push_back(text);
    } else {
      error = "unknown option '" + arg + "'";
      return std::nullopt;
    }
  }
  return line;
}
