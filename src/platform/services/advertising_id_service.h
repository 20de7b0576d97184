#pragma once
// AdvertisingIdService: the device's advertising identifier. The request
// answers once, on the main thread, in a later frame, with the identifier,
// whether tracking is allowed, and an error text (empty when none).
// Backends: DesktopAdvertisingIdService (a random identifier made once per
// installation and kept in the data directory) and
// ScriptedAdvertisingIdService (tests answer). Found with
// World::Current().GetSystem<AdvertisingIdService>().

#include <functional>
#include <string>

#include "platform/engine/frame_system.h"

class AdvertisingIdService : public FrameSystem {
 public:
  using Done =
      std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>;
  virtual void RequestAdvertisingIdentifierAsync(Done done) = 0;
};
