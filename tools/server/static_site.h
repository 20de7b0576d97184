#pragma once
// StaticSite: the browser build's page, served by cannonfall-server --site.
//
// GET and HEAD of any path the statistics endpoints leave free answer with
// the file of that name inside the site folder ("/" and "DIR/" with their
// index.html). A path is resolved inside the folder only: a name with a NUL
// is refused (400); "..", a symbolic link that leads out of the folder, a
// directory or a missing file are 404.
//
// Nothing is compressed per request: where "NAME.br" or "NAME.gz" lies
// beside NAME, the best one the browser accepts is sent with its
// Content-Encoding, and every answer for NAME says "Vary: Accept-Encoding".
// A name carrying its content hash ("index.0123abcd.wasm") never changes, so
// it is cached for a year as immutable; every other file (the page, the
// service worker, the manifest) is revalidated: it carries an ETag and an
// If-None-Match that matches it answers 304 with no body.

#include <string>

namespace httplib {
class Server;
}

class StaticSite {
 public:
  /// Throws std::runtime_error when `folder` is not a directory.
  explicit StaticSite(const std::string& folder);
  /// Adds the GET and HEAD handler; register it after every other GET route.
  void Register(httplib::Server& server) const;

 private:
  std::string root_;  ///< the folder's real path, without a trailing slash
};
