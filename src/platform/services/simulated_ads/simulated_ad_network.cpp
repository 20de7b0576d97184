/*
 * Simulates an ad network as a set of slots, one per identifier and kind, driven by the frame
 * loop. A load draws its outcome and due time at once and stores them in the slot; BeginFrame
 * later finishes it and tells the listeners directly. Showing, closing, clicks and rewards go
 * through answers_ instead, which BeginFrame swaps out and delivers at its end. One full-screen ad
 * and one banner strip can exist at a time, and the full-screen ad holds the time scale at 0 until
 * CloseScreen puts it back.
 */
#include "platform/services/simulated_ads/simulated_ad_network.h"

#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/services/simulated_ads/banner_strip.h"
#include "platform/services/simulated_ads/house_ad_screen.h"

namespace {

/// Codes of a show that cannot happen: nothing loaded, another ad on screen.
constexpr int32_t kNotReadyCode = -24;
constexpr int32_t kAlreadyShowingCode = -23;
/// A headless ad that nobody closes closes itself this long after its close button appeared.
constexpr double kSelfCloseAfter = 1.0;
/// A rewarded video offers "Skip" (which forfeits the reward) after this long.
constexpr float kSkipAfter = 5.0f;

}  // namespace

// The generator is seeded from settings_, since the parameter has been moved from by then. This
// relies on settings_ being declared before random_.
SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdNetworkSettings settings, std::function<bool()> isOnline)
    : settings_(std::move(settings)), isOnline_(std::move(isOnline)), random_(settings_.seed) {
  // Room for the answers of a busy frame, so steady frames never grow them.
  answers_.reserve(16);
  delivering_.reserve(16);
}

// Defined here because the header only forward-declares the two screen classes, and unique_ptr
// needs the complete types to delete them.
SimulatedAdNetwork::~SimulatedAdNetwork() = default;

void SimulatedAdNetwork::Configure(SimulatedAdNetworkSettings settings) {
  settings_ = std::move(settings);
  // Reseeding restarts the draws from the new seed. Loads already running keep the due time,
  // outcome and code they drew earlier.
  random_.seed(settings_.seed);
}

void SimulatedAdNetwork::SetOnlineCheck(std::function<bool()> isOnline) { isOnline_ = std::move(isOnline); }

bool SimulatedAdNetwork::Online() const { return !isOnline_ || isOnline_(); }

// Unscaled time keeps running while an ad holds the time scale at 0; on scaled time its countdown
// would never end.
double SimulatedAdNetwork::Now() const { return World::HasCurrent() ? World::Current().time().unscaledTime : 0; }

double SimulatedAdNetwork::Draw() {
  // 53 random bits, the same on every standard library.
  uint64_t bits = (static_cast<uint64_t>(random_()) << 21) ^ (static_cast<uint64_t>(random_()) >> 11);
  // The first draw fills bits 21 to 52 and the second bits 0 to 20. Dividing by 2^53 keeps the
  // result below 1, which the index calculation in StartLoad depends on.
  return static_cast<double>(bits & ((uint64_t(1) << 53) - 1)) / static_cast<double>(uint64_t(1) << 53);
}

// Finds the slot or adds an empty one, so even showing an identifier that was never loaded creates
// it. The reference holds only until another slot is added, as slots_ may then reallocate.
SimulatedAdNetwork::Slot& SimulatedAdNetwork::SlotOf(const std::string& identifier, Kind kind) {
  for (Slot& slot : slots_)
    if (slot.kind == kind && slot.identifier == identifier) return slot;
  Slot& slot = slots_.emplace_back();
  slot.identifier = identifier;
  slot.kind = kind;
  return slot;
}

// --- Set-up ---------------------------------------------------------------

void SimulatedAdNetwork::InitializeSdk() {
  initializeCalled_ = true;
  // With initSeconds 2, a call at time 10 makes the first frame at or after 12 report the set-up.
  // A second call before that moves the moment back.
  readyAt_ = Now() + settings_.initSeconds;
}

void SimulatedAdNetwork::SetHasUserConsent(bool hasConsent) { consent_ = hasConsent; }

void SimulatedAdNetwork::ShowMediationDebugger() {
  Log::Info("Simulated ad network: " + std::to_string(slots_.size()) + " units, " +
            std::to_string(totals_.loads) + " loads, " + std::to_string(totals_.loadFailures) + " failed");
}

// --- Loading --------------------------------------------------------------

void SimulatedAdNetwork::StartLoad(Slot& slot) {
  // A load already running answers for this request too; an ad that is
  // loaded or on screen stays as it is (its close starts the next load).
  if (slot.state != State::Empty) return;
  const SimulatedAdUnitBehaviour& behaviour = settings_.BehaviourOf(slot.identifier);
  totals_.loads += 1;
  const double latency =
      behaviour.loadSecondsMin + Draw() * (behaviour.loadSecondsMax - behaviour.loadSecondsMin);
  // Draws lie in [0, 1), so a fill rate of 1 fills each time and a rate of 0 never does.
  slot.fills = Draw() < behaviour.fillRate;
  const size_t codes = behaviour.failureCodes.size();
  // With 3 codes, a draw of 0.7 gives 2.1 and picks index 2. An empty list takes no draw.
  slot.code = codes == 0 ? 204 : behaviour.failureCodes[static_cast<size_t>(Draw() * static_cast<double>(codes))];
  // Tested after the draws, so being offline does not shift the random sequence of later loads.
  if (!Online()) {
    slot.fills = false;
    slot.code = settings_.offlineCode;
  }
  slot.state = State::Loading;
  slot.answerAt = Now() + latency;
}

void SimulatedAdNetwork::FinishLoad(size_t index) {
  Slot& slot = slots_[index];
  // The machine may have gone offline while the request was out.
  const bool fills = slot.fills && Online();
  // A load that was to fill gets here without filling only by going offline meanwhile, hence the
  // offline code; otherwise the code chosen at the start stands.
  const int32_t code = slot.fills ? settings_.offlineCode : slot.code;
  // The state is settled before listeners run, so one of them can show this ad or ask for a new
  // load straight away.
  slot.state = fills ? State::Ready : State::Empty;
  if (!fills) totals_.loadFailures += 1;
  const Kind kind = slot.kind;
  // Listeners may load other units, which can move the slots: keep a copy.
  const std::string identifier = slot.identifier;
  if (kind == Kind::Banner) RefreshBanner();
  switch (kind) {
    case Kind::Banner:
      if (fills) bannerLoaded.Invoke(identifier);
      else bannerLoadFailed.Invoke(identifier, code);
      break;
    case Kind::Interstitial:
      if (fills) interstitialLoaded.Invoke(identifier);
      else interstitialLoadFailed.Invoke(identifier, code);
      break;
    case Kind::Rewarded:
      if (fills) rewardedLoaded.Invoke(identifier);
      else rewardedLoadFailed.Invoke(identifier, code);
      break;
  }
}

void SimulatedAdNetwork::LoadInterstitial(const std::string& identifier) {
  StartLoad(SlotOf(identifier, Kind::Interstitial));
}

void SimulatedAdNetwork::LoadRewardedAd(const std::string& identifier) { StartLoad(SlotOf(identifier, Kind::Rewarded)); }

// --- Full-screen ads --------------------------------------------------------

void SimulatedAdNetwork::ShowInterstitial(const std::string& identifier, const std::string&) {
  Show(Kind::Interstitial, identifier);
}

void SimulatedAdNetwork::ShowRewardedAd(const std::string& identifier, const std::string&) {
  Show(Kind::Rewarded, identifier);
}

void SimulatedAdNetwork::Show(Kind kind, const std::string& identifier) {
  Slot& slot = SlotOf(identifier, kind);
  // A refused show leaves the slot as it was: an ad that is ready stays ready while another one
  // covers the screen.
  if (screen_ || slot.state != State::Ready) {
    answers_.push_back({Answer::Type::DisplayFailed, kind, identifier, screen_ ? kAlreadyShowingCode : kNotReadyCode});
    return;
  }
  slot.state = State::Showing;
  const bool rewarded = kind == Kind::Rewarded;
  screen_ = std::make_unique<HouseAdScreen>(
      rewarded, rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds, kSkipAfter);
  showing_ = identifier;
  showingKind_ = kind;
  shownAt_ = Now();
  rewardSent_ = false;
  // The game stands still behind the ad, as a phone's does while an ad covers it.
  frozenTimeScale_ = Time::timeScale();
  Time::SetTimeScale(0);
  if (rewarded) totals_.rewardedShown += 1;
  else totals_.interstitialsShown += 1;
  answers_.push_back({Answer::Type::Displayed, kind, identifier, 0});
}

void SimulatedAdNetwork::RunScreen(double now) {
  if (!screen_) return;
  const double elapsed = now - shownAt_;
  screen_->Advance(elapsed);
  if (screen_->TakeClick()) {
    totals_.clicks += 1;
    answers_.push_back({Answer::Type::Clicked, showingKind_, showing_, 0});
  }
  // Queued ahead of the Hidden answer below, so listeners hear of the reward before the close even
  // when both fall in one frame.
  if (screen_->rewarded() && screen_->finished() && !rewardSent_) {
    // Only a video that ran to its end grants the reward.
    rewardSent_ = true;
    totals_.rewardsGranted += 1;
    answers_.push_back({Answer::Type::Reward, showingKind_, showing_, 0});
  }
  // Take comes first in both conditions, so a press is used up even when it does not count. A Skip
  // pressed in the frame where the video reaches its end is dropped, as the reward has already
  // been queued.
  const bool skipped = screen_->TakeSkip() && !screen_->finished();
  const bool closed = screen_->TakeClose() && screen_->finished();
  // An interstitial of 5 seconds closes itself at the first frame from second 6 on.
  const bool selfClosed = closesBySelf && screen_->finished() &&
                          elapsed >= (screen_->rewarded() ? settings_.rewardedSeconds : settings_.interstitialSeconds) +
                                         kSelfCloseAfter;
  if (skipped || closed || selfClosed) CloseScreen();
}

void SimulatedAdNetwork::CloseScreen() {
  Slot& slot = SlotOf(showing_, showingKind_);
  // Back to Empty, as an ad can be shown once per load and StartLoad accepts only empty slots.
  slot.state = State::Empty;
  screen_.reset();
  totals_.secondsOnScreen += Now() - shownAt_;
  Time::SetTimeScale(frozenTimeScale_);
  answers_.push_back({Answer::Type::Hidden, showingKind_, showing_, 0});
}

// --- Banners --------------------------------------------------------------

void SimulatedAdNetwork::CreateBanner(const std::string& identifier, BannerPosition position) {
  Slot& slot = SlotOf(identifier, Kind::Banner);
  slot.created = true;
  slot.top = position == BannerPosition::TopCenter;
  StartLoad(slot);
}

void SimulatedAdNetwork::SetBannerPlacement(const std::string&, const std::string&) {}

void SimulatedAdNetwork::ShowBanner(const std::string& identifier) {
  SlotOf(identifier, Kind::Banner).shown = true;
  RefreshBanner();
}

void SimulatedAdNetwork::HideBanner(const std::string& identifier) {
  SlotOf(identifier, Kind::Banner).shown = false;
  RefreshBanner();
}

// Emptying the slot also cancels a running load: BeginFrame finishes only slots in Loading, so
// neither the loaded nor the failed event follows.
void SimulatedAdNetwork::DestroyBanner(const std::string& identifier) {
  Slot& slot = SlotOf(identifier, Kind::Banner);
  slot.created = false;
  slot.shown = false;
  slot.state = State::Empty;
  RefreshBanner();
}

bool SimulatedAdNetwork::isBannerShown() const { return banner_ != nullptr; }

void SimulatedAdNetwork::RefreshBanner() {
  // A banner view shows once it is both asked to show and filled.
  const Slot* visible = nullptr;
  // No early exit: when several banners qualify, the one whose slot was added last is shown.
  for (const Slot& slot : slots_)
    if (slot.kind == Kind::Banner && slot.created && slot.shown && slot.state == State::Ready) visible = &slot;
  if (!visible) {
    banner_.reset();
    bannerIdentifier_.clear();
    return;
  }
  // Keeping a strip that already fits preserves a press not yet read and does not count the banner
  // as shown again.
  if (banner_ && banner_->top() == visible->top && bannerIdentifier_ == visible->identifier) return;
  banner_.reset();
  banner_ = std::make_unique<BannerStrip>(visible->top);
  bannerIdentifier_ = visible->identifier;
  totals_.bannersShown += 1;
}

// --- The frame ------------------------------------------------------------

void SimulatedAdNetwork::BeginFrame() {
  const double now = Now();
  // A negative readyAt_ means no set-up is pending. It is cleared before the event, so a listener
  // may call InitializeSdk again.
  if (readyAt_ >= 0 && now >= readyAt_) {
    readyAt_ = -1;
    sdkInitialized.Invoke(SdkConfiguration{ConsentDialogState::DoesNotApply});
  }
  // Goes by index because listeners in FinishLoad may add slots, which would invalidate iterators.
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].state == State::Loading && now >= slots_[i].answerAt) FinishLoad(i);
  RunScreen(now);
  if (banner_ && banner_->TakeClick()) {
    totals_.clicks += 1;
    answers_.push_back({Answer::Type::Clicked, Kind::Banner, bannerIdentifier_, 0});
  }
  // What was asked during these answers is answered next frame.
  delivering_.swap(answers_);
  // Listeners may queue new answers while this loop runs; those go into answers_, so the list
  // being walked does not change.
  for (const Answer& answer : delivering_) Deliver(answer);
  // Clearing keeps the capacity, and the next swap hands this buffer back to answers_ empty.
  delivering_.clear();
}

void SimulatedAdNetwork::Deliver(const Answer& answer) {
  const std::string& id = answer.identifier;
  switch (answer.type) {
    case Answer::Type::Displayed:
      if (answer.kind == Kind::Rewarded) rewardedDisplayed.Invoke(id);
      else interstitialDisplayed.Invoke(id);
      break;
    case Answer::Type::DisplayFailed:
      if (answer.kind == Kind::Rewarded) rewardedFailedToDisplay.Invoke(id, answer.code);
      else interstitialFailedToDisplay.Invoke(id, answer.code);
      break;
    case Answer::Type::Reward:
      rewardReceived.Invoke(id, Reward{"coins", 1});
      break;
    case Answer::Type::Hidden:
      if (answer.kind == Kind::Rewarded) rewardedHidden.Invoke(id);
      else interstitialHidden.Invoke(id);
      break;
    case Answer::Type::Clicked:
      if (answer.kind == Kind::Rewarded) rewardedClicked.Invoke(id);
      else if (answer.kind == Kind::Banner) bannerClicked.Invoke(id);
      else interstitialClicked.Invoke(id);
      break;
  }
}
