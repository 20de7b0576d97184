#include "dashboard_page.h"

#include <httplib.h>

namespace {

// The page runs only its own script and talks only to this server; no other
// site may frame it or learn its address.
void AddPageHeaders(httplib::Response& response) {
  response.set_header("Content-Security-Policy",
                      "default-src 'none'; script-src 'self'; style-src 'unsafe-inline'; connect-src 'self'; "
                      "img-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
  response.set_header("X-Content-Type-Options", "nosniff");
  response.set_header("Referrer-Policy", "no-referrer");
  response.set_header("Cache-Control", "no-store");
}

}  // namespace

void DashboardPage::Register(httplib::Server& server) {
  server.Get("/dashboard", [](const httplib::Request&, httplib::Response& response) {
    AddPageHeaders(response);
    response.set_content(kPage, "text/html; charset=utf-8");
  });
  server.Get("/dashboard.js", [](const httplib::Request&, httplib::Response& response) {
    AddPageHeaders(response);
    response.set_content(kScript, "text/javascript; charset=utf-8");
  });
}
