#pragma once
// PostgresConnection: one libpq connection and the statements prepared on
// it, each prepared once (by its SQL text) and reused. Not thread-safe: its
// owner keeps it to one thread at a time.

#include <map>
#include <optional>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

class PostgresConnection {
 public:
  using Rows = std::vector<std::vector<std::string>>;
  /// A parameter; nothing is SQL NULL.
  using Parameter = std::optional<std::string>;

  /// A failed statement: the message and the five-character SQLSTATE.
  struct Failure {
    std::string message;
    std::string state;
  };

  /// Connects to `uri`. Throws StoreError.
  explicit PostgresConnection(const std::string& uri);
  ~PostgresConnection();
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  /// Runs statements without parameters. Throws StoreError.
  void Execute(const std::string& sql);
  /// Runs `sql` (parameters $1, $2...) as a statement prepared on this
  /// connection at its first use; answers its rows as texts (NULL as "").
  /// Throws StoreError, with the SQLSTATE in failure().
  Rows Run(const std::string& sql, const std::vector<Parameter>& parameters);
  /// Rows changed by the last Run.
  long long changed() const { return changed_; }
  /// The last failure (state empty when the connection broke).
  const Failure& failure() const { return failure_; }
  /// False once the connection broke; its owner drops it.
  bool healthy() const;

 private:
  [[noreturn]] void Fail(pg_result* result, const std::string& what);

  pg_conn* connection_ = nullptr;
  std::map<std::string, std::string> prepared_;  ///< SQL -> statement name
  long long changed_ = 0;
  Failure failure_;
};

/// A text[] literal of `items`, for a text array parameter.
std::string PostgresTextArray(const std::vector<std::string>& items);
