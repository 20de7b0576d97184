// DesktopReachability in the browser build: the page cannot see network
// interfaces; the browser says whether it is online, cheaply, so it is
// asked every time (no watching thread).

#include <emscripten.h>

#include "platform/services/desktop/desktop_reachability.h"

struct DesktopReachability::Watch {
  Probe probe;
};

DesktopReachability::DesktopReachability(Probe probe, double) : watch_(std::make_unique<Watch>()) {
  watch_->probe = std::move(probe);
}

DesktopReachability::~DesktopReachability() = default;

NetworkReachability DesktopReachability::internetReachability() const { return watch_->probe(); }

NetworkReachability DesktopReachability::ReadInterfaces() {
  const bool online = EM_ASM_INT({ return (typeof navigator === 'undefined' || navigator.onLine) ? 1 : 0; });
  return online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}
