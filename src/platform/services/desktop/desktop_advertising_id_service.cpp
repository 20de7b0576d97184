/*
 * Answers waiting requests with one identifier that is taken from memory, else from the data
 * directory, else newly made and written there. BeginFrame drains the queue through Identifier,
 * which accepts stored text only if IsWellFormed agrees.
 */
#include "platform/services/desktop/desktop_advertising_id_service.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/engine/log.h"
#include "platform/engine/owner_only_file.h"

void DesktopAdvertisingIdService::BeginFrame() {
  if (waiting_.empty()) return;
  // The queue is moved out first, so a callback that requests again waits for the next frame and
  // does not change the vector being looped over.
  std::vector<Done> answering = std::move(waiting_);
  waiting_.clear();
  const std::string id = Identifier();
  for (Done& done : answering) done(id, true, "");
}

const std::string& DesktopAdvertisingIdService::Identifier() {
  if (!identifier_.empty()) return identifier_;
  const std::filesystem::path file =
      directory_.empty() ? std::filesystem::path() : std::filesystem::path(directory_) / "advertising_id";
  if (!file.empty()) {
    std::ifstream in(file);
    std::string stored;
    if (in >> stored && IsWellFormed(stored)) return identifier_ = stored;
    if (std::filesystem::exists(file))
      Log::Warning("The advertising identifier in " + file.string() + " is unreadable; making a new one");
  }
  identifier_ = MakeIdentifier();
  // A failed write only warns: identifier_ is already set and serves the rest of the run.
  if (!file.empty()) {
    std::string error;
    if (!OwnerOnlyFile::Replace(file.string(), identifier_ + "\n", error))
      Log::Warning("The advertising identifier could not be kept in " + file.string() + " (" + error + ")");
  }
  return identifier_;
}

bool DesktopAdvertisingIdService::IsWellFormed(const std::string& text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = text[i];
    // Dash and position must agree: a digit at 8 fails, and so does a '-' at 9.
    if (dash != (c == '-')) return false;
    if (!dash && !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string DesktopAdvertisingIdService::MakeIdentifier() {
  std::random_device entropy;
  std::uniform_int_distribution<int> digit(0, 15);
  const char* hex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) {
    // Here i counts digits, not characters, so the dashes land at text positions 8, 13, 18 and 23.
    if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
    int value = digit(entropy);
    if (i == 12) value = 4;                // version 4: random
    // Keeps two random bits, giving 8 to b: a drawn 13 becomes 8 + 1 = 9.
    if (i == 16) value = 8 + (value & 3);  // the standard variant
    id += hex[value];
  }
  return id;
}
