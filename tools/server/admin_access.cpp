/*
 * Decides whether a request may use the operator's endpoints. The token file is read and checked
 * once, and only the token's digest is kept; Allows then hashes what each caller sends and
 * compares digests. An empty digest means that no token is set, which switches Allows to judging
 * the caller's address. Allows writes the refusal itself, so a route has only to stop when it
 * returns false.
 */
#include "admin_access.h"

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/sha.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/net/url.h"

namespace {

// The raw 32 bytes, not hex text, whatever the length of the input.
std::string Digest(std::string_view text) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

void Refuse(httplib::Response& response, int status, const std::string& why) {
  response.status = status;
  response.set_content(nlohmann::json{{"error", why}}.dump(), "application/json");
}

}  // namespace

AdminAccess AdminAccess::FromTokenFile(const std::string& path) {
  const std::string name = "--admin-token-file \"" + path + "\"";
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) throw AdminTokenError(name + ": no such file");
  if (!S_ISREG(info.st_mode)) throw AdminTokenError(name + ": not a regular file");
  // Any permission bit for others is refused: mode 0640 passes, 0644 does not.
  if ((info.st_mode & S_IRWXO) != 0)
    throw AdminTokenError(name + ": other users may read it (chmod o-rwx, e.g. chmod 600)");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AdminTokenError(name + ": cannot be read");
  std::stringstream whole;
  whole << in.rdbuf();
  std::string text = whole.str();
  // One word, with any surrounding blank space (a line end) dropped.
  size_t begin = text.find_first_not_of(" \t\r\n");
  size_t end = text.find_last_not_of(" \t\r\n");
  // Must come before substr, which would throw on a start of npos.
  if (begin == std::string::npos) throw AdminTokenError(name + ": the file is empty");
  std::string token = text.substr(begin, end - begin + 1);
  for (char c : token) {
    auto byte = static_cast<unsigned char>(c);
    // Rejects blanks inside the token, control characters and every byte beyond ASCII.
    if (byte <= 0x20 || byte >= 0x7F)
      throw AdminTokenError(name + ": the token must be one word of printable ASCII");
  }
  AdminAccess access;
  access.tokenDigest_ = Digest(token);
  return access;
}

bool AdminAccess::Allows(const httplib::Request& request, httplib::Response& response) const {
  if (!hasToken()) {
    if (IsLoopbackHost(request.remote_addr)) return true;
    Refuse(response, 403, "the admin endpoints answer the loopback only");
    return false;
  }
  const std::string prefix = "Bearer ";
  std::string header = request.get_header_value("Authorization");
  // A missing header or another scheme leaves this empty, which is refused below whatever the
  // digest.
  std::string given = header.rfind(prefix, 0) == 0 ? header.substr(prefix.size()) : std::string();
  // Digests of equal length, compared in constant time: the answer's timing
  // tells nothing about how much of the token was right.
  std::string digest = Digest(given);
  if (!given.empty() && CRYPTO_memcmp(digest.data(), tokenDigest_.data(), digest.size()) == 0) return true;
  response.set_header("WWW-Authenticate", "Bearer");
  Refuse(response, 401, header.empty() ? "an admin token is required" : "the admin token is wrong");
  return false;
}

bool AdminAccess::IsAdminPath(std::string_view path) {
  // The player paths carry more after the prefix; the other two must match exactly.
  return path == "/games/reports" || path == "/games/dashboard" || path.rfind("/games/players/", 0) == 0;
}
