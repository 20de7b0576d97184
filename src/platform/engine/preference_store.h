#pragma once
// The persistent preference store: integers, floats and texts by key, kept in
// one SQLite file under the user's data directory.
//
// Writes. Outside a transaction every write is one upsert in its own
// transaction, synced to disk before the setter returns (a few milliseconds
// of wall time; bench/preference_store_bench.cpp measures it; in the
// browser, where the file lives in memory, each commit is then copied to
// the browser's storage, see PersistentFiles). Writes that belong
// together (money with the upgrade it paid for) go between BeginTransaction
// and CommitTransaction, or inside a PreferenceStore::Transaction: they reach the file together at the
// outermost commit or not at all, so a crash never keeps one without the
// other. Until then reads already see them.
//
// Failed writes. A write that the disk refuses (full, read-only, no
// permission, locked too long) loses nothing: the change stays pending in
// memory, reads see it, the log says once that saving is off and why, and
// every later write, commit or Save() tries again; when one succeeds the log
// says that saving works again.
//
// Opening never fails the game, and only a file that was read and found
// bad is blamed: one that is not a database, fails its quick check or has a
// foreign "prefs" table is moved aside to "<path>.corrupt-<YYYYMMDD-HHMMSS>"
// (UTC, "-1", "-2"... appended if taken) with a warning naming the reason,
// and a fresh store is opened in its place. A file that cannot be written
// (read-only file or directory, full disk) is opened for reading: the game
// plays on from the save, with saving off until a write goes through. A
// file that cannot even be read is left alone and the run keeps its
// preferences in memory; nothing is written over a save it could not read.
// New files and directories are made readable by their owner only.
//
// On the desktop the file runs in WAL mode with a busy timeout: another
// process on the same file waits for the lock instead of failing.
// Each entry carries its type; reading it as another type gives the caller's
// default, exactly as an absent key does. The Load* helpers also check the
// range and warn, naming the key, when a stored value is unusable.
//
// Threads: a store is used from the main thread only. Other processes may
// share the file; other threads of this process must not share the object.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

  /// Holds a transaction open for its lifetime (see BeginTransaction).
  class Transaction {
   public:
    explicit Transaction(PreferenceStore& store) : store_(store) { store_.BeginTransaction(); }
    ~Transaction() { store_.CommitTransaction(); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    PreferenceStore& store_;
  };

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

  /// The integer under `key` when it lies within [min, max]. Absent gives
  /// `defaultValue`; an entry of another type or out of range gives it too,
  /// with a warning that names the key.
  int32_t LoadInt(std::string_view key, int32_t defaultValue, int32_t min, int32_t max) const;
  /// The text under `key`; absent gives `defaultValue`, an entry of another
  /// type gives it with a warning that names the key.
  std::string LoadString(std::string_view key, std::string_view defaultValue) const;

  /// Starts (or nests into) a transaction: writes are held until the
  /// outermost CommitTransaction, then reach the file together.
  void BeginTransaction();
  /// Ends the innermost transaction; the outermost one writes everything.
  void CommitTransaction();
  /// Writes what is pending (retrying writes that failed). True when
  /// nothing is left pending.
  bool Save();

  /// The path the store was opened at (":memory:" for in-memory stores,
  /// including the fallback after a failed open).
  const std::string& path() const { return path_; }
  /// True when nothing written here outlives the process.
  bool IsInMemory() const { return path_ == kInMemoryPath; }
  /// False while writes to the file fail (or it cannot be written at all).
  bool IsSaving() const { return savingProblem_.empty(); }
  /// Why saving is off; empty while it works.
  const std::string& savingProblem() const { return savingProblem_; }

 private:
  /// A write not yet in the file.
  struct Change {
    enum class Kind { Int, Float, String, Deleted } kind = Kind::Deleted;
    int64_t integer = 0;
    double real = 0;
    std::string text;
  };
  /// Which connection the store has.
  enum class Access { ReadWrite, ReadOnly };

  PreferenceStore(std::string path, sqlite3* db);
  /// Opens, checks and prepares a store at `path` for writing; null with
  /// `failure` filled in when it cannot.
  static std::unique_ptr<PreferenceStore> TryOpen(const std::string& path, PreferenceStoreOpenFailure& failure);
  /// Opens `path` only to read it; null when even that fails.
  static std::unique_ptr<PreferenceStore> TryOpenForReading(const std::string& path);
  /// Prepares the statements; false with `failure` filled in.
  bool Prepare(bool forWriting, PreferenceStoreOpenFailure& failure);
  /// Replaces the read-only connection by a writable one, if it opens now.
  bool Reopen();
  void Close();

  void Write(std::string_view key, Change change);
  /// Writes the pending changes in one transaction unless one is open.
  bool Flush();
  /// Runs the pending changes on the writable connection; SQLite's reason in
  /// `problem` on failure (the caller rolls back).
  bool WritePending(std::string& problem);
  /// Records that saving is off (logged once per cause) or works again.
  void SetSavingProblem(const std::string& problem);
  /// The pending change of `key`, or null.
  const Change* Pending(std::string_view key) const;

  /// Steps `select_` onto the entry of `key`; true when found, with its type
  /// in `type`. The caller resets the statement.
  bool FindValue(std::string_view key, std::string& type) const;
  /// The raw integer under `key` when it is an "int" entry.
  bool ReadInteger(std::string_view key, int64_t& value) const;
  /// The type of the entry under `key` ("int", "float", "string"), or empty.
  std::string TypeOf(std::string_view key) const;
  /// Runs and resets a statement that returns no rows; false with SQLite's
  /// reason in `problem` on failure.
  bool RunWrite(sqlite3_stmt* statement, std::string& problem) const;
  /// Logs "could not <what>: <problem>" as an error; the game goes on.
  void LogFailure(const std::string& what, const std::string& problem) const;
  static std::string Quoted(std::string_view key);

  std::string path_;
  sqlite3* db_ = nullptr;
  Access access_ = Access::ReadWrite;
  // Prepared once at open and reused by every call (reset after each use).
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* exists_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;

  std::map<std::string, Change, std::less<>> pending_;
  /// Nodes of written changes, reused by the next writes.
  static constexpr size_t kSpareChanges = 64;
  std::vector<std::map<std::string, Change, std::less<>>::node_type> spareChanges_;
  bool pendingDeleteAll_ = false;
  int transactionDepth_ = 0;
  std::string savingProblem_;
};
