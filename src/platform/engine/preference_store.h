#pragma once
// The persistent preference store: integers, floats and texts by key, kept in
// one SQLite file under the user's data directory.
//
// Every write is one upsert in its own transaction, synced to disk before the
// setter returns (about 0.3 ms on a desktop disk; the game writes every few
// seconds at most), so whatever was written before a crash or a power cut is
// kept and Save() has nothing left to do. Reads cost a few microseconds.
// In the browser the file keeps a rollback journal instead (no shared
// memory there) and is copied to the browser's storage after every write
// (PersistentFiles).
// The file runs in WAL mode with a busy timeout: a second process on the same
// file (a second copy of the game, a test's child) waits for the lock
// instead of failing.
// Each entry carries its type; reading it as another type gives the caller's
// default, exactly as an absent key does.
//
// Opening never fails the game: a file that cannot be opened, is not a
// database, fails its quick check or has a foreign "prefs" table is moved
// aside to "<path>.corrupt-<YYYYMMDD-HHMMSS>" (UTC, "-1", "-2"... appended if
// taken) with a warning, and a fresh store is opened in its place. If even
// that is impossible (the directory cannot be written), the store keeps its
// entries in memory for this run and says so on the error log.
//
// Threads: a store is used from the main thread only. Other processes may
// share the file; other threads of this process must not share the object.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;
struct PreferenceStoreOpenFailure;  // why an open failed; private to the .cpp

/// A typed key-value store backed by SQLite. Owned by whoever opens it (the
/// executable, or a test); PlayerPrefs only observes it.
class PreferenceStore {
 public:
  /// Name of the store file inside the data directory.
  static constexpr const char* kFileName = "prefs.sqlite";
  /// The path that selects a store held in memory.
  static constexpr const char* kInMemoryPath = ":memory:";
  /// How long an operation waits while another process holds the write lock.
  static constexpr int kBusyTimeoutMs = 5000;

  /// Opens (creating directories and file as needed) the store at `path`;
  /// ":memory:" gives an in-memory store. Never returns null and never
  /// throws: see the header comment for what happens to a bad file. `now`
  /// stamps the name of a moved-aside file.
  static std::unique_ptr<PreferenceStore> Open(
      const std::string& path, std::chrono::system_clock::time_point now = std::chrono::system_clock::now());
  /// A fresh store in memory, for tests of other components. Never null.
  static std::unique_ptr<PreferenceStore> InMemory();
  /// The game's data directory: $XDG_DATA_HOME/cannonfall, else
  /// ~/.local/share/cannonfall. `--data-dir` replaces it in the executable.
  static std::string DefaultDataDirectory();
  /// The store file inside `directory`.
  static std::string PathIn(const std::string& directory);

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  /// The integer under `key`, or `defaultValue` if absent or of another type.
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  /// Stores an integer under `key`, replacing any entry of any type.
  void SetInt(std::string_view key, int32_t value);
  /// The float under `key`, or `defaultValue` if absent or of another type.
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  /// Stores a float under `key`, replacing any entry of any type.
  void SetFloat(std::string_view key, float value);
  /// The text under `key`, or `defaultValue` if absent or of another type.
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  /// Stores a text (any bytes, embedded zeros included) under `key`.
  void SetString(std::string_view key, std::string_view value);
  /// True when `key` holds an entry of any type.
  bool HasKey(std::string_view key) const;
  /// Removes the entry under `key`, if any.
  void DeleteKey(std::string_view key);
  /// Removes every entry.
  void DeleteAll();
  /// Kept for callers that flush at checkpoints; every write is already
  /// committed when its setter returns, so this does nothing.
  void Save() {}

  /// The path the store was opened at (":memory:" for in-memory stores,
  /// including the fallback after a failed open).
  const std::string& path() const { return path_; }
  /// True when nothing written here outlives the process.
  bool IsInMemory() const { return path_ == kInMemoryPath; }

 private:
  PreferenceStore(std::string path, sqlite3* db);
  /// Opens, checks and prepares a store at `path`; null with `failure`
  /// filled in when it cannot.
  static std::unique_ptr<PreferenceStore> TryOpen(const std::string& path,
                                                  PreferenceStoreOpenFailure& failure);
  /// Steps `select_` onto the entry of `key` with `type`; true when found.
  /// The caller resets the statement.
  bool FindValue(std::string_view key, const char* type) const;
  /// Writes `key` with `type`; the caller has bound the value at ?3.
  void Upsert(std::string_view key, const char* type);
  /// Runs and resets a statement that returns no rows; false with SQLite's
  /// reason in `problem` on failure.
  bool RunWrite(sqlite3_stmt* statement, std::string& problem) const;
  /// Logs "could not <what>: <problem>" as an error; the game goes on.
  void LogFailure(const std::string& what, const std::string& problem) const;
  static std::string Quoted(std::string_view key);

  std::string path_;
  sqlite3* db_ = nullptr;
  // Prepared once at open and reused by every call (reset after each use).
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* exists_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};
