#pragma once
// The summary, the dashboard and the latest reports, read the same way in
// both stores. The summary and the dashboard read a few rows of the
// aggregates, whatever the number of reports. The caller runs the
// dashboard's and the reports' queries inside one read snapshot.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "stats_store.h"

using SqlRows = std::vector<std::vector<std::string>>;
/// Runs one query (parameters written ?1, ?2...) with text parameters and
/// answers its rows, every column as text.
using SqlQuery = std::function<SqlRows(const char* sql, const std::vector<std::string>& parameters)>;

/// Asks a single query: it needs no snapshot around it.
StatsSummary ReadSummary(const SqlQuery& query, const std::optional<std::string>& gameId);
StatsDashboard ReadDashboard(const SqlQuery& query, const std::optional<std::string>& gameId);
/// The last `limit` reports with their pairs, oldest first.
std::vector<ProgressReport> ReadReports(const SqlQuery& query, int64_t limit);
