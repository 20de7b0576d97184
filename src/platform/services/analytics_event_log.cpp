/*
 * Turns each analytics event into one JSON line, appends it to a log file and, when an upload
 * address is set, also queues it for posting. Append writes to disk before it queues; EndFrame
 * decides when a batch is due, and SendBatch posts the front of the queue without removing it. The
 * server's answer then either takes those events off the queue and rewrites the unsent file, or
 * sets the wait before the next try. One batch is in flight at a time.
 */
#include "platform/services/analytics_event_log.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/engine/owner_only_file.h"
#include "platform/engine/utc_text.h"
#include "platform/engine/world.h"
#include "platform/net/http_client.h"

AnalyticsEventLog::AnalyticsEventLog(Options options) : options_(std::move(options)) { LoadUnsent(); }

std::string AnalyticsEventLog::path() const {
  if (options_.directory.empty()) return {};
  return (std::filesystem::path(options_.directory) / options_.fileName).string();
}

// Also empty without an upload address, which makes LoadUnsent read nothing and SaveUnsent write
// nothing.
std::string AnalyticsEventLog::unsentPath() const {
  if (options_.directory.empty() || options_.uploadUrl.empty()) return {};
  return (std::filesystem::path(options_.directory) / options_.unsentFileName).string();
}

void AnalyticsEventLog::LoadUnsent() {
  const std::string file = unsentPath();
  if (file.empty()) return;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    // A line cut short by a crash is not an event.
    if (line.empty() || !nlohmann::json::accept(line)) continue;
    state_->unsent.push_back(std::move(line));
  }
  const bool tooMany = static_cast<int>(state_->unsent.size()) > options_.maxUnsent;
  while (static_cast<int>(state_->unsent.size()) > options_.maxUnsent) state_->unsent.pop_front();
  // Dropped events must leave the file too, or the next start would load them again.
  if (tooMany) SaveUnsent(*state_, file);
}

void AnalyticsEventLog::SaveUnsent(const State& state, const std::string& path) {
  if (path.empty()) return;
  std::string text;
  for (const std::string& line : state.unsent) text += line + "\n";
  std::string problem;
  if (!OwnerOnlyFile::Replace(path, text, problem))
    Log::Warning("Analytics: the unsent events could not be kept (" + problem + ")");
}

void AnalyticsEventLog::Append(const std::string& source, const std::string& name,
                               const std::vector<AnalyticsParameter>& parameters) {
  // The ordered object keeps insertion order; a repeated name keeps its first place and takes the
  // last value.
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  for (const AnalyticsParameter& parameter : parameters) {
    if (const auto* text = std::get_if<std::string>(&parameter.value))
      fields[parameter.name] = *text;
    else
      fields[parameter.name] = std::get<int64_t>(parameter.value);
  }
  nlohmann::ordered_json event;
  event["time"] = UtcText(options_.now(), "%Y-%m-%dT%H:%M:%SZ");
  event["source"] = source;
  event["name"] = name;
  event["parameters"] = std::move(fields);
  // Invalid UTF-8 in a name or value is replaced rather than ending the game.
  std::string line = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  WriteLine(line);
  if (options_.uploadUrl.empty()) return;
  // The wait is counted from the event that enters an empty queue; later ones do not restart it.
  if (state_->unsent.empty() && World::HasCurrent())
    state_->oldestSince = World::Current().time().unscaledTime;
  std::string problem;
  if (const std::string file = unsentPath(); !file.empty() && !OwnerOnlyFile::Append(file, line + "\n", problem))
    Log::Warning("Analytics: the unsent events could not be kept (" + problem + ")");
  state_->unsent.push_back(std::move(line));
  // Nothing is dropped while a batch is in flight: its answer removes that many events from the
  // front, so a drop here would make it remove one that was never sent.
  if (static_cast<int>(state_->unsent.size()) > options_.maxUnsent && state_->inFlight == 0) {
    state_->unsent.pop_front();
    Log::Warning("Analytics: too many unsent events; the oldest is dropped");
    SaveUnsent(*state_, unsentPath());
  }
}

void AnalyticsEventLog::WriteLine(const std::string& line) {
  const std::string file = path();
  if (file.empty()) return;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  // The 1 counts the newline. With a limit of 1048576, a file of 1048500 bytes and a line of 80
  // make 1048581, so the file is renamed first. A missing file sets the error and skips this.
  if (!error && size + line.size() + 1 > options_.rotateBytes) {
    std::filesystem::path rotated = std::filesystem::path(file).replace_extension(".1.jsonl");
    std::filesystem::rename(file, rotated, error);
    if (error) Log::Warning("Analytics: " + file + " could not be rotated: " + error.message());
  }
  std::string problem;
  if (!OwnerOnlyFile::Append(file, line + "\n", problem)) Log::Warning("Analytics: could not write to " + file);
}

void AnalyticsEventLog::EndFrame() {
  if (options_.uploadUrl.empty() || state_->unsent.empty() || state_->inFlight > 0) return;
  const double now = World::Current().time().unscaledTime;
  if (now < state_->notBefore) return;
  const double waited = now - state_->oldestSince;
  if (static_cast<int>(state_->unsent.size()) < options_.batchSize && waited < options_.batchSeconds) return;
  SendBatch();
}

void AnalyticsEventLog::SendBatch() {
  HttpClient* client = World::Current().GetSystem<HttpClient>();
  if (!client) return;
  const int count = std::min<int>(static_cast<int>(state_->unsent.size()), options_.batchSize);
  std::string body;
  for (int i = 0; i < count; ++i) body += state_->unsent[i] + "\n";
  // Set before the post, so that the callback's reset to 0 comes after it even if the answer
  // arrives during the call.
  state_->inFlight = count;
  // The answer may come after this object is gone, so the callback holds a weak reference and
  // copies of the options, not the object itself.
  std::weak_ptr<State> weak = state_;
  client->Post(
      options_.uploadUrl, std::move(body), "application/x-ndjson",
      [weak, count, batchSeconds = options_.batchSeconds, maxRetry = options_.maxRetrySeconds,
       unsentFile = unsentPath()](const HttpResponse& response) {
        std::shared_ptr<State> state = weak.lock();
        if (!state) return;
        state->inFlight = 0;
        const double now = World::HasCurrent() ? World::Current().time().unscaledTime : 0;
        if (response.ok()) {
          for (int i = 0; i < count && !state->unsent.empty(); ++i) state->unsent.pop_front();
          // Events left over start a new wait: of 45 queued, two batches of 20 go out at once one
          // after the other, and the last 5 wait for more events or the full period.
          state->oldestSince = now;
          // Taken by the server: those events must not go out again next start.
          SaveUnsent(*state, unsentFile);
          if (state->failures > 0) Log::Info("Analytics: the server takes events again");
          state->failures = 0;
        } else {
          // A failing server is asked again after one period, then two, four...
          // up to the cap; the outage is told once, not at every try.
          ++state->failures;
          // With a period of 10 and a cap of 300 the waits are 10, 20, 40, 80, 160, then 300
          // instead of 320. Limiting the exponent to 30 keeps the factor bounded in a long outage.
          const double wait = std::min(maxRetry, batchSeconds * std::ldexp(1.0, std::min(state->failures - 1, 30)));
          state->notBefore = now + wait;
          if (state->failures == 1)
            Log::Warning("Analytics: the server does not take events (" +
                         (response.status ? "status " + std::to_string(response.status) : response.error) +
                         "); they are kept and tried again later");
        }
      });
}
