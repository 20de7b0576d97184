#pragma once
// DesktopReachability: the desktop's network reachability.

#include <functional>
#include <memory>

#include "platform/services/reachability.h"

/// Desktop: reachable through the local network while any interface other
/// than the loopback is up with an address. Asking the interfaces is a
/// system call that walks every address of the machine, too slow for a
/// frame, so the answer is read once when the system is made and then kept
/// fresh by a thread of its own every few seconds; a frame only reads the
/// kept answer. In the browser the page asks the browser, which is cheap.
class DesktopReachability : public Reachability {
 public:
  /// How the answer is found: by default the machine's interfaces.
  using Probe = std::function<NetworkReachability()>;
  /// Seconds between two looks at the interfaces.
  static constexpr double kRefreshSeconds = 2.0;

  explicit DesktopReachability(Probe probe = ReadInterfaces, double refreshSeconds = kRefreshSeconds);
  ~DesktopReachability() override;
  DesktopReachability(const DesktopReachability&) = delete;
  DesktopReachability& operator=(const DesktopReachability&) = delete;

  /// The kept answer; any thread, never waits.
  NetworkReachability internetReachability() const override;
  /// Asks the machine now (what the refresh does).
  static NetworkReachability ReadInterfaces();

 private:
  struct Watch;
  std::unique_ptr<Watch> watch_;
};
