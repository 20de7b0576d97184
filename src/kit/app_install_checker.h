#pragma once
// AppInstallChecker: whether an application with the given package name is
// installed and can be launched, asked of the platform's installed
// applications (see src/platform/services/installed_applications.h).

#include <string>

namespace WexaKit {

class AppInstallChecker {
 public:
  AppInstallChecker() = delete;

  /// True when the application `bundleId` can be launched; any failure of the
  /// question, and an empty or malformed name, answers false.
  static bool CheckAppInstallation(const std::string& bundleId);
};

}  // namespace WexaKit
