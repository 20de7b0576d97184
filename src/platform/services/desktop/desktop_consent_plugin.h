#pragma once
// DesktopConsentPlugin: the desktop's consent plugin. Asked for the user's
// consent (GetUserConsent with the publisher identifier and the name of the
// scene object that wants the answers) it answers, by message by name,
// "submitUserConsentAds" and then "submitUserConsentAnalytics" with "true"
// or "false":
//   - from its own storage when the user has answered before;
//   - else from a fixed answer when one is given (headless runs, which no
//     one watches, must never wait for a form);
//   - else by showing the consent form (Accept / Decline) and remembering
//     the choice.
// Stored answers go out in a later frame, as a phone plugin's would. Main
// thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

class DesktopPluginBridge;

class DesktopConsentPlugin {
 public:
  /// Receives the user's choice: true for Accept.
  using Answer = std::function<void(bool accepted)>;
  /// Shows the consent form and calls the answer once the user has chosen.
  using FormPresenter = std::function<void(Answer answer)>;

  struct Options {
    /// Where the choice is kept; empty keeps it for this run only.
    std::string storagePath;
    /// Answer every request with this, without a form and without storing it.
    std::optional<bool> fixedAnswer;
    /// Draws the form; without one (and without a fixed answer) the user is taken to decline.
    FormPresenter showForm;
  };

  explicit DesktopConsentPlugin(Options options);

  /// Registers GetUserConsent on `bridge` under `className`; the bridge keeps the plugin alive.
  static void Install(DesktopPluginBridge& bridge, const std::string& className, Options options);

  /// The plugin call: `arguments` are the publisher identifier and the receiving object's name.
  void GetUserConsent(const std::vector<std::string>& arguments);

  /// The remembered choice, if any.
  std::optional<bool> storedAnswer() const { return stored_; }

 private:
  void Remember(bool accepted);
  static void Deliver(const std::string& objectName, bool accepted);
  /// Answers in a later frame (through the main-thread queue).
  static void DeliverLater(const std::string& objectName, bool accepted);

  Options options_;
  std::optional<bool> stored_;
  bool formShown_ = false;
  std::vector<std::string> waiting_;
};
