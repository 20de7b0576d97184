/*
 * Runs the test as repeated calls to Check, each taking the one step the flags allow: get the
 * identifier, look for listed applications, ask the server, then show the dialog or lift the
 * overlay. Asynchronous answers store their result and call Check again, and Update keeps calling
 * it until the test passes. _isGaidRetrieving, isRetrievingData and isShowingMessage stop a step
 * from being started twice. isDataRetrieved says whether _severData holds a current verdict; a
 * retry or a return to the foreground clears it, so the server is asked afresh.
 */
#include "services/vpn_checker_controller.h"

#include <nlohmann/json.hpp>

#include "kit/app_install_checker.h"
#include "kit/coroutines.h"
#include "native_popups/mobile_native_popups_controller.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/settings.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/net/http_client.h"
#include "platform/net/url.h"
#include "platform/services/advertising_id_service.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "services/network_stats_sender.h"

using WexaKit::Coroutines;

void VpnCheckerController::Start() {
  SetTestPassed(false);
  Check();
}

// The flag and the overlay change only here, which keeps them opposite. The panel is built on
// first use, so no caller has to prepare it.
void VpnCheckerController::SetTestPassed(bool value) {
  if (!_panel) InitPanel();
  _isTestPassed = value;
  _panel->SetActive(!value);
}

void VpnCheckerController::InitPanel() {
  GameObject* canvasObject = GameObject::Create("CanvasVpnChecker");
  canvasObject->transform()->SetParent(transform(), false);
  canvasObject->transform()->localScale = Vector3(1, 1, 1);
  Canvas* canvas = canvasObject->AddComponent<Canvas>();
  canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = 32767;
  canvasObject->AddComponent<CanvasScaler>();

  GameObject* imageObject = GameObject::Create("Image");
  imageObject->AddComponent<RectTransform>();
  imageObject->transform()->SetParent(canvasObject->transform(), false);
  imageObject->transform()->localPosition = Vector3(0, 0, 0);
  imageObject->transform()->localScale = Vector3(1, 1, 1);
  RectTransform* rect = imageObject->GetComponent<RectTransform>();
  // Anchors at opposite corners with a zero size difference stretch the image over the whole
  // canvas.
  rect->anchorMin = Vector2(0, 0);
  rect->anchorMax = Vector2(1, 1);
  rect->sizeDelta = Vector2(0, 0);
  Image* image = imageObject->AddComponent<Image>();
  image->color = Color(0, 0, 0, 0.1f);
  _panel = canvasObject;
}

void VpnCheckerController::Check() {
  // RequestServer calls Check itself once it has cleared this flag, so nothing is lost by leaving
  // here.
  if (isRetrievingData) return;
  if (_isGaidSet) {
    // With no listed application the test passes without asking the server. With one installed,
    // the first call starts the request; the call after the answer shows the dialog if isValidUser
    // is false, or falls through to the pass if it is true.
    if (IsVpnDetected()) {
      if (!isDataRetrieved) {
        Coroutines::StartCoroutine(RequestServer());
        return;
      }
      if (!_severData.isValidUser) {
        ShowMessage();
        return;
      }
    }
    SetTestPassed(true);
  } else if (!_isGaidRetrieving) {
    // Raised before the request so that a nested or later Check doesn't ask for the identifier
    // again.
    _isGaidRetrieving = true;
    AdvertisingIdService* advertising = World::Current().GetSystem<AdvertisingIdService>();
    if (advertising) {
      Ref<VpnCheckerController> self = this;
      advertising->RequestAdvertisingIdentifierAsync([self](const std::string& id, bool, const std::string&) {
        if (!self) return;
        self->_gaid = id;
        self->_isGaidSet = true;
        self->_isGaidRetrieving = false;
        self->Check();
      });
    }
    // Goes further only if the identifier has already arrived; otherwise the raised flag makes
    // this call do nothing.
    Check();
  }
}

bool VpnCheckerController::IsVpnDetected() {
  // The list is loaded once and kept. A missing resource gives one empty name, which the loop
  // skips, so no VPN is found.
  if (!packages) {
    const std::string* list = Resources::LoadText("vpnList");
    packages = SplitPackageList(list ? *list : std::string());
  }
  for (const std::string& package : *packages)
    if (!package.empty() && WexaKit::AppInstallChecker::CheckAppInstallation(package)) return true;
  return false;
}

std::vector<std::string> VpnCheckerController::SplitPackageList(const std::string& text) {
  std::vector<std::string> names;
  size_t begin = 0;
  // The "<=" keeps the piece after the last line break, even when empty: "a\r\nb\n" gives "a", "b"
  // and "".
  while (begin <= text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string name = text.substr(begin, end - begin);
    if (!name.empty() && name.back() == '\r') name.pop_back();
    names.push_back(std::move(name));
    begin = end + 1;
  }
  return names;
}

std::string VpnCheckerController::GetRequestURI() {
  const ServerOrigin server = ParseServerOrigin(Settings::Current().GetString(NetworkStatsSender::kServerSetting));
  // Encoded like every statistics request, so an identifier can't reshape the query.
  _requestUri = server.ok() ? server.origin + "/c/s?package=" + PercentEncode(Application::identifier()) +
                                  "&gaid=" + PercentEncode(_gaid)
                            : std::string();
  return _requestUri;
}

VpnCheckerController::ServerResponseData VpnCheckerController::ParseResponse(const std::string& body) {
  ServerResponseData data;
  // The last argument turns exceptions off: broken text gives a discarded value, which is not an
  // object. A member of another type, such as the string "true" or the number 1, also leaves
  // isValidUser false.
  const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_object()) {
    auto member = json.find("isValidUser");
    if (member != json.end() && member->is_boolean()) data.isValidUser = member->get<bool>();
  }
  return data;
}

Routine VpnCheckerController::RequestServer() {
  isRetrievingData = true;
  const std::string address = GetRequestURI();
  HttpClient* http = World::Current().GetSystem<HttpClient>();
  // No server, no client or no answer: never a valid user.
  auto answer = std::make_shared<std::optional<ServerResponseData>>();
  if (address.empty() || !http) {
    *answer = ServerResponseData{};
  } else {
    // The callback shares ownership of the answer and doesn't touch this object, so a late reply
    // still has somewhere valid to write.
    http->Get(address, [answer](const HttpResponse& response) {
      *answer = response.ok() ? ParseResponse(response.body) : ServerResponseData{};
    });
  }
  auto answered = [answer] { return answer->has_value(); };
  co_await WaitUntil(answered);
  // All three must be set before Check: a raised retrieving flag would make it return at once, and
  // a clear isDataRetrieved would send another request.
  isRetrievingData = false;
  _severData = **answer;
  isDataRetrieved = true;
  Check();
}

void VpnCheckerController::ShowMessage() {
  if (isShowingMessage) return;
  // Stays set until one of the dialog's handlers clears it. Meanwhile Update and returns to the
  // foreground leave the test alone.
  isShowingMessage = true;
  Ref<VpnCheckerController> self = this;
  MobileNativePopupsController::instance()->ShowMessage(
      _MSG_HEADER, _MSG_TEXT, _MSG_BTN,
      [self] {
        if (self) self->TryAgain();
      },
      [self] {
        if (self) self->QuitApp();
      });
}

void VpnCheckerController::TryAgain() {
  // Forgets the refusal, so the next Check asks the server again if a listed application is still
  // installed.
  isDataRetrieved = false;
  isShowingMessage = false;
  Ref<VpnCheckerController> self = this;
  Coroutines::ActionDelayed([self] {
    if (self) self->Check();
  });
}

void VpnCheckerController::QuitApp() {
  isShowingMessage = false;
  Application::Quit();
}

void VpnCheckerController::Update() {
  // Start makes the first Check itself; this polling joins in after five seconds of game time and
  // picks up any step left waiting.
  if (!_isTestPassed && !isShowingMessage && !isRetrievingData && Time::time() > 5) Check();
}

void VpnCheckerController::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) OnReturnToForeground();
}

void VpnCheckerController::OnApplicationPause(bool paused) {
  if (!paused) OnReturnToForeground();
}

void VpnCheckerController::OnReturnToForeground() {
  if (isShowingMessage) return;
  // The overlay comes back at once, even for a player who had passed, because applications may
  // have changed while the game was away.
  SetTestPassed(false);
  isDataRetrieved = false;
  Check();
}
