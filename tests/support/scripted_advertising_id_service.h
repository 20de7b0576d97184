#pragma once
// ScriptedAdvertisingIdService: the advertising identifier of tests. Requests
// wait until the test answers them.

#include <string>
#include <utility>
#include <vector>

#include "platform/services/advertising_id_service.h"

class ScriptedAdvertisingIdService : public AdvertisingIdService {
 public:
  void RequestAdvertisingIdentifierAsync(Done done) override {
    ++requests;
    waiting.push_back(std::move(done));
  }
  /// Answers every waiting request; false when none waited.
  bool Answer(const std::string& advertisingId, bool trackingEnabled = true, const std::string& error = "") {
    if (waiting.empty()) return false;
    std::vector<Done> answering = std::move(waiting);
    waiting.clear();
    for (Done& done : answering) done(advertisingId, trackingEnabled, error);
    return true;
  }
  int requests = 0;
  std::vector<Done> waiting;
};
