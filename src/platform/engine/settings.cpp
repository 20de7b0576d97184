/*
 * Builds a flat table of typed settings from a JSON file, then lets environment variables and
 * --set arguments override entries. Load fixes that order, so the command line wins over the
 * environment and both win over the file. Only keys already in the table can be overridden these
 * ways. Malformed files and --set arguments throw SettingsError, while the typed getters fall back
 * to the caller's default when a value does not fit. Error messages for rejected --set values and
 * the dump functions share one test for secret keys, and Current holds one process-wide instance.
 */
#include "platform/engine/settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/json_text.h"
#include "platform/engine/log.h"

namespace {

constexpr std::string_view kSetOption = "--set";
constexpr std::string_view kMask = "(hidden)";

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// nlohmann's message starts with "[json.exception.parse_error.101] " and, for
// a bad token, quotes what it read: that may be part of a secret, so it goes.
std::string CleanParseMessage(std::string message) {
  if (size_t tag = message.find("] ");
      message.rfind("[json.exception.", 0) == 0 && tag != std::string::npos) {
    message.erase(0, tag + 2);
  }
  if (size_t start = message.find("; last read: '"); start != std::string::npos) {
    // The last "; expected " is searched for because the quoted token may contain that text
    // itself. Only the part before it is cut, so the reader still learns what was expected;
    // without it everything from the quote on goes.
    size_t end = message.rfind("; expected ");
    message.erase(start, end != std::string::npos && end > start ? end - start : std::string::npos);
  }
  return message;
}

std::string Spell(const Settings::Value& value) {
  struct Speller {
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(int64_t number) const { return std::to_string(number); }
    std::string operator()(double number) const {
      char text[32];
      // Writes the shortest text that reads back as the same double, so 0.1 stays "0.1" and 1.0
      // becomes "1"; no such text needs more than 32 characters.
      auto result = std::to_chars(text, text + sizeof text, number);
      return std::string(text, result.ptr);
    }
    std::string operator()(bool flag) const { return flag ? "true" : "false"; }
  };
  return std::visit(Speller{}, value);
}

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number number{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, number);
  // The whole text must be consumed: "12x" stops before the end and is refused, as are a leading
  // space, a leading plus sign and an empty text.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return number;
}

std::optional<bool> ParseBool(std::string_view text) {
  const std::string lower = Lower(text);
  if (lower == "true" || lower == "1" || lower == "yes" || lower == "on") return true;
  if (lower == "false" || lower == "0" || lower == "no" || lower == "off") return false;
  return std::nullopt;
}

// What a value of the same kind as `like` must spell, for error messages.
const char* KindName(const Settings::Value& like) {
  if (std::holds_alternative<int64_t>(like)) return "a whole number";
  if (std::holds_alternative<double>(like)) return "a number";
  if (std::holds_alternative<bool>(like)) return "true or false";
  return "a text";
}

// `text` read as a value of the kind of `like`, or nothing when it does not
// spell one: a typo must not silently fall back to a getter's default.
std::optional<Settings::Value> ReadAs(const Settings::Value& like, const std::string& text) {
  if (std::holds_alternative<std::string>(like)) return Settings::Value(text);
  if (std::holds_alternative<int64_t>(like)) {
    // A fraction is refused rather than cut: "2.5" stops at the point, so it does not spell a
    // whole number.
    if (auto number = ParseNumber<int64_t>(text)) return Settings::Value(*number);
    return std::nullopt;
  }
  if (std::holds_alternative<double>(like)) {
    auto number = ParseNumber<double>(text);
    // from_chars also accepts "inf" and "nan", which JSON numbers cannot express, so they are
    // turned away here.
    if (number && std::isfinite(*number)) return Settings::Value(*number);
    return std::nullopt;
  }
  if (auto flag = ParseBool(text)) return Settings::Value(*flag);
  return std::nullopt;
}

// One "key=value" argument of --set: the key must be a setting the file
// defines, and the value must be of its kind.
void ApplySet(Settings& settings, std::string_view argument) {
  size_t equals = argument.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    // With no equals sign the whole argument is quoted; with one in first place the quoted key is
    // empty.
    throw SettingsError("--set expects key=value, got \"" + std::string(argument.substr(0, equals)) + "\"");
  }
  const std::string key(argument.substr(0, equals));
  // The split is at the first equals sign, so a value may hold more of them: "a=b=c" sets "a" to
  // "b=c".
  const std::string text(argument.substr(equals + 1));
  const std::optional<Settings::Value> current = settings.Find(key);
  if (!current) throw SettingsError("--set " + key + ": there is no setting \"" + key + "\"");
  std::optional<Settings::Value> value = ReadAs(*current, text);
  if (!value) {
    // The rejected text may be a mistyped secret, so the message masks it by the same rule as the
    // dump.
    const std::string shown = Settings::IsSecretKey(key) ? std::string(kMask) : "\"" + text + "\"";
    throw SettingsError("--set " + key + ": the setting \"" + key + "\" takes " + KindName(*current) + ", not " +
                        shown);
  }
  settings.Set(key, std::move(*value));
}

}  // namespace

Settings Settings::Parse(std::string_view jsonText, const std::string& sourceName) {
  nlohmann::json document;
  try {
    document = JsonText::Parse(jsonText, false);
  } catch (const JsonNumberOutOfRange& error) {
    throw SettingsError(sourceName + ": " + (error.field().empty() ? std::string("number out of range") : error.what()));
  } catch (const nlohmann::json::parse_error& error) {
    throw SettingsError("Settings file " + sourceName + ": " + CleanParseMessage(error.what()));
  }
  if (!document.is_object()) {
    throw SettingsError("Settings file " + sourceName + ": expected one JSON object of settings, found " +
                        document.type_name());
  }
  Settings settings;
  for (const auto& [key, value] : document.items()) {
    if (value.is_string()) {
      settings.Set(key, value.get<std::string>());
    } else if (value.is_boolean()) {
      settings.Set(key, value.get<bool>());
    } else if (value.is_number_unsigned() &&
               value.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) {
      // Beyond the int64_t range, as with 9223372036854775808, the number is kept as a double and
      // may lose precision. This case must come before the next one, since nlohmann counts
      // unsigned numbers as integers too.
      settings.Set(key, value.get<double>());
    } else if (value.is_number_integer()) {
      settings.Set(key, value.get<int64_t>());
    } else if (value.is_number_float()) {
      settings.Set(key, value.get<double>());
    } else {
      // Arrays, nested objects and null end here: the table is flat, and a value has to be one of
      // the four kinds.
      throw SettingsError("Settings file " + sourceName + ": setting \"" + key +
                          "\" must be a string, number or boolean, not " + value.type_name());
    }
  }
  return settings;
}

Settings Settings::LoadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw SettingsError("Settings file " + path + " could not be opened: " + std::strerror(errno));
  }
  std::ostringstream text;
  text << file.rdbuf();
  // An empty file sets the fail bit on `text`, not on `file`, so it gets past this check and Parse
  // judges the empty text.
  if (file.bad()) throw SettingsError("Settings file " + path + " could not be read");
  return Parse(text.str(), path);
}

Settings Settings::Load(const std::string& path, const std::vector<std::string>& args) {
  Settings settings = LoadFile(path);
  // Later steps overwrite earlier ones, so these two calls must keep their order for the command
  // line to win.
  settings.ApplyEnvironment();
  settings.ApplyCommandLine(args);
  return settings;
}

void Settings::ApplyEnvironment(const EnvironmentLookup& lookup) {
  for (auto& [key, value] : values_) {
    // The override is stored as text whatever kind the file gave; the getters parse it on reading,
    // so "8" still works with GetInt. Variables that match no existing key are not noticed.
    if (std::optional<std::string> text = lookup(EnvironmentName(key))) value = std::move(*text);
  }
}

void Settings::ApplyCommandLine(const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == kSetOption) {
      if (i + 1 >= args.size()) throw SettingsError("--set needs a key=value argument");
      // The index moves past the value, so the value is not itself examined as an option.
      ApplySet(*this, args[++i]);
    } else if (arg.size() > kSetOption.size() && arg.starts_with(kSetOption) &&
               arg[kSetOption.size()] == '=') {
      // Takes the joined form: "--set=a=1" passes on "a=1". An argument such as "--settings" has
      // no equals sign right after the option, so it is ignored like other unknown arguments.
      ApplySet(*this, arg.substr(kSetOption.size() + 1));
    }
  }
}

void Settings::ApplyCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // Starts at 1 because argv[0] is conventionally the program's name.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  ApplyCommandLine(args);
}

void Settings::Set(const std::string& key, Value value) { values_[key] = std::move(value); }

const Settings::Value* Settings::FindValue(std::string_view key) const {
  auto found = values_.find(key);
  return found == values_.end() ? nullptr : &found->second;
}

std::optional<Settings::Value> Settings::Find(std::string_view key) const {
  const Value* value = FindValue(key);
  if (!value) return std::nullopt;
  return *value;
}

bool Settings::Has(std::string_view key) const { return FindValue(key) != nullptr; }

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
  const Value* value = FindValue(key);
  // Works for each kind, since Spell turns numbers and booleans into text; the default is used
  // only when the key is absent.
  return value ? Spell(*value) : std::string(defaultValue);
}

int32_t Settings::GetInt(std::string_view key, int32_t defaultValue) const {
  const Value* value = FindValue(key);
  if (!value) return defaultValue;
  // Stays empty for a boolean or unreadable text, which then gives the default. A stored 2.0 gives
  // 2, but the text "2.0" gives the default because text is parsed as a whole number.
  std::optional<double> number;
  if (const auto* integer = std::get_if<int64_t>(value)) number = static_cast<double>(*integer);
  if (const auto* real = std::get_if<double>(value)) number = *real;
  if (const auto* text = std::get_if<std::string>(value)) {
    if (auto parsed = ParseNumber<int64_t>(*text)) number = static_cast<double>(*parsed);
  }
  // An int32 is exact in a double, so this also rejects 2.5 and out-of-range values.
  if (!number || *number != std::floor(*number) || *number < std::numeric_limits<int32_t>::min() ||
      *number > std::numeric_limits<int32_t>::max()) {
    return defaultValue;
  }
  return static_cast<int32_t>(*number);
}

float Settings::GetFloat(std::string_view key, float defaultValue) const {
  const Value* value = FindValue(key);
  if (!value) return defaultValue;
  if (const auto* integer = std::get_if<int64_t>(value)) return static_cast<float>(*integer);
  if (const auto* real = std::get_if<double>(value)) return static_cast<float>(*real);
  if (const auto* text = std::get_if<std::string>(value))
    return ParseNumber<float>(*text).value_or(defaultValue);
  // Reached for a boolean, which is not converted to 0 or 1.
  return defaultValue;
}

bool Settings::GetBool(std::string_view key, bool defaultValue) const {
  const Value* value = FindValue(key);
  if (!value) return defaultValue;
  if (const auto* flag = std::get_if<bool>(value)) return *flag;
  if (const auto* integer = std::get_if<int64_t>(value)) {
    // Only 0 and 1 count as flags; 2 gives the default rather than true. A stored double is not
    // converted at all, not even 1.0.
    if (*integer == 0 || *integer == 1) return *integer == 1;
    return defaultValue;
  }
  if (const auto* text = std::get_if<std::string>(value)) return ParseBool(*text).value_or(defaultValue);
  return defaultValue;
}

std::vector<std::string> Settings::Keys() const {
  std::vector<std::string> keys;
  for (const auto& entry : values_) keys.push_back(entry.first);
  return keys;
}

std::vector<std::string> Settings::DumpLines() const {
  std::vector<std::string> lines;
  for (const auto& [key, value] : values_) {
    // The key alone decides the masking. Dump and LogAll both build on these lines, so a secret
    // has to be hidden in just this place.
    lines.push_back(key + " = " + (IsSecretKey(key) ? std::string(kMask) : Spell(value)));
  }
  return lines;
}

std::string Settings::Dump() const {
  std::string dump;
  for (const std::string& line : DumpLines()) dump += line + "\n";
  return dump;
}

void Settings::LogAll() const {
  for (const std::string& line : DumpLines()) Log::Info("Setting " + line);
}

bool Settings::IsSecretKey(std::string_view name) {
  const std::string lower = Lower(name);
  for (std::string_view word : {"key", "secret", "token", "password"}) {
    // Matches anywhere in the name and in either case, so "ApiToken" is hidden and so is a
    // harmless "monkeyCount"; the rule leans towards hiding too much.
    if (lower.find(word) != std::string::npos) return true;
  }
  return false;
}

std::string Settings::EnvironmentName(std::string_view key) {
  std::string name = "CANNONFALL_";
  for (char c : key) {
    // "audio.music-volume" becomes the prefix followed by AUDIO_MUSIC_VOLUME. Keys that differ
    // only in case, or in dot, dash and underscore, share one variable. The cast to unsigned char
    // is needed because toupper is undefined for negative values.
    name += (c == '.' || c == '-') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return name;
}

std::optional<std::string> Settings::SystemEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  // Only an unset variable counts as absent; one set to an empty text still overrides its setting.
  if (!value) return std::nullopt;
  return std::string(value);
}

namespace {
Settings& CurrentSettings() {
  // Created on first use, so code that runs during static initialisation can call it too; until
  // SetCurrent it holds no explicitly loaded settings.
  static Settings current;
  return current;
}
}  // namespace

const Settings& Settings::Current() { return CurrentSettings(); }

// Assigns into the same object, so references obtained from Current stay valid and see the new
// values. There is no lock, so no other thread may be reading meanwhile.
void Settings::SetCurrent(Settings settings) { CurrentSettings() = std::move(settings); }
