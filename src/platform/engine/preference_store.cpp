// PreferenceStore: reads, writes held pending until they reach the file, and
// transactions. Opening lives in preference_store_open.cpp.
#include "platform/engine/preference_store.h"

#include <sqlite3.h>

#include <limits>

#include "platform/engine/persistent_files.h"
#include "platform/engine/log.h"

namespace {

// These tags are stored beside each value and compared on reading, so renaming one would make
// existing rows of that type read as defaults.
constexpr const char* kIntType = "int";
constexpr const char* kFloatType = "float";
constexpr const char* kStringType = "string";

// Binds a view as text. An empty view may have a null data pointer, which
// SQLite would bind as NULL rather than as "".
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // The length is passed because a view need not end in a zero. SQLITE_STATIC means SQLite keeps
  // the pointer without copying, so the text must outlive the step that uses it.
  sqlite3_bind_text(statement, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                    SQLITE_STATIC);
}

// Leaves a reused statement ready for its next use when a call returns.
struct StatementReset {
  sqlite3_stmt* statement;
  ~StatementReset() {
    // Ends the execution first, then drops the bindings, which may point at text owned by the
    // caller.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

std::string Message(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// The case numbers must match the numeric values of Change::Kind. Whatever is not 0 or 1 is named
// a string, so callers sort out Deleted beforehand.
const char* TypeName(int kind) {
  switch (kind) {
    case 0: return kIntType;
    case 1: return kFloatType;
    default: return kStringType;
  }
}

}  // namespace

std::string PreferenceStore::Quoted(std::string_view key) {
  std::string quoted = "\"";
  quoted.append(key).append("\"");
  return quoted;
}

void PreferenceStore::LogFailure(const std::string& what, const std::string& problem) const {
  Log::Error("Preference store " + path_ + ": could not " + what + ": " + problem);
}

// ------------------------------------------------------------------ reads

const PreferenceStore::Change* PreferenceStore::Pending(std::string_view key) const {
  // Null means that no change waits for this key and the file decides. The pointer leads into
  // pending_, so it must not be kept across a write or flush.
  auto found = pending_.find(key);
  return found == pending_.end() ? nullptr : &found->second;
}

// On success the statement is left standing on its row so that the caller can read the value from
// column 1; the caller therefore holds the StatementReset. A pending DeleteAll hides the rows
// still in the file.
bool PreferenceStore::FindValue(std::string_view key, std::string& type) const {
  if (!select_ || pendingDeleteAll_) return false;
  BindText(select_, 1, key);
  int rc = sqlite3_step(select_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure("read " + Quoted(key), Message(db_));
  if (rc != SQLITE_ROW) return false;
  const unsigned char* text = sqlite3_column_text(select_, 0);
  type = text ? reinterpret_cast<const char*>(text) : "";
  return true;
}

bool PreferenceStore::ReadInteger(std::string_view key, int64_t& value) const {
  // A pending change wins over the file, even a deletion or one of another type. The value is then
  // set regardless, so it means something only when the result is true.
  if (const Change* change = Pending(key)) {
    value = change->integer;
    return change->kind == Change::Kind::Int;
  }
  if (!select_) return false;
  StatementReset reset{select_};
  std::string type;
  if (!FindValue(key, type) || type != kIntType || sqlite3_column_type(select_, 1) != SQLITE_INTEGER) return false;
  value = sqlite3_column_int64(select_, 1);
  return true;
}

// An empty result covers an absent key, a pending deletion and a failed read alike; the Load
// methods then use the default without a warning of their own.
std::string PreferenceStore::TypeOf(std::string_view key) const {
  if (const Change* change = Pending(key)) {
    return change->kind == Change::Kind::Deleted ? "" : TypeName(static_cast<int>(change->kind));
  }
  if (!select_) return "";
  StatementReset reset{select_};
  std::string type;
  return FindValue(key, type) ? type : "";
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
  int64_t value = 0;
  // Only SetInt writes "int" rows, but the file may have been edited by hand.
  if (!ReadInteger(key, value) || value < std::numeric_limits<int32_t>::min() ||
      value > std::numeric_limits<int32_t>::max()) {
    // A stored 3000000000 gives the default here instead of wrapping to -1294967296.
    return defaultValue;
  }
  return static_cast<int32_t>(value);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  if (const Change* change = Pending(key)) {
    return change->kind == Change::Kind::Float ? static_cast<float>(change->real) : defaultValue;
  }
  if (!select_) return defaultValue;
  StatementReset reset{select_};
  std::string type;
  if (!FindValue(key, type) || type != kFloatType) return defaultValue;
  // An integer cell is accepted as well, so a whole number such as 2 under a float key reads as
  // 2.0.
  int columnType = sqlite3_column_type(select_, 1);
  // SQLite stores NaN as NULL; it reads back as the default.
  if (columnType != SQLITE_FLOAT && columnType != SQLITE_INTEGER) return defaultValue;
  return static_cast<float>(sqlite3_column_double(select_, 1));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  if (const Change* change = Pending(key)) {
    return change->kind == Change::Kind::String ? change->text : std::string(defaultValue);
  }
  if (!select_) return std::string(defaultValue);
  StatementReset reset{select_};
  std::string type;
  if (!FindValue(key, type) || type != kStringType || sqlite3_column_type(select_, 1) != SQLITE_TEXT) {
    return std::string(defaultValue);
  }
  const unsigned char* text = sqlite3_column_text(select_, 1);
  // Asked for after the text, so it counts the bytes of that same representation. Using it rather
  // than a terminator keeps zero bytes inside the text.
  int size = sqlite3_column_bytes(select_, 1);
  if (!text) return std::string();
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

// Answers for an entry of any type, since the value itself is not examined. As with the other
// reads, pending changes come first and a pending DeleteAll hides the file's rows.
bool PreferenceStore::HasKey(std::string_view key) const {
  if (const Change* change = Pending(key)) return change->kind != Change::Kind::Deleted;
  if (!exists_ || pendingDeleteAll_) return false;
  StatementReset reset{exists_};
  BindText(exists_, 1, key);
  int rc = sqlite3_step(exists_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure("read " + Quoted(key), Message(db_));
  return rc == SQLITE_ROW;
}

int32_t PreferenceStore::LoadInt(std::string_view key, int32_t defaultValue, int32_t min, int32_t max) const {
  const std::string type = TypeOf(key);
  if (type.empty()) return defaultValue;
  const std::string fallback = "; using " + std::to_string(defaultValue);
  // Read in 64 bits so that a number too large for int32_t is reported with its real value. With
  // limits 0 to 10, a stored 42 logs a warning and gives the default.
  int64_t value = 0;
  if (type != kIntType || !ReadInteger(key, value)) {
    Log::Warning("Preference " + Quoted(key) + " is not a whole number" + fallback);
    return defaultValue;
  }
  if (value < min || value > max) {
    Log::Warning("Preference " + Quoted(key) + " holds " + std::to_string(value) + ", outside " +
                 std::to_string(min) + " to " + std::to_string(max) + fallback);
    return defaultValue;
  }
  return static_cast<int32_t>(value);
}

std::string PreferenceStore::LoadString(std::string_view key, std::string_view defaultValue) const {
  const std::string type = TypeOf(key);
  if (type.empty()) return std::string(defaultValue);
  // The type is checked here only to log the mismatch; GetString would return the default
  // silently.
  if (type != kStringType) {
    Log::Warning("Preference " + Quoted(key) + " is not a text; using \"" + std::string(defaultValue) + "\"");
    return std::string(defaultValue);
  }
  return GetString(key, defaultValue);
}

// ----------------------------------------------------------------- writes

void PreferenceStore::Write(std::string_view key, Change change) {
  // Each key has at most one pending change, so a later write replaces an earlier one that has not
  // reached the file.
  auto found = pending_.find(key);
  if (found == pending_.end() && !spareChanges_.empty()) {
    // A node of an earlier save, key and text buffers included: the
    // periodic saves write the same keys again and again.
    auto node = std::move(spareChanges_.back());
    spareChanges_.pop_back();
    // A map key can be changed only while its node is outside the map, so this comes before the
    // insert.
    node.key().assign(key);
    node.mapped() = std::move(change);
    pending_.insert(std::move(node));
  } else if (found == pending_.end()) {
    pending_.emplace(std::string(key), std::move(change));
  } else {
    found->second = std::move(change);
  }
  // Outside a transaction this tries to write at once. The result is not needed here: on failure
  // the change stays in pending_ for the next flush.
  Flush();
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
  Change change;
  change.kind = Change::Kind::Int;
  change.integer = value;
  Write(key, std::move(change));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  Change change;
  change.kind = Change::Kind::Float;
  change.real = value;
  Write(key, std::move(change));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Change change;
  change.kind = Change::Kind::String;
  change.text = std::string(value);
  Write(key, std::move(change));
}

// Relies on a default-constructed Change being of kind Deleted.
void PreferenceStore::DeleteKey(std::string_view key) { Write(key, Change()); }

void PreferenceStore::DeleteAll() {
  // Earlier changes would be wiped anyway. Changes made after this call gather in pending_ again
  // and are applied after the deletion.
  pending_.clear();
  pendingDeleteAll_ = true;
  Flush();
}

// Transactions nest by counting: at depth 2 the inner commit only lowers the count to 1, and the
// outer one writes everything together.
void PreferenceStore::BeginTransaction() { ++transactionDepth_; }

void PreferenceStore::CommitTransaction() {
  // An unmatched commit leaves the depth at 0 instead of going negative, and just flushes.
  if (transactionDepth_ > 0) --transactionDepth_;
  Flush();
}

bool PreferenceStore::Save() {
  // Reports false inside a transaction even when nothing is pending.
  if (transactionDepth_ > 0) return false;
  return Flush();
}

// Expects the parameters to be bound already and clears them on return, so every run needs its own
// binding. Success is SQLITE_DONE, as these statements yield no rows.
bool PreferenceStore::RunWrite(sqlite3_stmt* statement, std::string& problem) const {
  StatementReset reset{statement};
  if (sqlite3_step(statement) == SQLITE_DONE) return true;
  problem = Message(db_);  // before the reset
  return false;
}

bool PreferenceStore::WritePending(std::string& problem) {
  // The deletion must run before the single changes, or it would remove values set after
  // DeleteAll. This function stops at the first failure and leaves pending_ untouched; Flush rolls
  // back what was done.
  if (pendingDeleteAll_ && !RunWrite(deleteAll_, problem)) return false;
  for (const auto& [key, change] : pending_) {
    if (change.kind == Change::Kind::Deleted) {
      BindText(delete_, 1, key);
      if (!RunWrite(delete_, problem)) return false;
      continue;
    }
    BindText(upsert_, 1, key);
    // The tag is a string literal, so the static binding holds and -1 lets SQLite find its end.
    sqlite3_bind_text(upsert_, 2, TypeName(static_cast<int>(change.kind)), -1, SQLITE_STATIC);
    switch (change.kind) {
      case Change::Kind::Int: sqlite3_bind_int64(upsert_, 3, change.integer); break;
      case Change::Kind::Float: sqlite3_bind_double(upsert_, 3, change.real); break;
      // Only String arrives here, because deletions were dealt with above.
      default: BindText(upsert_, 3, change.text); break;
    }
    if (!RunWrite(upsert_, problem)) return false;
  }
  return true;
}

// Writes all pending changes in one SQLite transaction, so the file gets either all of them or
// none. True means nothing is left to write; on every false return the changes stay in memory and
// a later call tries again.
bool PreferenceStore::Flush() {
  if (transactionDepth_ > 0) return false;
  if (pending_.empty() && !pendingDeleteAll_) return true;
  // A run that could not read its save keeps everything in memory: nothing
  // is written over the file it could not read.
  if (!db_ || (IsInMemory() && !IsSaving())) return false;
  // A store opened for reading only has to be reopened before it can write; if that fails, the
  // changes go on waiting.
  if (access_ == Access::ReadOnly && !Reopen()) return false;
  std::string problem;
  // IMMEDIATE takes the write lock at once, so a busy file fails here and
  // not half-way through the changes.
  bool written = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!written) problem = Message(db_);
  written = written && WritePending(problem);
  if (written && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    // Taken before the rollback below, which would replace the connection's error message.
    problem = Message(db_);
    written = false;
  }
  if (!written) {
    // A failed COMMIT may leave the transaction open; it must not linger.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    SetSavingProblem(problem);
    return false;
  }
  // The written changes' nodes wait for the next save (a bounded number:
  // the game saves a few dozen keys).
  while (!pending_.empty() && spareChanges_.size() < kSpareChanges)
    spareChanges_.push_back(pending_.extract(pending_.begin()));
  // Drops the nodes that did not fit among the spares. Clearing happens only after a successful
  // COMMIT, since until then pending_ is the only copy of these changes.
  pending_.clear();
  pendingDeleteAll_ = false;
  SetSavingProblem("");
  // In the browser the committed file is copied to its persistent storage.
  if (!IsInMemory()) PersistentFiles::Flush();
  return true;
}

// Logs only when the state changes, so the same failure on every save gives one line rather than
// many. An empty problem means that saving works.
void PreferenceStore::SetSavingProblem(const std::string& problem) {
  if (problem == savingProblem_) return;
  if (problem.empty()) {
    Log::Info("Preference store " + path_ + ": saving works again");
  } else {
    Log::Error("Preference store " + path_ + ": saving is off (" + problem +
               "); the game plays on and tries again at the next save");
  }
  savingProblem_ = problem;
}
