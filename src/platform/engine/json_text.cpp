#include "platform/engine/json_text.h"

#include <vector>

namespace {

// Where the parser is: one frame per open object or list, with the key last
// read or the index of the next item.
struct PathFrame {
  bool list = false;
  size_t index = 0;
  std::string key;
};

std::string PathOf(const std::vector<PathFrame>& frames) {
  std::string path;
  for (const PathFrame& frame : frames) {
    if (frame.list) {
      path.append("[").append(std::to_string(frame.index)).append("]");
    } else {
      if (!path.empty()) path += ".";
      path += frame.key;
    }
  }
  return path;
}

}  // namespace

nlohmann::json JsonText::Parse(std::string_view text, bool allowComments) {
  using json = nlohmann::json;
  std::vector<PathFrame> frames;
  // The callback sees every key and value before the next token is read, so
  // at an overflowing number the frames name its field.
  json::parser_callback_t track = [&frames](int, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
        frames.push_back({});
        break;
      case json::parse_event_t::array_start:
        frames.push_back({true, 0, {}});
        break;
      case json::parse_event_t::key:
        if (!frames.empty()) frames.back().key = parsed.get<std::string>();
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        if (!frames.empty()) frames.pop_back();
        if (!frames.empty() && frames.back().list) ++frames.back().index;
        break;
      case json::parse_event_t::value:
        if (!frames.empty() && frames.back().list) ++frames.back().index;
        break;
    }
    return true;
  };
  try {
    return json::parse(text.begin(), text.end(), track, true, allowComments);
  } catch (const json::out_of_range& error) {
    // 406: "number overflow parsing"; the only range error a parse raises.
    if (error.id != 406) throw;
    throw JsonNumberOutOfRange(PathOf(frames));
  }
}
