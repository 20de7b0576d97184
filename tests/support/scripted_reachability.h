#pragma once
// ScriptedReachability: the reachability of tests.

#include "platform/services/reachability.h"

/// Tests: answers what the test set.
class ScriptedReachability : public Reachability {
 public:
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  NetworkReachability internetReachability() const override { return reachability; }
};
