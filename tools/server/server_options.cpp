#include "server_options.h"

#include <charconv>

namespace {

int ParsePort(const std::string& text) {
  int port = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535)
    throw UsageError("--port: \"" + text + "\" is not a port number from 0 to 65535");
  return port;
}

int ParseDays(const std::string& text) {
  int days = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), days);
  if (error != std::errc() || end != text.data() + text.size() || days < 1 || days > 36500)
    throw UsageError("--retain-days: \"" + text + "\" is not a number of days from 1 to 36500");
  return days;
}

}  // namespace

const char* ServerOptions::Usage() {
  return "usage: cannonfall-server --port N --db FILE [--host ADDRESS] [--remote-config FILE] [--allow-list "
         "FILE] [--site DIR] [--retain-days N]\n"
         "  --port N              port to listen on; 0 picks a free one\n"
         "  --db FILE             SQLite database of the reports (made if absent), or\n"
         "  --db postgresql://... a PostgreSQL database (libpq URI) that several servers share\n"
         "  --host ADDRESS        address to listen on (default 127.0.0.1)\n"
         "  --remote-config FILE  JSON object of remote values served at /remote-config\n"
         "  --allow-list FILE     lines \"PACKAGE ADVERTISING_ID\" of devices vouched for\n"
         "  --site DIR            serve the files of DIR at / (the browser build's page)\n"
         "  --retain-days N       erase reports and events older than N days, hourly\n";
}

ServerOptions ServerOptions::Parse(const std::vector<std::string>& args) {
  ServerOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--help" || name == "-h") {
      options.help = true;
      return options;
    }
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size() || args[i + 1].empty()) throw UsageError(name + " needs a value");
      return args[++i];
    };
    if (name == "--port")
      options.port = ParsePort(value());
    else if (name == "--db")
      options.databasePath = value();
    else if (name == "--host")
      options.host = value();
    else if (name == "--remote-config")
      options.remoteConfigPath = value();
    else if (name == "--allow-list")
      options.allowListPath = value();
    else if (name == "--site")
      options.sitePath = value();
    else if (name == "--retain-days")
      options.retainDays = ParseDays(value());
    else
      throw UsageError("unknown argument \"" + name + "\"");
  }
  if (options.port < 0) throw UsageError("--port is required");
  if (options.databasePath.empty()) throw UsageError("--db is required");
  return options;
}
