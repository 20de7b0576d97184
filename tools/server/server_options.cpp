/*
 * Turns the command line into a ServerOptions, or throws UsageError with a message that names the
 * offending argument. Parse walks the arguments once, taking a value after each flag that needs
 * one, and checks numbers as it meets them. Rules that concern the whole command line, such as
 * required flags and the TLS pair, wait until the loop has ended, so flags may come in any order.
 */
#include "server_options.h"

#include "number_text.h"

namespace {

// Takes 0, unlike ParseCount, since it asks for any free port.
int ParsePort(const std::string& text) {
  if (auto port = NumberText(text, 0, 65535)) return *port;
  throw UsageError("--port: \"" + text + "\" is not a port number from 0 to 65535");
}

// A whole number from 1 to `most`, for `name`.
int ParseCount(const std::string& name, const std::string& text, int most) {
  if (auto count = NumberText(text, 1, most)) return *count;
  throw UsageError(name + ": \"" + text + "\" is not a whole number from 1 to " + std::to_string(most));
}

}  // namespace

// The flags and defaults are plain text here, so a change in Parse or in a default has to be
// repeated by hand.
const char* ServerOptions::Usage() {
  return "usage: cannonfall-server --port N --db FILE [--host ADDRESS] [--remote-config FILE] [--allow-list "
         "FILE] [--site DIR]\n"
         "       [--admin-token-file FILE] [--tls-cert FILE --tls-key FILE] [--max-client-connections N]\n"
         "       [--request-timeout SECONDS] [--retain-days N]\n"
         "  --port N              port to listen on; 0 picks a free one\n"
         "  --db FILE             SQLite database of the reports (made if absent), or\n"
         "  --db postgresql://... a PostgreSQL database (libpq URI) that several servers share\n"
         "  --host ADDRESS        address to listen on (default 127.0.0.1)\n"
         "  --remote-config FILE  JSON object of remote values served at /remote-config\n"
         "  --allow-list FILE     lines \"PACKAGE ADVERTISING_ID\" of devices vouched for\n"
         "  --site DIR            serve the files of DIR at / (the browser build's page)\n"
         "  --admin-token-file FILE  the operator's token (one word, the file readable by its\n"
         "                        owner only): the admin endpoints then need \"Authorization:\n"
         "                        Bearer <token>\"; without it they answer the loopback only\n"
         "  --tls-cert FILE       PEM certificate chain: serve https (needs --tls-key)\n"
         "  --tls-key FILE        PEM private key of --tls-cert\n"
         "  --max-client-connections N  connections one client address may hold (default 16)\n"
         "  --request-timeout SECONDS   time for a request to arrive whole (default 10)\n"
         "  --retain-days N       erase reports and events older than N days, hourly\n";
}

ServerOptions ServerOptions::Parse(const std::vector<std::string>& args) {
  ServerOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    // Returns before the required flags are checked, so --help works alone. Arguments before it
    // have already been parsed and can still throw.
    if (name == "--help" || name == "-h") {
      options.help = true;
      return options;
    }
    // Takes the next argument and moves i onto it, so the loop does not read it as a flag. An
    // empty argument counts as missing. `name` still refers to the flag afterwards, which the
    // error messages depend on.
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size() || args[i + 1].empty()) throw UsageError(name + " needs a value");
      return args[++i];
    };
    // A flag given twice keeps its last value.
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
    else if (name == "--admin-token-file")
      options.adminTokenPath = value();
    else if (name == "--tls-cert")
      options.tlsCertPath = value();
    else if (name == "--tls-key")
      options.tlsKeyPath = value();
    else if (name == "--max-client-connections")
      options.maxClientConnections = ParseCount(name, value(), 10000);
    else if (name == "--request-timeout")
      options.requestTimeoutSeconds = ParseCount(name, value(), 3600);
    else if (name == "--retain-days")
      options.retainDays = ParseCount(name, value(), 36500);
    else
      throw UsageError("unknown argument \"" + name + "\"");
  }
  // ParsePort never gives a negative number, so one here means that --port was absent; testing for
  // 0 would refuse a valid choice.
  if (options.port < 0) throw UsageError("--port is required");
  if (options.databasePath.empty()) throw UsageError("--db is required");
  // The two differ only when exactly one path is empty: both set or both absent passes.
  if (options.tlsCertPath.empty() != options.tlsKeyPath.empty())
    throw UsageError("--tls-cert and --tls-key go together");
  return options;
}
