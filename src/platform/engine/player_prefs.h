#pragma once
// PlayerPrefs: the static facade through which the game reads and writes its
// preferences ("SOUND", "MONEY", quest progress...).
//
// It forwards to one process-wide PreferenceStore that the executable (or a
// test) installs with SetStore and keeps alive. Until one is installed, a
// store in memory is created on first use, so a component that touches its
// preferences in a test without a store works and nothing crashes.
//
// Main thread only, like the store behind it.

#include <cstdint>
#include <string>
#include <string_view>

class PreferenceStore;

/// Static access to the current preference store. Holds no state of its own
/// beyond which store is current.
class PlayerPrefs {
 public:
  /// Makes `store` current; the caller keeps it alive until it installs
  /// another one or null (null returns to the lazily made in-memory store).
  static void SetStore(PreferenceStore* store);
  /// The current store: the installed one, else the in-memory fallback.
  static PreferenceStore& Store();

  /// The integer under `key`, or `defaultValue` if absent or of another type.
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  /// Stores an integer under `key`.
  static void SetInt(std::string_view key, int32_t value);
  /// The float under `key`, or `defaultValue` if absent or of another type.
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  /// Stores a float under `key`.
  static void SetFloat(std::string_view key, float value);
  /// The text under `key`, or `defaultValue` if absent or of another type.
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  /// Stores a text under `key`.
  static void SetString(std::string_view key, std::string_view value);
  /// True when `key` holds an entry of any type.
  static bool HasKey(std::string_view key);
  /// Removes the entry under `key`, if any.
  static void DeleteKey(std::string_view key);
  /// Removes every entry of the current store.
  static void DeleteAll();
  /// The integer under `key` within [min, max], else `defaultValue` (with a
  /// warning naming the key when the entry is of another type or out of range).
  static int32_t LoadInt(std::string_view key, int32_t defaultValue, int32_t min, int32_t max);
  /// The text under `key`, else `defaultValue` (with a warning naming the
  /// key when the entry is of another type).
  static std::string LoadString(std::string_view key, std::string_view defaultValue);
  /// Writes whatever is still pending, retrying writes that failed; true
  /// when everything is in the file. Writes that belong together go inside
  /// a `PreferenceStore::Transaction transaction(PlayerPrefs::Store());`.
  static bool Save();
};
