#pragma once
// SimulatedAdNetworkSettings: how the desktop's simulated ad network behaves,
// unit by unit. A load answers after a latency drawn between the two bounds
// (real seconds); it fills with the unit's fill rate, and an unfilled load
// reports one of the unit's failure codes. Every draw comes from the
// network's own generator seeded with `seed`, so a run with one seed is the
// same every time. Plain data, filled by the game from its ad settings.

#include <cstdint>
#include <string>
#include <vector>

struct SimulatedAdUnitBehaviour {
  /// The unit identifier this behaviour is for.
  std::string identifier;
  /// A load answers after a latency within these bounds (real seconds).
  float loadSecondsMin = 0.5f;
  float loadSecondsMax = 2.0f;
  /// Chance (0..1) that a load fills.
  float fillRate = 1.0f;
  /// Codes an unfilled load reports, one picked at random (never empty).
  std::vector<int32_t> failureCodes{204};
};

struct SimulatedAdNetworkSettings {
  /// Seed of the network's own generator.
  uint32_t seed = 1;
  /// Real seconds from the initialise call to the service-ready event.
  float initSeconds = 0.3f;
  /// Countdown of a full-screen ad before its close button appears (real seconds).
  float interstitialSeconds = 5.0f;
  float rewardedSeconds = 15.0f;
  /// Code of the load failure reported while the machine is offline.
  int32_t offlineCode = -1009;
  /// Behaviour of identifiers listed here; any other uses `fallback`.
  std::vector<SimulatedAdUnitBehaviour> units;
  SimulatedAdUnitBehaviour fallback;

  /// The behaviour of `identifier`.
  const SimulatedAdUnitBehaviour& BehaviourOf(const std::string& identifier) const {
    for (const SimulatedAdUnitBehaviour& unit : units)
      if (unit.identifier == identifier) return unit;
    return fallback;
  }
};
