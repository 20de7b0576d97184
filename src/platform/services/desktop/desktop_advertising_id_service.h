#pragma once
// DesktopAdvertisingIdService: a random identifier in the usual 8-4-4-4-12
// hexadecimal form, made on the first request of an installation and kept
// in "advertising_id" in the data directory (without a data directory, one
// per run). Answers in the next BeginFrame. Main thread.

#include <string>
#include <vector>

#include "platform/services/advertising_id_service.h"

class DesktopAdvertisingIdService : public AdvertisingIdService {
 public:
  /// `directory`: the data directory, or empty.
  explicit DesktopAdvertisingIdService(std::string directory) : directory_(std::move(directory)) {}

  void RequestAdvertisingIdentifierAsync(Done done) override { waiting_.push_back(std::move(done)); }
  void BeginFrame() override;

  /// The identifier, made (and stored) when there is none yet.
  const std::string& Identifier();
  /// True for the 8-4-4-4-12 lower-case hexadecimal form.
  static bool IsWellFormed(const std::string& text);

 private:
  static std::string MakeIdentifier();

  std::string directory_;
  std::string identifier_;
  std::vector<Done> waiting_;
};
