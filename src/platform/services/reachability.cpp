/*
 * Asks the current world's backend, and reads a missing world or a missing backend as not
 * reachable.
 */
#include "platform/services/reachability.h"

#include "platform/engine/world.h"

NetworkReachability Reachability::Current() {
  if (!World::HasCurrent()) return NetworkReachability::NotReachable;
  const Reachability* reachability = World::Current().GetSystem<Reachability>();
  return reachability ? reachability->internetReachability() : NetworkReachability::NotReachable;
}
