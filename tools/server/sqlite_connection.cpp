/*
 * Wraps one SQLite handle and a cache of prepared statements keyed by their SQL text. A caller
 * takes a Statement from Prepared, binds parameters counted from 1, then steps through its rows or
 * runs it out; the Statement owns nothing and is usable only while the connection lives. Failures
 * in opening, preparing and stepping become StoreError.
 */
#include "sqlite_connection.h"

#include <sqlite3.h>

#include <mutex>

#include "stats_store.h"

void SqliteConnection::Statement::Bind(int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may be gone before Step.
  sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}
void SqliteConnection::Statement::Bind(int index, int64_t value) { sqlite3_bind_int64(statement_, index, value); }
void SqliteConnection::Statement::BindNull(int index) { sqlite3_bind_null(statement_, index); }

bool SqliteConnection::Statement::Step() {
  int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  throw StoreError(std::string("database error: ") + sqlite3_errmsg(db_));
}

void SqliteConnection::Statement::Run() {
  while (Step()) {
  }
}

bool SqliteConnection::Statement::IsNull(int column) {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}
int64_t SqliteConnection::Statement::Integer(int column) { return sqlite3_column_int64(statement_, column); }
std::string SqliteConnection::Statement::Text(int column) {
  // The text is fetched before its length, since fetching may convert the value and change its
  // byte count. NULL gives an empty string.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  return text != nullptr ? std::string(text, sqlite3_column_bytes(statement_, column)) : std::string();
}
int SqliteConnection::Statement::Columns() { return sqlite3_column_count(statement_); }

SqliteConnection::SqliteConnection(const std::string& path, bool readOnly) {
  // SQLite counts every allocation under one process-wide lock, for
  // statistics that nothing here reads: with summaries read beside the
  // writer, that lock is what they wait for. Set before SQLite starts.
  static std::once_flag configured;
  std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    // A failed open can still leave a handle, and no destructor runs after a throwing constructor,
    // so it is closed here.
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError("cannot open the database \"" + path + "\": " + why);
  }
  sqlite3_busy_timeout(db_, 5000);
}

SqliteConnection::~SqliteConnection() {
  // SQLite refuses to close a connection that still has statements, so they are finalized first.
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

void SqliteConnection::Execute(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string why = message != nullptr ? message : "unknown error";
    sqlite3_free(message);
    throw StoreError(why);
  }
}

// The same SQL text yields the same handle, so taking it again restarts a Statement still in use.
SqliteConnection::Statement SqliteConnection::Prepared(const char* sql) {
  auto found = statements_.find(sql);
  if (found == statements_.end()) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
      throw StoreError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db_));
    found = statements_.emplace(sql, statement).first;
  }
  // A reset keeps the old bindings, so they are cleared separately; a parameter left unbound then
  // reads as NULL.
  sqlite3_reset(found->second);
  sqlite3_clear_bindings(found->second);
  return Statement(db_, found->second);
}

int64_t SqliteConnection::Changes() { return sqlite3_changes(db_); }
int64_t SqliteConnection::LastInsertId() { return sqlite3_last_insert_rowid(db_); }
