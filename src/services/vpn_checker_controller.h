#pragma once
// VpnCheckerController: keeps the player out while a known VPN application
// is installed, unless the statistics server vouches for this device.
//
// From start-up until the test passes an almost clear full-screen overlay
// above every other layer catches every press. The test: get the
// advertising identifier; look for any application of the "vpnList" text
// resource; none installed passes; otherwise ask the server
//   <statsServerHost origin>/c/s?package=<identifier>&gaid=<advertising id>
// (values percent-encoded) and pass only when it answers "isValidUser" true.
// A refused, failed or unreadable answer keeps the player out: the dialog
// asks them to disable the VPN, "Try Again" asks again, dismissing it quits.
// A return to the foreground tests again. Writes no log lines. Main thread.

#include <optional>
#include <string>
#include <vector>

#include "kit/singleton_mono.h"
#include "platform/engine/routine.h"

class GameObject;

class VpnCheckerController : public WexaKit::SingletonMono<VpnCheckerController> {
 public:
  /// The server's answer; only "isValidUser" is read, false when absent.
  struct ServerResponseData {
    bool isValidUser = false;
  };

  Ref<GameObject> _panel;
  static constexpr const char* _MSG_HEADER = "Warning";
  static constexpr const char* _MSG_TEXT = "In order to play this game you must disable your VPN connection";
  static constexpr const char* _MSG_BTN = "Try Again";
  bool isShowingMessage = false;
  std::optional<std::vector<std::string>> packages;
  std::string _requestUri;
  bool _isGaidSet = false;
  bool _isGaidRetrieving = false;
  std::string _gaid;
  bool isDataRetrieved = false;
  ServerResponseData _severData;
  bool isRetrievingData = false;

  /// True once the test has passed; the overlay is hidden exactly then.
  bool isTestPassed() const { return _isTestPassed; }

  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;

  /// One step of the test.
  void Check();
  void TryAgain();
  void QuitApp();
  bool IsVpnDetected();
  /// Builds and keeps the request address; empty when no usable server is set.
  std::string GetRequestURI();

  /// Reads a server answer; an unreadable one is not valid.
  static ServerResponseData ParseResponse(const std::string& body);
  /// The "vpnList" text split into names, one trailing carriage return removed from each.
  static std::vector<std::string> SplitPackageList(const std::string& text);

 private:
  void SetTestPassed(bool value);
  void InitPanel();
  void ShowMessage();
  void OnReturnToForeground();
  Routine RequestServer();

  bool _isTestPassed = false;
};
