#pragma once
// Settings: the game's deployment values (hosts, identifiers, keys), which
// never appear as literals in code.
//
// Three layers, later ones winning:
//   1. a JSON file (assets/settings.json): one flat object whose values are
//      strings, numbers or booleans;
//   2. the environment: CANNONFALL_ + the key upper-cased with '.' and '-'
//      turned into '_' ("statsServerHost" -> CANNONFALL_STATSSERVERHOST)
//      overrides a key the file defines;
//   3. the command line: "--set key=value" replaces a key the file defines;
//      the value must spell the kind of the file's value (a whole number, a
//      number, true/false, or any text), so a typo is an error, not a
//      silent default.
// Values from the environment are texts; the typed getters read texts that
// spell a number or a boolean, so the layers mix.
//
// Any setting whose name contains "key", "secret", "token" or "password"
// (in any case) is a secret: Dump and LogAll print it masked, and nothing
// else here logs values at all.
//
// Threads: the executable loads the settings and installs them with
// SetCurrent before it starts any worker; after that they are only read.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// Thrown by the loaders when a file or a "--set" argument cannot be used;
/// the message names the file (or argument) and the problem.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A set of flat settings. A plain value type: copy it, replace it.
class Settings {
 public:
  /// One value as it was given: a text, an integer, a real or a boolean.
  using Value = std::variant<std::string, int64_t, double, bool>;
  /// Answers the value of an environment variable, or nothing when unset.
  using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

  /// Reads a settings file. Throws SettingsError naming `path` when the file
  /// cannot be read, is not JSON, is not one object or holds a nested value.
  static Settings LoadFile(const std::string& path);
  /// Reads settings from JSON text; `sourceName` names it in errors.
  static Settings Parse(std::string_view jsonText, const std::string& sourceName);
  /// All three layers: the file, the process environment, then `args`.
  static Settings Load(const std::string& path, const std::vector<std::string>& args);

  /// Overrides every key present from its environment variable, if set.
  void ApplyEnvironment(const EnvironmentLookup& lookup = SystemEnvironment);
  /// Applies every "--set key=value" (or "--set=key=value") in `args`, in
  /// order, ignoring other arguments. Throws SettingsError on a "--set"
  /// without a value or without '=' or with an empty key, on a key that no
  /// setting has, and on a value that is not of the setting's kind (the
  /// message names the key and the kind expected).
  void ApplyCommandLine(const std::vector<std::string>& args);
  /// The same over main's arguments (argv[0] is skipped).
  void ApplyCommandLine(int argc, const char* const* argv);

  /// Sets one value, replacing any earlier one.
  void Set(const std::string& key, Value value);
  /// True when `key` has a value.
  bool Has(std::string_view key) const;
  /// The value of `key` as it was given, or nothing when absent.
  std::optional<Value> Find(std::string_view key) const;
  /// The value as text (numbers in their shortest exact spelling, booleans
  /// as "true"/"false"), or `defaultValue` when absent.
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  /// The value as an integer (an integral number, or a text spelling one
  /// that fits), else `defaultValue`.
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  /// The value as a float (a number, or a text spelling one), else `defaultValue`.
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  /// The value as a boolean (true/false, or a text or number 1/0,
  /// "true"/"false", "yes"/"no", "on"/"off" in any case), else `defaultValue`.
  bool GetBool(std::string_view key, bool defaultValue = false) const;
  /// Every key, sorted.
  std::vector<std::string> Keys() const;

  /// "key = value" lines, sorted by key, secrets shown as "(hidden)".
  std::string Dump() const;
  /// Writes each Dump line to the info log, prefixed by "Setting ".
  void LogAll() const;

  /// True for names that hold secrets ("key", "secret", "token", "password"
  /// anywhere, any case). Their values are never logged.
  static bool IsSecretKey(std::string_view name);
  /// The environment variable that overrides `key`.
  static std::string EnvironmentName(std::string_view key);
  /// Looks a variable up in the process environment.
  static std::optional<std::string> SystemEnvironment(const std::string& name);

  /// The settings the game runs with; empty until SetCurrent.
  static const Settings& Current();
  /// Installs the settings the game runs with (at start-up, on the main thread).
  static void SetCurrent(Settings settings);

 private:
  const Value* FindValue(std::string_view key) const;
  /// One "key = value" per setting, secrets masked.
  std::vector<std::string> DumpLines() const;

  std::map<std::string, Value, std::less<>> values_;
};
