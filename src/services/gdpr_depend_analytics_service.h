#pragma once
// GdprDependAnalyticsService<T, P>: the base of every service that sends
// analytics events. An event goes out at once when consent allows it (or
// the service ignores consent) and the service's own conditions hold;
// otherwise it waits in a first-in, first-out queue, and one routine sends
// the held events, one per frame, once consent and conditions allow.
//
// T is the concrete service (the base is its persistent singleton); P is
// the type of an event's parameters. A service supplies OnInitialization
// (run at start when it ignores consent, else on every consent answer),
// CheckConditions (ready to send) and SendEvent (hand one event to the
// transport). Held events live in memory only. Main thread.
//
// The game's own services do not ignore consent: a player who declines
// analytics must not be tracked by any of them, not only by the engine's
// usage analytics. Their events wait for the consent component's answer
// and go out only once it is granted; a refusal keeps them in memory,
// unsent, until a later grant. A world without a consent component has
// nobody to ask: there the events go out as if granted.

#include <deque>
#include <string>
#include <utility>

#include "kit/singleton_mono.h"
#include "platform/engine/event.h"
#include "platform/engine/log.h"
#include "platform/engine/routine.h"
#include "services/gdpr_consent.h"

template <class T, class P>
class GdprDependAnalyticsService : public WexaKit::SingletonMono<T> {
 public:
  /// One held event.
  struct EventType {
    std::string name;
    P parameters;
  };

  /// Switches the service's log lines ("Analytics [" + _name + "]: ...").
  bool _isLog = true;
  /// The service's name in its log lines, set by the subclass when created.
  std::string _name;
  /// The consent component has answered for analytics, and its answer.
  bool _isConsentSet = false;
  bool _isConsentAnalytics = false;
  /// The application is quitting.
  bool isQuit = false;
  /// The sending routine is running.
  bool _isQueueChecking = false;
  /// Events held back, oldest first.
  std::deque<EventType> queue;

  /// When true, consent is neither awaited nor required. Fixed per service:
  /// both of the game's services wait for it.
  virtual bool isIgnoreConsent() const { return true; }
  bool _isConsentAllowed() const {
    return isIgnoreConsent() || noConsentComponent_ || (_isConsentSet && _isConsentAnalytics);
  }

  /// Sends the event now if allowed, else holds it and makes sure the sending routine runs.
  void LogEvent(const std::string& name, P parameters) {
    Log("LogEvent: " + name);
    if (_isConsentAllowed() && CheckConditions()) {
      Log("Send event: " + name);
      SendEvent(name, parameters);
      return;
    }
    Log("No consent or conditions not met! Add to queue.");
    queue.push_back({name, std::move(parameters)});
    if (!_isQueueChecking) {
      Log("Waiting to send queue not started. Start waiting...");
      this->StartCoroutine(_SendingQueue());
    }
  }
  void LogEvent(P parameters) { LogEvent(std::string(), std::move(parameters)); }

  /// The consent component's analytics answer.
  virtual void onConsentAnalytics(bool isAnalytics) {
    Log(std::string("onConsentAnalytics ") + (isAnalytics ? "True" : "False"));
    _isConsentSet = true;
    _isConsentAnalytics = isAnalytics;
    if (!isIgnoreConsent()) {
      Log("Initialization...");
      OnInitialization();
    }
  }

  void Start() override {
    if (isIgnoreConsent()) {
      Log("Initialization...");
      OnInitialization();
      return;
    }
    if (GDPRConsent* consent = GDPRConsent::instance()) {
      consentToken_ =
          consent->OnAnalyticsConsent.Add([this](bool isAnalytics) { onConsentAnalytics(isAnalytics); });
      // An answer given before this service started still counts.
      if (consent->_isConsentAnalyticsSet()) onConsentAnalytics(consent->_isConsentAnalytics());
    } else {
      ::Log::Warning("Analytics [" + _name + "]: no consent component to wait for");
      noConsentComponent_ = true;
      Log("Initialization...");
      OnInitialization();
    }
  }

  void OnApplicationQuit() override { isQuit = true; }

  void OnDestroy() override {
    if (!isQuit) {
      if (GDPRConsent* consent = GDPRConsent::instance()) consent->OnAnalyticsConsent.Remove(consentToken_);
    }
    WexaKit::SingletonMono<T>::OnDestroy();
  }

 protected:
  virtual void OnInitialization() = 0;
  virtual bool CheckConditions() = 0;
  virtual void SendEvent(const std::string& name, const P& parameters) = 0;

  void Log(const std::string& msg) const {
    if (_isLog) ::Log::Info("Analytics [" + _name + "]: " + msg);
  }

 private:
  Routine _SendingQueue() {
    Log("Start waiting for send queue!");
    _isQueueChecking = true;
    Log("Wait consent..");
    if (!isIgnoreConsent()) {
      Log("Start waiting consent...");
      co_await WaitUntil([this] { return _isConsentAllowed(); });
      Log("Waiting consent set - OK!");
    }
    Log("Wait conditions...");
    co_await WaitUntil([this] { return CheckConditions(); });
    Log("Waiting consent and conditions OK!");
    Log("Sending events...");
    while (!queue.empty()) {
      // A refusal that comes while held events are going out stops the rest.
      if (!_isConsentAllowed()) co_await WaitUntil([this] { return _isConsentAllowed(); });
      EventType event = std::move(queue.front());
      queue.pop_front();
      SendEvent(event.name, event.parameters);
      co_await NextFrame();
    }
    _isQueueChecking = false;
    Log("Events queue sended OK!");
  }

  EventToken consentToken_ = 0;
  bool noConsentComponent_ = false;
};
