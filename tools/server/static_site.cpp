/*
 * Serves the files of one folder over HTTP GET, preferring a precompressed copy that lies beside
 * the file. A request path is checked segment by segment, then OpenInside resolves it and opens it
 * only within the root. The open file's size and time make the ETag, which decides between a 304
 * and a body streamed from the same descriptor. No contents are cached between requests, so a
 * changed file shows at the next one.
 */
#include "static_site.h"

#include <fcntl.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// One open file of the site; closed when the last answer reading it is done.
struct OpenFile {
  int fd = -1;
  struct stat info {};
  OpenFile() = default;
  // A copy would close the same descriptor twice.
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd >= 0) close(fd);
  }
};

// Returns one part more than there are separators, empty ones included: "a,,b" gives "a", "" and
// "b", and an empty text gives one empty part. Accepts relies on that first part being there.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Lower(std::string text) {
  // tolower is undefined for negative values, hence the unsigned char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The codings the browser takes, from Accept-Encoding ("br;q=0" refuses br).
bool Accepts(const std::string& acceptEncoding, const std::string& coding) {
  for (const std::string& item : Split(acceptEncoding, ',')) {
    std::vector<std::string> parts = Split(item, ';');
    std::string name = Lower(Trim(parts[0]));
    if (name != coding && name != "*") continue;
    bool refused = false;
    for (size_t i = 1; i < parts.size(); ++i) {
      std::string parameter = Trim(parts[i]);
      // Only zero or less refuses, so "gzip;q=0.5" is accepted; the weights do not rank the
      // codings. Text that is no number reads as 0 and refuses.
      if (parameter.rfind("q=", 0) == 0) refused = std::strtod(parameter.c_str() + 2, nullptr) <= 0;
    }
    if (!refused) return true;
  }
  return false;
}

std::string ContentType(const std::string& name) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {".html", "text/html; charset=utf-8"},  {".js", "text/javascript"},
      {".wasm", "application/wasm"},          {".data", "application/octet-stream"},
      {".webmanifest", "application/manifest+json"}, {".json", "application/json"},
      {".png", "image/png"},                  {".svg", "image/svg+xml"},
      {".css", "text/css"},                   {".txt", "text/plain; charset=utf-8"},
      {".ico", "image/x-icon"},
  };
  for (auto [extension, type] : kTypes) {
    std::string_view ending(extension);
    if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
      return type;
  }
  return "application/octet-stream";
}

// "index.0123abcd.wasm": a part between the first and the last dot that is
// a hexadecimal content hash of at least 8 digits.
bool NamedByContent(const std::string& path) {
  std::vector<std::string> parts = Split(path.substr(path.rfind('/') + 1), '.');
  // The first and the last part are skipped, so "app.deadbeef" does not count, nor does a
  // seven-digit part or one with capitals.
  for (size_t i = 1; i + 1 < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.size() >= 8 && std::all_of(part.begin(), part.end(), [](char c) {
          return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
        }))
      return true;
  }
  return false;
}

std::string Hex(unsigned long long value) {
  char text[32];
  std::snprintf(text, sizeof text, "%llx", value);
  return text;
}

bool MatchesIfNoneMatch(const std::string& header, const std::string& etag) {
  for (const std::string& item : Split(header, ',')) {
    std::string tag = Trim(item);
    // If-None-Match compares weakly, so a W/ mark, which a proxy may have added, is ignored.
    if (tag.rfind("W/", 0) == 0) tag = tag.substr(2);
    if (tag == "*" || tag == etag) return true;
  }
  return false;
}

}  // namespace

StaticSite::StaticSite(const std::string& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error))
    throw std::runtime_error("--site: \"" + folder + "\" is not a directory");
  // Made canonical because OpenInside compares it with real paths; a link within the root's own
  // path would make every file look as if it lay outside.
  root_ = std::filesystem::canonical(folder).string();
}

// The regular file at `relative` whose real path lies inside the site.
static std::shared_ptr<OpenFile> OpenInside(const std::string& root, const std::string& relative) {
  std::string joined = root + "/" + relative;
  char real[PATH_MAX];
  if (!realpath(joined.c_str(), real)) return nullptr;
  std::string resolved = real;
  // The slash matters: without it, "/srv/site-old/a" would pass for a file inside "/srv/site".
  if (resolved.rfind(root + "/", 0) != 0) return nullptr;  // a link that leads out
  auto file = std::make_shared<OpenFile>();
  // O_NOFOLLOW makes the open fail if the resolved name has become a link since. The checks after
  // it use the descriptor, so they describe the file that will be sent.
  file->fd = open(real, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (file->fd < 0 || fstat(file->fd, &file->info) != 0 || !S_ISREG(file->info.st_mode)) return nullptr;
  return file;
}

void StaticSite::Register(httplib::Server& server) const {
  std::string root = root_;
  // The handler holds its own copy of the root and does not need the StaticSite to live on. The
  // pattern matches every path and httplib tries handlers in the order they were added, so other
  // GET routes must be registered first.
  server.Get(R"(/.*)", [root](const httplib::Request& request, httplib::Response& response) {
    const std::string& path = request.path;
    if (path.find('\0') != std::string::npos) {
      response.status = 400;
      return response.set_content("bad path\n", "text/plain");
    }
    std::string relative = path.substr(1);
    // "/docs/" becomes "docs/index.html", while "/docs" stays a directory name and ends as 404.
    if (relative.empty() || relative.back() == '/') relative += "index.html";
    for (const std::string& segment : Split(relative, '/')) {
      if (segment.empty() || segment == "." || segment == "..") {
        response.status = 404;
        return response.set_content("not found\n", "text/plain");
      }
    }

    // The precompressed forms beside the file, best first.
    static const std::pair<const char*, const char*> kCodings[] = {{"br", ".br"}, {"gzip", ".gz"}};
    std::shared_ptr<OpenFile> file;
    std::string coding;
    bool varies = false;
    std::string accepted = request.get_header_value("Accept-Encoding");
    for (auto [name, suffix] : kCodings) {
      std::shared_ptr<OpenFile> form = OpenInside(root, relative + suffix);
      if (!form) continue;
      // Set even when the browser refuses this form: the plain answer depends on Accept-Encoding
      // too, and shared caches must know it.
      varies = true;
      if (!file && Accepts(accepted, name)) {
        file = form;
        coding = name;
      }
    }
    if (!file) file = OpenInside(root, relative);
    if (!file) {
      response.status = 404;
      return response.set_content("not found\n", "text/plain");
    }

    // Size and time in nanoseconds, both in hex, then the coding: 4096 bytes of br changed one
    // second after the epoch give "1000-3b9aca00-br". The coding keeps the forms of one file from
    // sharing a tag.
    std::string etag = "\"" + Hex(static_cast<unsigned long long>(file->info.st_size)) + "-" +
                       Hex(static_cast<unsigned long long>(file->info.st_mtim.tv_sec) * 1000000000ull +
                           static_cast<unsigned long long>(file->info.st_mtim.tv_nsec)) +
                       (coding.empty() ? "" : "-" + coding) + "\"";
    response.set_header("ETag", etag);
    // A name with a content hash may be kept for a year, as new content gets a new name; others
    // are checked again by ETag at each use.
    response.set_header("Cache-Control",
                        NamedByContent(relative) ? "public, max-age=31536000, immutable" : "no-cache");
    if (varies) response.set_header("Vary", "Accept-Encoding");
    if (MatchesIfNoneMatch(request.get_header_value("If-None-Match"), etag)) {
      response.status = 304;
      return;
    }
    if (!coding.empty()) response.set_header("Content-Encoding", coding);
    // Taken from the requested name, so a .br or .gz form keeps the type of the file it stands
    // for.
    std::string type = ContentType(relative);
    size_t size = static_cast<size_t>(file->info.st_size);
    if (size == 0) return response.set_content("", type);
    // A provider of a known length: the library sends the bytes as they are
    // (it compresses only bodies held whole), and big files are not copied.
    response.set_content_provider(size, type, [file](size_t offset, size_t length, httplib::DataSink& sink) {
      // Each call sends at most 64 KiB and the library asks again from the next offset: 150000
      // bytes go as 65536, 65536 and 18928. The captured pointer keeps the descriptor open until
      // then.
      char buffer[64 * 1024];
      ssize_t got = pread(file->fd, buffer, std::min(length, sizeof buffer), static_cast<off_t>(offset));
      // A read error, or a file cut short since its size was taken, ends the transfer.
      if (got <= 0) return false;
      return sink.write(buffer, static_cast<size_t>(got));
    });
  });
}
