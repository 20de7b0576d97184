#pragma once
// InstalledApplications: whether an application, named by its package
// identifier in reverse-domain form ("org.example.app"), is installed and can
// be launched on this machine.
//
// The game reaches the one in use through Current(); unless a test or the
// executable installs another, that is the desktop backend, made on first
// use from the settings current at that moment. Main thread only.

#include <memory>
#include <string>
#include <string_view>

class InstalledApplications {
 public:
  virtual ~InstalledApplications() = default;
  /// True when the application can be launched; false for anything else,
  /// names that are not package identifiers included.
  virtual bool IsInstalled(const std::string& packageName) = 0;

  /// True for a reverse-domain identifier: two or more dot-separated parts of
  /// letters, digits, '_' and '-', none empty. Anything else (slashes, "..",
  /// blanks) never names an application, so it can never reach a file path.
  static bool IsPackageName(std::string_view name);

  /// The backend in use.
  static InstalledApplications& Current();
  /// Replaces it (tests, start-up); nullptr goes back to the desktop default.
  static void SetCurrent(std::unique_ptr<InstalledApplications> backend);
};
