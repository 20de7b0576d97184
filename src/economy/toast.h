#pragma once
// Toast: the short-message queue ("Boost activated", "Reward Collected",
// "3.50K collected"). Messages show one at a time in request order, each for
// its own number of seconds, 0.3 s apart; one that waited more than 2 s is
// dropped rather than shown late.
//
// One per scene, reached through `instance`; it hides its own object when
// created and shows it while a message is up. Because the object is hidden
// between messages, the timers run as delayed actions on the kit's helper
// (a hidden object cannot host its own routines). All timings are game time:
// while time is stopped a message stays up and queued ones do not age.
// Main thread only.

#include <deque>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class Transform;

class Toast : public Behaviour<Toast> {
 public:
  /// One queued message.
  struct AToast {
    /// The message.
    std::string msg;
    /// Seconds it stays on screen.
    float duration = 0;
    /// Game time of the request.
    float requestTime = 0;
  };

  /// Longest wait (s) after which a message is still shown.
  static constexpr float kMaxWait = 2;
  /// Gap (s) between two messages.
  static constexpr float kGap = 0.3f;

  /// The one Toast of the scene; set in Awake, none once it is gone.
  inline static Ref<Toast> instance;

  /// Holds the text element that shows the message (scene data).
  Ref<Transform> messageTransform;
  /// A message is on screen or in the gap after it.
  bool isShowing = false;
  /// Waiting messages, oldest first.
  std::deque<AToast> queue;

  /// Registers `instance` and hides the object.
  void Awake() override;

  /// Queues `msg` for `duration` seconds; shows it when its turn comes.
  void ShowMessage(const std::string& msg, float duration);
  /// The same for one second.
  void ShowMessage2(const std::string& msg);
  /// Puts one message on screen and schedules Hide after its duration.
  void Show(const AToast& aToast);
  /// Takes the message off and schedules CompleteHiding after the gap.
  void Hide();
  /// Ends the gap and shows the next message, if any.
  void CompleteHiding();
  /// Takes the oldest message that has not waited too long and shows it.
  void ShowOldestToast();
  /// Writes `msg` into the text element under `messageTransform`.
  void SetMessage(const std::string& msg);
};
