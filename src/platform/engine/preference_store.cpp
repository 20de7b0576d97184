#include "platform/engine/preference_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>

#include "platform/engine/log.h"
#include "platform/engine/persistent_files.h"

namespace fs = std::filesystem;

// Why a store could not be opened, and whether the file itself is to blame.
struct PreferenceStoreOpenFailure {
  std::string problem;
  bool fileIsBad = false;
};
using OpenFailure = PreferenceStoreOpenFailure;

namespace {

// One row per key. `value` has no declared type on purpose: a typed (or
// NUMERIC) column would turn the text "1.50" into the number 1.5.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value"
    ") WITHOUT ROWID";

constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1 AND type = ?2";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kExists = "SELECT 1 FROM prefs WHERE key = ?1";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

constexpr const char* kIntType = "int";
constexpr const char* kFloatType = "float";
constexpr const char* kStringType = "string";

// Binds a view as text. An empty view may have a null data pointer, which
// SQLite would bind as NULL rather than as "".
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                    SQLITE_STATIC);
}

// Leaves a reused statement ready for its next use when a call returns.
struct StatementReset {
  sqlite3_stmt* statement;
  ~StatementReset() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

std::string Message(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// A lock held too long by another process, a full disk or a lack of memory
// says nothing about the file: moving it aside would lose a sound store.
bool BlamesTheFile(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return false;
    default:
      return true;
  }
}

bool Fail(sqlite3* db, int rc, OpenFailure& failure) {
  failure.problem = Message(db);
  failure.fileIsBad = BlamesTheFile(rc);
  return false;
}

// Runs a statement without bound parameters.
bool Execute(sqlite3* db, const char* sql, OpenFailure& failure) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK || Fail(db, rc, failure);
}

// PRAGMA quick_check answers a single "ok" row for a sound file.
bool QuickCheck(sqlite3* db, OpenFailure& failure) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc, failure);
  bool ok = false;
  rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    ok = text && std::string_view(reinterpret_cast<const char*>(text)) == "ok";
    if (!ok) {
      failure.problem =
          std::string("quick check: ") + (text ? reinterpret_cast<const char*>(text) : "no answer");
      failure.fileIsBad = true;
    }
  } else {
    Fail(db, rc, failure);
  }
  sqlite3_finalize(statement);
  return ok;
}

std::string Stamp(std::chrono::system_clock::time_point now) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// First free "<path>.corrupt-<stamp>[-N]".
std::string AsidePath(const std::string& path, std::chrono::system_clock::time_point now) {
  const std::string base = path + ".corrupt-" + Stamp(now);
  std::string candidate = base;
  std::error_code ec;
  for (int counter = 1; fs::exists(candidate, ec) || fs::exists(candidate + "-wal", ec); ++counter) {
    candidate = base + "-" + std::to_string(counter);
  }
  return candidate;
}

// Moves the file and its journals aside. A leftover journal next to a fresh
// file would be replayed into it, so journals go with the file; the shared
// memory index is rebuilt from the journal and is simply removed.
bool MoveAside(const std::string& path, const std::string& aside, std::string& problem) {
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    problem = "cannot move it to " + aside + ": " + ec.message();
    return false;
  }
  for (const char* suffix : {"-wal", "-journal"}) {
    if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
  }
  fs::remove(path + "-shm", ec);
  return true;
}

}  // namespace

PreferenceStore::PreferenceStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

PreferenceStore::~PreferenceStore() {
  for (sqlite3_stmt* statement : {select_, upsert_, exists_, delete_, deleteAll_})
    sqlite3_finalize(statement);
  // The last connection to close checkpoints the WAL back into the file.
  sqlite3_close(db_);
}

std::unique_ptr<PreferenceStore> PreferenceStore::TryOpen(const std::string& path, OpenFailure& failure) {
  // SQLite would take an empty name as a private temporary file.
  if (path.empty()) {
    failure.problem = "no path given";
    return nullptr;
  }
  if (path != kInMemoryPath) {
    fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
      fs::create_directories(parent, ec);
      if (ec) {
        failure.problem = "cannot create directory " + parent.string() + ": " + ec.message();
        return nullptr;
      }
    }
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // From here the store owns the handle, so every early return closes it.
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(path, db));
  if (rc != SQLITE_OK) {
    Fail(db, rc, failure);
    return nullptr;
  }
  if (sqlite3_db_readonly(db, "main") == 1) {
    failure.problem = "the file is read-only";
    failure.fileIsBad = true;
    return nullptr;
  }
  // Until the file has passed its checks, closing must not checkpoint: that
  // would write the log into a bad file and delete the log, and both belong
  // to the evidence that is moved aside.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Checked before anything is written: a file that is not a database fails
  // on its first read. In memory the journal mode stays "memory".
  // Without shared memory (the browser) the store keeps a rollback journal.
  const char* journalMode =
      PersistentFiles::SupportsWriteAheadLog() ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE";
  if (!QuickCheck(db, failure) || !Execute(db, journalMode, failure) ||
      !Execute(db, kSchema, failure)) {
    return nullptr;
  }
  // A "prefs" table of another shape fails to prepare these.
  const std::pair<const char*, sqlite3_stmt**> statements[] = {
      {kSelect, &store->select_}, {kUpsert, &store->upsert_},       {kExists, &store->exists_},
      {kDelete, &store->delete_}, {kDeleteAll, &store->deleteAll_},
  };
  for (const auto& [sql, slot] : statements) {
    rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
    if (rc != SQLITE_OK) {
      Fail(db, rc, failure);
      return nullptr;
    }
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path,
                                                       std::chrono::system_clock::time_point now) {
  OpenFailure failure;
  if (auto store = TryOpen(path, failure)) return store;
  // Only a file of ours that is itself at fault is moved aside; a directory
  // under the store's name, or a file locked by another process, stays.
  std::error_code ec;
  if (failure.fileIsBad && path != kInMemoryPath && fs::is_regular_file(path, ec)) {
    const std::string aside = AsidePath(path, now);
    if (MoveAside(path, aside, failure.problem)) {
      Log::Warning("Preference store " + path + " could not be read; moved it to " + aside +
                   " and started a fresh one");
      failure = OpenFailure();
      if (auto store = TryOpen(path, failure)) return store;
    }
  }
  Log::Error("Preference store " + path + " could not be opened (" + failure.problem +
             "); keeping preferences in memory for this run");
  return InMemory();
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
  OpenFailure failure;
  if (auto store = TryOpen(kInMemoryPath, failure)) return store;
  // Only when SQLite itself cannot start (out of memory): a store without a
  // database answers every read with the default and drops every write.
  Log::Error("Preference store in memory could not be created (" + failure.problem +
             "); preferences are not kept");
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(kInMemoryPath, nullptr));
}

std::string PreferenceStore::DefaultDataDirectory() {
  // XDG: a relative $XDG_DATA_HOME is invalid and must be ignored.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && dataHome[0] == '/') return (fs::path(dataHome) / "cannonfall").string();
  const char* home = std::getenv("HOME");
  if (!home || home[0] == '\0') {
    const passwd* entry = getpwuid(getuid());
    home = entry ? entry->pw_dir : nullptr;
  }
  if (!home || home[0] == '\0') return (fs::current_path() / ".cannonfall").string();
  return (fs::path(home) / ".local" / "share" / "cannonfall").string();
}

std::string PreferenceStore::PathIn(const std::string& directory) {
  return (fs::path(directory) / kFileName).string();
}

std::string PreferenceStore::Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

void PreferenceStore::LogFailure(const std::string& what, const std::string& problem) const {
  Log::Error("Preference store " + path_ + ": could not " + what + ": " + problem);
}

bool PreferenceStore::FindValue(std::string_view key, const char* type) const {
  if (!select_) return false;
  BindText(select_, 1, key);
  sqlite3_bind_text(select_, 2, type, -1, SQLITE_STATIC);
  int rc = sqlite3_step(select_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure("read " + Quoted(key), Message(db_));
  return rc == SQLITE_ROW;
}

bool PreferenceStore::RunWrite(sqlite3_stmt* statement, std::string& problem) const {
  StatementReset reset{statement};
  if (sqlite3_step(statement) == SQLITE_DONE) {
    if (!IsInMemory()) PersistentFiles::Flush();
    return true;
  }
  problem = Message(db_);  // before the reset
  return false;
}

void PreferenceStore::Upsert(std::string_view key, const char* type) {
  // The value is already bound at ?3 by the caller.
  BindText(upsert_, 1, key);
  sqlite3_bind_text(upsert_, 2, type, -1, SQLITE_STATIC);
  std::string problem;
  if (!RunWrite(upsert_, problem)) LogFailure("write " + Quoted(key), problem);
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
  if (!select_) return defaultValue;
  StatementReset reset{select_};
  if (!FindValue(key, kIntType) || sqlite3_column_type(select_, 0) != SQLITE_INTEGER) return defaultValue;
  sqlite3_int64 value = sqlite3_column_int64(select_, 0);
  // Only SetInt writes "int" rows, but the file may have been edited by hand.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    return defaultValue;
  }
  return static_cast<int32_t>(value);
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
  if (!upsert_) return;
  sqlite3_bind_int64(upsert_, 3, value);
  Upsert(key, kIntType);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  if (!select_) return defaultValue;
  StatementReset reset{select_};
  if (!FindValue(key, kFloatType)) return defaultValue;
  int columnType = sqlite3_column_type(select_, 0);
  // SQLite stores NaN as NULL; it reads back as the default.
  if (columnType != SQLITE_FLOAT && columnType != SQLITE_INTEGER) return defaultValue;
  return static_cast<float>(sqlite3_column_double(select_, 0));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  if (!upsert_) return;
  sqlite3_bind_double(upsert_, 3, value);
  Upsert(key, kFloatType);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  if (!select_) return std::string(defaultValue);
  StatementReset reset{select_};
  if (!FindValue(key, kStringType) || sqlite3_column_type(select_, 0) != SQLITE_TEXT) {
    return std::string(defaultValue);
  }
  const unsigned char* text = sqlite3_column_text(select_, 0);
  int size = sqlite3_column_bytes(select_, 0);
  if (!text) return std::string();
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  if (!upsert_) return;
  BindText(upsert_, 3, value);
  Upsert(key, kStringType);
}

bool PreferenceStore::HasKey(std::string_view key) const {
  if (!exists_) return false;
  StatementReset reset{exists_};
  BindText(exists_, 1, key);
  int rc = sqlite3_step(exists_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure("read " + Quoted(key), Message(db_));
  return rc == SQLITE_ROW;
}

void PreferenceStore::DeleteKey(std::string_view key) {
  if (!delete_) return;
  BindText(delete_, 1, key);
  std::string problem;
  if (!RunWrite(delete_, problem)) LogFailure("delete " + Quoted(key), problem);
}

void PreferenceStore::DeleteAll() {
  std::string problem;
  if (deleteAll_ && !RunWrite(deleteAll_, problem)) LogFailure("delete all entries", problem);
}
