// DesktopReachability in the browser build: the page cannot see network
// interfaces; the browser says whether it is online.

#include <emscripten.h>

#include "platform/services/desktop/desktop_reachability.h"

NetworkReachability DesktopReachability::internetReachability() const {
  const bool online = EM_ASM_INT({ return (typeof navigator === 'undefined' || navigator.onLine) ? 1 : 0; });
  return online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}
