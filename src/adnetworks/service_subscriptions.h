#pragma once
// ServiceSubscriptions: the event listeners one adapter has on the ad
// mediation service, removed together. Removal is skipped when the service
// is no longer the current World's (it went with its World).

#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/event.h"
#include "platform/services/ad_mediation_service.h"

namespace AdNetworks {

class ServiceSubscriptions {
 public:
  ServiceSubscriptions() = default;
  ServiceSubscriptions(const ServiceSubscriptions&) = delete;
  ServiceSubscriptions& operator=(const ServiceSubscriptions&) = delete;

  /// Subscribes `listener` to `event` of `service`.
  template <class... Args, class Listener>
  void Add(AdMediationService& service, Event<Args...>& event, Listener listener) {
    service_ = &service;
    EventToken token = event.Add(std::move(listener));
    removers_.push_back([&event, token] { event.Remove(token); });
  }
  /// Removes every listener added.
  void Clear() {
    if (service_ && service_ == AdMediationService::Find())
      for (auto& remove : removers_) remove();
    removers_.clear();
    service_ = nullptr;
  }
  bool empty() const { return removers_.empty(); }

 private:
  AdMediationService* service_ = nullptr;
  std::vector<std::function<void()>> removers_;
};

}  // namespace AdNetworks
