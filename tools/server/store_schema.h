#pragma once
// The SQL that both stores share: the aggregate tables, their indexes, and
// how the aggregates are rebuilt from the raw tables after an erasure.
// Scopes: "*" counts every game, "g:" + game id one game.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "stats_store.h"

namespace store_schema {

/// The scope of all games and of one.
inline const char* kAllGames = "*";
inline std::string GameScope(const std::string& gameId) { return "g:" + gameId; }

/// "YYYY-MM-DDTHH" and "YYYY-MM-DD" of a received-at time.
inline std::string HourOf(const std::string& receivedAt) { return receivedAt.substr(0, 13); }
inline std::string DayOf(const std::string& receivedAt) { return receivedAt.substr(0, 10); }

/// CREATE TABLE / INDEX statements of the aggregates and the raw tables'
/// indexes (the raw tables themselves differ in their key columns).
const std::vector<std::string>& AggregateTables();
/// Empties the aggregates and fills them again from the raw tables.
const std::vector<std::string>& RebuildAggregates();
/// Takes one player's reports and events (?1, the advertising id) out of
/// the aggregates; run before their rows are deleted. Reads only that
/// player's rows.
const std::vector<std::string>& ErasePlayerFromAggregates();

/// What an erasure takes: one player's rows (?1, the advertising id), or
/// every row received before ?1 (a received-at time).
enum class Erasure { kPlayer, kReceivedBefore };
/// Runs one statement with ?1 bound and answers the rows it changed.
using BoundChange = std::function<int64_t(const std::string& sql)>;
/// Runs one statement without parameters.
using PlainStatement = std::function<void(const std::string& sql)>;
/// The statements of an erasure, in the caller's transaction: a player is
/// first taken out of the aggregates (cheap, their rows only); after a
/// retention sweep, which may touch any row, the aggregates are counted
/// again.
ErasedCounts Erase(Erasure what, const BoundChange& change, const PlainStatement& execute);

}  // namespace store_schema
