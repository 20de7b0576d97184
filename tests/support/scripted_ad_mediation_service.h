#pragma once
// ScriptedAdMediationService: the test backend of the ad mediation service.
// It records every request in order and answers none by itself; a test
// raises the events it wants, either at once (the Event fields) or from the
// next frame's BeginFrame (Later), the way a real service answers.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/services/ad_mediation_service.h"

class ScriptedAdMediationService : public AdMediationService {
 public:
  /// One recorded request: the operation's name ("LoadInterstitial"...),
  /// the unit identifier (empty for service-wide calls) and its other
  /// argument as text (placement, position, consent flag), or empty.
  struct Call {
    std::string operation;
    std::string adUnitId;
    std::string argument;
    bool operator==(const Call&) const = default;
    /// How a test failure prints it.
    friend void PrintTo(const Call& call, std::ostream* os) {
      *os << call.operation << "(" << call.adUnitId << ", " << call.argument << ")";
    }
  };

  void InitializeSdk() override;
  void SetHasUserConsent(bool hasConsent) override;
  void ShowMediationDebugger() override;
  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  void DestroyBanner(const std::string& adUnitId) override;
  void LoadInterstitial(const std::string& adUnitId) override;
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override;
  void LoadRewardedAd(const std::string& adUnitId) override;
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override;

  /// Runs the answers queued with Later, in order.
  void BeginFrame() override;

  /// Queues an answer (usually raising an event) for the next frame.
  void Later(std::function<void()> answer);

  /// Every request so far, in order.
  const std::vector<Call>& calls() const { return calls_; }
  /// The requests of one operation, in order.
  std::vector<Call> CallsOf(const std::string& operation) const;
  /// How many requests of one operation were made.
  int CountOf(const std::string& operation) const;
  void ClearCalls() { calls_.clear(); }

 private:
  void Record(std::string operation, std::string adUnitId = {}, std::string argument = {});

  std::vector<Call> calls_;
  std::vector<std::function<void()>> later_;
};
