#pragma once
// SqliteConnection: one connection to the store's SQLite file and its
// prepared statements, each prepared once and reused. Not thread-safe: its
// owner keeps it to one thread at a time.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class SqliteConnection {
 public:
  /// A prepared statement, reset and cleared when taken.
  class Statement {
   public:
    Statement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
    void Bind(int index, const std::string& text);
    void Bind(int index, int64_t value);
    void BindNull(int index);
    /// True while there is a row. Throws StoreError.
    bool Step();
    void Run();
    bool IsNull(int column);
    int64_t Integer(int column);
    std::string Text(int column);
    int Columns();

   private:
    sqlite3* db_;
    sqlite3_stmt* statement_;
  };

  /// Opens (or, unless `readOnly`, makes) the file. Throws StoreError.
  SqliteConnection(const std::string& path, bool readOnly);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  /// Runs statements without parameters. Throws StoreError.
  void Execute(const std::string& sql);
  /// The statement of `sql`, prepared at its first use.
  Statement Prepared(const char* sql);
  /// Rows changed by the last statement.
  int64_t Changes();
  int64_t LastInsertId();

 private:
  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*> statements_;
};
