#pragma once
// FixedReachability: a network that is as it was declared, whatever the
// machine's interfaces say; for runs that must not depend on them.

#include "platform/services/reachability.h"

class FixedReachability : public Reachability {
 public:
  explicit FixedReachability(NetworkReachability reachability) : reachability_(reachability) {}
  NetworkReachability internetReachability() const override { return reachability_; }

 private:
  NetworkReachability reachability_;
};
