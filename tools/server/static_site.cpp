#include "static_site.h"

#include <httplib.h>

#include <filesystem>
#include <stdexcept>

StaticSite::StaticSite(const std::string& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error))
    throw std::runtime_error("--site: \"" + folder + "\" is not a directory");
  root_ = std::filesystem::canonical(folder).string();
}

void StaticSite::Register(httplib::Server& server) const {
  // The paths kept inside the directory by the library.
  server.set_mount_point("/", root_);
  server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
  server.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
  server.set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
}
