/*
 * Turns each ad request into an entry in calls_ and holds back answers that a test wants on a
 * later frame. The request overrides do nothing but call Record, so no request raises an event.
 * Later fills later_ and BeginFrame empties it before running what it held. CallsOf and CountOf
 * read the recorded list without changing it.
 */
#include "support/scripted_ad_mediation_service.h"

#include <utility>

void ScriptedAdMediationService::Record(std::string operation, std::string adUnitId, std::string argument) {
  calls_.push_back({std::move(operation), std::move(adUnitId), std::move(argument)});
}

void ScriptedAdMediationService::InitializeSdk() { Record("InitializeSdk"); }

void ScriptedAdMediationService::SetHasUserConsent(bool hasConsent) {
  // The flag is kept as capitalised text, so an expected Call has to spell it "True" or "False".
  Record("SetHasUserConsent", {}, hasConsent ? "True" : "False");
}

void ScriptedAdMediationService::ShowMediationDebugger() { Record("ShowMediationDebugger"); }

void ScriptedAdMediationService::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  // Any position other than TopCenter is recorded as "BottomCenter".
  Record("CreateBanner", adUnitId, position == BannerPosition::TopCenter ? "TopCenter" : "BottomCenter");
}

void ScriptedAdMediationService::SetBannerPlacement(const std::string& adUnitId,
                                                    const std::string& placement) {
  Record("SetBannerPlacement", adUnitId, placement);
}

void ScriptedAdMediationService::ShowBanner(const std::string& adUnitId) { Record("ShowBanner", adUnitId); }

void ScriptedAdMediationService::HideBanner(const std::string& adUnitId) { Record("HideBanner", adUnitId); }

void ScriptedAdMediationService::DestroyBanner(const std::string& adUnitId) {
  Record("DestroyBanner", adUnitId);
}

void ScriptedAdMediationService::LoadInterstitial(const std::string& adUnitId) {
  Record("LoadInterstitial", adUnitId);
}

void ScriptedAdMediationService::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
  Record("ShowInterstitial", adUnitId, placement);
}

void ScriptedAdMediationService::LoadRewardedAd(const std::string& adUnitId) {
  Record("LoadRewardedAd", adUnitId);
}

void ScriptedAdMediationService::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
  Record("ShowRewardedAd", adUnitId, placement);
}

void ScriptedAdMediationService::BeginFrame() {
  // Answers queued by the answers themselves wait for the frame after.
  std::vector<std::function<void()>> due = std::move(later_);
  // A moved-from vector is valid but its content is unspecified, so clearing makes sure no answer
  // runs twice.
  later_.clear();
  for (auto& answer : due) answer();
}

void ScriptedAdMediationService::Later(std::function<void()> answer) { later_.push_back(std::move(answer)); }

// Returns copies, so the result stays usable after ClearCalls.
std::vector<ScriptedAdMediationService::Call> ScriptedAdMediationService::CallsOf(
    const std::string& operation) const {
  std::vector<Call> found;
  for (const Call& call : calls_)
    if (call.operation == operation) found.push_back(call);
  return found;
}

int ScriptedAdMediationService::CountOf(const std::string& operation) const {
  return static_cast<int>(CallsOf(operation).size());
}
