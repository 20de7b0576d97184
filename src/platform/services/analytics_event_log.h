#pragma once
// AnalyticsEventLog: where the desktop's analytics events go. Each event is
// one JSON line in the data directory —
//   {"time":"2026-12-25T07:38:00Z","source":"game","name":"level_complete",
//    "parameters":{"item_id":0,"game_id":"com.cannonfall.game","score":"42"}}
// — with its parameters in the order given; the file is renamed to
// "<name>.1.jsonl" (replacing the older one) when it would grow past the
// size limit. When an upload address is set, events are also sent in
// batches (a POST of the same JSON lines) once enough have gathered or the
// oldest has waited long enough; a batch that fails is kept and tried
// again later, up to a cap beyond which the oldest unsent events are
// dropped (the lines stay in the file).
//
// Unsent events are kept on disk too ("analytics_unsent.jsonl" beside the
// log), so the ones still waiting at quit go out at the next start; an event
// leaves that file once the server has taken its batch, so it is not sent
// twice. After a failed batch the wait before the next try doubles, up to
// `maxRetrySeconds`; the outage is logged once, and its end once.
//
// A frame system: batches go out from EndFrame through the world's
// HttpClient (none: they wait). Main thread.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/frame_system.h"
#include "platform/services/analytics_parameter.h"

class AnalyticsEventLog : public FrameSystem {
 public:
  struct Options {
    /// Directory of the JSON lines file; empty writes no file.
    std::string directory;
    std::string fileName = "analytics.jsonl";
    /// Size at which the file is rotated.
    std::uintmax_t rotateBytes = 1024 * 1024;
    /// Where batches are posted; empty sends none.
    std::string uploadUrl;
    /// A batch goes out once this many events wait...
    int batchSize = 20;
    /// ...or the oldest has waited this many seconds of real time.
    double batchSeconds = 10;
    /// Unsent events kept at most.
    int maxUnsent = 1000;
    /// The longest wait between tries while the server fails.
    double maxRetrySeconds = 300;
    /// Where unsent events wait across runs (in `directory`).
    std::string unsentFileName = "analytics_unsent.jsonl";
    /// The wall clock of the "time" field.
    std::function<std::chrono::system_clock::time_point()> now = [] {
      return std::chrono::system_clock::now();
    };
  };

  explicit AnalyticsEventLog(Options options);

  /// Records one event from `source` ("game" for the analytics service,
  /// "engine" for the engine's usage analytics).
  void Append(const std::string& source, const std::string& name,
              const std::vector<AnalyticsParameter>& parameters);

  void EndFrame() override;

  /// The JSON lines file, or empty when none is written.
  std::string path() const;
  /// Events waiting to be sent (the batch in flight included).
  int unsent() const { return static_cast<int>(state_->unsent.size()); }
  /// The file of unsent events, or empty when none is kept.
  std::string unsentPath() const;

 private:
  struct State {
    std::deque<std::string> unsent;
    double oldestSince = 0;
    /// After a failed batch nothing is sent before this real time.
    double notBefore = 0;
    int inFlight = 0;
    /// Batches failed in a row.
    int failures = 0;
  };
  void WriteLine(const std::string& line);
  void SendBatch();
  void LoadUnsent();
  /// Writes the unsent events whole (after some left the queue).
  static void SaveUnsent(const State& state, const std::string& path);

  Options options_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};
