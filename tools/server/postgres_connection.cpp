/*
 * Wraps one libpq connection: it runs SQL, keeps prepared statements for reuse, and turns failures
 * into StoreError. Run and Execute hand a failed result to Fail, which records the message and
 * SQLSTATE in failure_ before throwing.
 */
#include "postgres_connection.h"

#include <libpq-fe.h>

#include "stats_store.h"

PostgresConnection::PostgresConnection(const std::string& uri) {
  connection_ = PQconnectdb(uri.c_str());
  if (PQstatus(connection_) != CONNECTION_OK) {
    // libpq returns a null connection only when it cannot allocate one. The text is copied here
    // because PQfinish frees the original.
    std::string why = connection_ != nullptr ? PQerrorMessage(connection_) : "out of memory";
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    // Released by hand, since a destructor does not run when its constructor throws.
    PQfinish(connection_);
    connection_ = nullptr;
    // The URI may carry a password: it is not repeated.
    throw StoreError("cannot connect to the PostgreSQL database: " + why);
  }
  // Without this, libpq prints the database's notices to stderr.
  PQsetNoticeProcessor(connection_, [](void*, const char*) {}, nullptr);
}

PostgresConnection::~PostgresConnection() { PQfinish(connection_); }

bool PostgresConnection::healthy() const { return PQstatus(connection_) == CONNECTION_OK; }

// Takes over result and frees it. The SQLSTATE is copied first because it points into that result;
// a null result leaves the state empty.
void PostgresConnection::Fail(pg_result* result, const std::string& what) {
  failure_.message = PQerrorMessage(connection_);
  const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  failure_.state = state != nullptr ? state : "";
  PQclear(result);
  while (!failure_.message.empty() && failure_.message.back() == '\n') failure_.message.pop_back();
  throw StoreError(what + ": " + failure_.message);
}

void PostgresConnection::Execute(const std::string& sql) {
  PGresult* result = PQexec(connection_, sql.c_str());
  ExecStatusType status = PQresultStatus(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(result, "database error");
  PQclear(result);
}

PostgresConnection::Rows PostgresConnection::Run(const std::string& sql, const std::vector<Parameter>& parameters) {
  // Statements are keyed by their SQL text and named s0, s1 and so on. The entry is added only
  // after PQprepare succeeds, so a failed statement is prepared afresh next time.
  auto found = prepared_.find(sql);
  if (found == prepared_.end()) {
    std::string name = "s" + std::to_string(prepared_.size());
    PGresult* result = PQprepare(connection_, name.c_str(), sql.c_str(), 0, nullptr);
    if (PQresultStatus(result) != PGRES_COMMAND_OK) Fail(result, "cannot prepare a statement");
    PQclear(result);
    found = prepared_.emplace(sql, name).first;
  }
  std::vector<const char*> values;
  std::vector<int> lengths;
  for (const Parameter& parameter : parameters) {
    // A null pointer sends SQL NULL, unlike an empty string. The pointers borrow from parameters,
    // which outlives the call.
    values.push_back(parameter ? parameter->c_str() : nullptr);
    lengths.push_back(parameter ? static_cast<int>(parameter->size()) : 0);
  }
  PGresult* result = PQexecPrepared(connection_, found->second.c_str(), static_cast<int>(values.size()),
                                    values.data(), lengths.data(), nullptr, 0);
  ExecStatusType status = PQresultStatus(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(result, "database error");
  Rows rows;
  const int count = PQntuples(result), columns = PQnfields(result);
  for (int row = 0; row < count; ++row) {
    std::vector<std::string>& out = rows.emplace_back();
    for (int column = 0; column < columns; ++column)
      out.emplace_back(PQgetvalue(result, row, column), PQgetlength(result, row, column));
  }
  // The count comes as text, "3" after an UPDATE of three rows, and is empty for commands that
  // have none, which gives 0.
  const char* tuples = PQcmdTuples(result);
  changed_ = tuples != nullptr && *tuples != '\0' ? std::stoll(tuples) : 0;
  PQclear(result);
  return rows;
}

// Quoting each item keeps commas, braces, empty strings and the word NULL as plain text: the items
// a and b"c become {"a","b\"c"}, and no items give {}.
std::string PostgresTextArray(const std::vector<std::string>& items) {
  std::string literal = "{";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) literal += ',';
    literal += '"';
    for (char c : items[i]) {
      if (c == '"' || c == '\\') literal += '\\';
      literal += c;
    }
    literal += '"';
  }
  return literal + "}";
}
