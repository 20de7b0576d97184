// PreferenceStore: opening a store file, telling a bad file from a disk that
// refuses to be written, and moving a bad file aside.
#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/engine/log.h"
#include "platform/engine/owner_only_file.h"
#include "platform/engine/persistent_files.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/utc_text.h"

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

constexpr const char* kSelect = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kExists = "SELECT 1 FROM prefs WHERE key = ?1";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

std::string Message(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Only what SQLite found wrong inside the file blames it. A full disk, a
// missing permission, a read-only directory, a lock held too long or a lack
// of memory say nothing about the save: moving it aside would lose it.
bool BlamesTheFile(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return true;
    default:
      return false;
  }
}

bool Fail(sqlite3* db, int rc, OpenFailure& failure) {
  failure.problem = Message(db);
  failure.fileIsBad = BlamesTheFile(rc);
  return false;
}

// Runs a statement without bound parameters.
// SQLite takes the pages of its cache from a buffer of its own, set aside
// once before the library starts. From the heap, the pages of each save
// were freed at its end and taken again at the next, and the C library
// shrank and grew the heap around them every time. The store is a few
// pages; larger files take the rest from the heap as before. Without
// effect when the library already runs (another part of the program
// started it first).
void GivePageCacheItsOwnBuffer() {
  static const bool done = [] {
    constexpr int kPageSize = 4096;
    constexpr int kPages = 48;
    int header = 0;
    if (sqlite3_config(SQLITE_CONFIG_PCACHE_HDRSZ, &header) != SQLITE_OK) return false;
    const int slot = (kPageSize + header + 7) / 8 * 8;
    void* buffer = std::malloc(static_cast<size_t>(slot) * kPages);  // kept for the life of the process
    if (!buffer) return false;
    if (sqlite3_config(SQLITE_CONFIG_PAGECACHE, buffer, slot, kPages) != SQLITE_OK) {
      std::free(buffer);
      return false;
    }
    return true;
  }();
  (void)done;
}

bool Execute(sqlite3* db, const char* sql, OpenFailure& failure) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK || Fail(db, rc, failure);
}

// Whether the file already holds a table named "prefs" (read only).
bool HasPrefsTable(sqlite3* db, bool& has, OpenFailure& failure) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1,
                              &statement, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc, failure);
  rc = sqlite3_step(statement);
  sqlite3_finalize(statement);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail(db, rc, failure);
  has = rc == SQLITE_ROW;
  return true;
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

std::string Stamp(std::chrono::system_clock::time_point now) { return UtcText(now, "%Y%m%d-%H%M%S"); }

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
    problem += "; cannot move it to " + aside + ": " + ec.message();
    return false;
  }
  for (const char* suffix : {"-wal", "-journal"}) {
    if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
  }
  fs::remove(path + "-shm", ec);
  return true;
}

// Creates the missing directories above `path`, each readable by its owner only.
bool MakeParents(const fs::path& path, std::string& problem) {
  const fs::path parent = path.parent_path();
  std::error_code ec;
  if (parent.empty() || fs::is_directory(parent, ec)) return true;
  if (!MakeParents(parent, problem)) return false;
  if (mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) {
    problem = "cannot create directory " + parent.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// Creates an empty store file readable by its owner only; SQLite gives its
// journals the same permissions. An existing file is left as it is.
void CreateOwnerOnly(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

}  // namespace

PreferenceStore::PreferenceStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {
  spareChanges_.reserve(kSpareChanges);
}

PreferenceStore::~PreferenceStore() {
  Save();
  Close();
}

void PreferenceStore::Close() {
  for (sqlite3_stmt** statement : {&select_, &upsert_, &exists_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  // The last connection to close checkpoints the WAL back into the file.
  sqlite3_close(db_);
  db_ = nullptr;
}

bool PreferenceStore::Prepare(bool forWriting, OpenFailure& failure) {
  // A "prefs" table of another shape fails to prepare these: the file is
  // sound as a database but not a store of ours.
  const std::pair<const char*, sqlite3_stmt**> reads[] = {{kSelect, &select_}, {kExists, &exists_}};
  const std::pair<const char*, sqlite3_stmt**> writes[] = {
      {kUpsert, &upsert_}, {kDelete, &delete_}, {kDeleteAll, &deleteAll_}};
  auto prepare = [&](const char* sql, sqlite3_stmt** slot) {
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
    if (rc == SQLITE_OK) return true;
    Fail(db_, rc, failure);
    if ((rc & 0xFF) == SQLITE_ERROR) failure.fileIsBad = true;
    return false;
  };
  for (const auto& [sql, slot] : reads)
    if (!prepare(sql, slot)) return false;
  if (!forWriting) return true;
  for (const auto& [sql, slot] : writes)
    if (!prepare(sql, slot)) return false;
  return true;
}

std::unique_ptr<PreferenceStore> PreferenceStore::TryOpen(const std::string& path, OpenFailure& failure) {
  // SQLite would take an empty name as a private temporary file.
  if (path.empty()) {
    failure.problem = "no path given";
    return nullptr;
  }
  if (path != kInMemoryPath) {
    if (!MakeParents(path, failure.problem)) return nullptr;
    CreateOwnerOnly(path);
    // Asked before SQLite opens it: its first read of a file it can only
    // read would create the log's index with the file's read-only
    // permissions, which then outlast a fix of the file's own.
    const std::string parent = fs::path(path).parent_path().string();
    if (access(parent.empty() ? "." : parent.c_str(), W_OK) != 0) {
      failure.problem = "the directory " + parent + " cannot be written: " + std::strerror(errno);
      return nullptr;
    }
    if (access(path.c_str(), R_OK) != 0 && errno != ENOENT) {
      failure.problem = "the file cannot be read: " + std::string(std::strerror(errno));
      return nullptr;
    }
    if (access(path.c_str(), W_OK) != 0 && errno != ENOENT) {
      failure.problem = "the file cannot be written: " + std::string(std::strerror(errno));
      return nullptr;
    }
  }
  GivePageCacheItsOwnBuffer();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // From here the store owns the handle, so every early return closes it.
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(path, db));
  if (rc != SQLITE_OK) {
    Fail(db, rc, failure);
    return nullptr;
  }
  // Until the file has passed its checks, closing must not checkpoint: that
  // would write the log into a bad file and delete the log, and both belong
  // to the evidence that is moved aside.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Checked before anything is written: a file that is not a database fails
  // on its first read. In memory the journal mode stays "memory".
  if (!QuickCheck(db, failure)) return nullptr;
  if (sqlite3_db_readonly(db, "main") == 1) {
    failure.problem = "the file is read-only";
    return nullptr;
  }
  // A "prefs" table already there must be ours before anything is written:
  // even the journal mode is kept in the file's header, and a file of
  // another program is moved aside exactly as it was found.
  bool hasTable = false;
  if (!HasPrefsTable(db, hasTable, failure)) return nullptr;
  if (hasTable && !store->Prepare(true, failure)) return nullptr;
  // In WAL mode NORMAL syncs at checkpoints only: a crash of the game still
  // leaves a consistent save, a power cut may lose the last few commits, and
  // a periodic save no longer waits for the disk. Without shared memory (the
  // browser) the store keeps a rollback journal.
  const char* journalMode =
      PersistentFiles::SupportsWriteAheadLog() ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE";
  if (!Execute(db, journalMode, failure) || !Execute(db, "PRAGMA synchronous = NORMAL", failure)) return nullptr;
  if (!hasTable && (!Execute(db, kSchema, failure) || !store->Prepare(true, failure))) return nullptr;
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  store->access_ = Access::ReadWrite;
  // A save of ours made with a wider mode (an older version, another umask)
  // is narrowed; SQLite gives its journals the main file's mode.
  if (path != kInMemoryPath) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::error_code exists;
      if (fs::exists(path + suffix, exists)) OwnerOnlyFile::Narrow(path + suffix);
    }
  }
  return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::TryOpenForReading(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return nullptr;
  // "immutable" reads the main file as it is, creating no index or log
  // beside it: a read-only file would give them its own read-only
  // permissions, and they would keep the file read-only once it is writable
  // again. A log with content must be read, though, so then the plain
  // read-only connection goes first.
  const std::string plain = path;
  const std::string immutable = "file:" + path + "?immutable=1";
  const bool logHasContent = fs::file_size(path + "-wal", ec) > 0 && !ec;
  std::string names[] = {immutable, plain};
  if (logHasContent || access(path.c_str(), W_OK) == 0) std::swap(names[0], names[1]);
  GivePageCacheItsOwnBuffer();
  for (const std::string& name : names) {
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READONLY | (name == plain ? 0 : SQLITE_OPEN_URI);
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(path, db));
    if (rc != SQLITE_OK) continue;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    OpenFailure failure;
    if (!QuickCheck(db, failure) || !store->Prepare(false, failure)) continue;
    store->access_ = Access::ReadOnly;
    return store;
  }
  return nullptr;
}

bool PreferenceStore::Reopen() {
  // SQLite shares one file handle per file within a process, so the
  // read-only connection is closed first or the new one would inherit it.
  Close();
  OpenFailure failure;
  std::unique_ptr<PreferenceStore> reopened = TryOpen(path_, failure);
  if (!reopened) reopened = TryOpenForReading(path_);
  if (!reopened) return false;
  std::swap(db_, reopened->db_);
  for (auto [mine, theirs] : {std::pair{&select_, &reopened->select_}, {&upsert_, &reopened->upsert_},
                              {&exists_, &reopened->exists_}, {&delete_, &reopened->delete_},
                              {&deleteAll_, &reopened->deleteAll_}}) {
    std::swap(*mine, *theirs);
  }
  access_ = reopened->access_;
  return access_ == Access::ReadWrite;
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path,
                                                       std::chrono::system_clock::time_point now) {
  OpenFailure failure;
  if (auto store = TryOpen(path, failure)) return store;
  std::error_code ec;
  if (failure.fileIsBad && path != kInMemoryPath && fs::is_regular_file(path, ec)) {
    // Only a file of ours that was read and found bad is moved aside; a
    // directory under the store's name stays.
    const std::string reason = failure.problem;
    const std::string aside = AsidePath(path, now);
    if (MoveAside(path, aside, failure.problem)) {
      Log::Warning("Preference store " + path + " could not be read (" + reason + "); moved it to " + aside +
                   " and started a fresh one");
      failure = OpenFailure();
      if (auto store = TryOpen(path, failure)) return store;
    }
  } else if (path != kInMemoryPath) {
    // The disk, not the file: play on from what can be read.
    if (auto store = TryOpenForReading(path)) {
      store->SetSavingProblem(failure.problem);
      return store;
    }
  }
  Log::Error("Preference store " + path + " could not be opened (" + failure.problem +
             "); keeping preferences in memory for this run, saving is off");
  auto store = InMemory();
  // Nothing is ever written over a save that could not be read.
  store->savingProblem_ = failure.problem;
  return store;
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
