#pragma once
// DashboardPage: the operator's dashboard, GET /dashboard and its script
// GET /dashboard.js, built into the server from tools/server/dashboard/.
// The page holds no data: it reads GET /games/dashboard with the token the
// operator types in (see admin_access.h).

namespace httplib {
class Server;
}

class DashboardPage {
 public:
  /// Adds the two routes; register them before the site's catch-all.
  static void Register(httplib::Server& server);

  static const char* const kPage;
  static const char* const kScript;
};
