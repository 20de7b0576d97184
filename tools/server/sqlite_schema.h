#pragma once
// The SQLite store's tables: made when missing; a file of an earlier server
// (reports without the columns the aggregates need) is brought up to date
// and its aggregates counted from what it holds. Throws StoreError.

#include "sqlite_connection.h"

void CreateSqliteTables(SqliteConnection& db);
