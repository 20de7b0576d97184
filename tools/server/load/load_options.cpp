/*
 * Turns the arguments into LoadOptions in two stages: the loop reads each option with its value,
 * then the checks below it judge the combination. Those checks must wait for the loop, since
 * options may come in any order. The URL is taken apart last into the host and port that the load
 * run connects to.
 */
#include "load_options.h"

#include <regex>

#include "number_text.h"

namespace {

template <typename Number>
Number ParseNumber(const std::string& option, const std::string& text, Number low, Number high) {
  // Both bounds are inclusive, and text with anything left over, such as "10s", fails just like a
  // number out of range.
  if (auto value = NumberText(text, low, high)) return *value;
  throw LoadUsageError(option + ": \"" + text + "\" is not a number from " + std::to_string(low) + " to " +
                       std::to_string(high));
}

bool IsLoopback(const std::string& host) {
  static const std::regex v4(R"(127\.\d{1,3}\.\d{1,3}\.\d{1,3})");
  return host == "localhost" || host == "::1" || std::regex_match(host, v4);
}

}  // namespace

const char* LoadOptions::Usage() {
  return "usage: cannonfall-server-load --url URL --concurrency C --seconds S [--summary-clients K]\n"
         "                              [--raw-db DB] [--preload N]\n"
         "  --url URL              the server, on this machine (http://127.0.0.1:PORT)\n"
         "  --concurrency C        connections sending reports at once (1 to 1024)\n"
         "  --seconds S            how long each run lasts (up to 600)\n"
         "  --summary-clients K    connections asking for the summary meanwhile (0 to 64)\n"
         "  --raw-db DB            also store the same reports straight into DB (a SQLite file or\n"
         "                         postgresql://...), without HTTP: the backend's ceiling\n"
         "  --preload N            first store N reports into --raw-db\n";
}

LoadOptions LoadOptions::Parse(const std::vector<std::string>& args) {
  LoadOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    // Returns at once, so help works without the required options, and arguments after it are not
    // read.
    if (name == "--help" || name == "-h") {
      options.help = true;
      return options;
    }
    // Advances i past the value, so the loop goes on with the next option. name still refers to
    // the option itself, which keeps the error texts right. An empty value counts as missing.
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size() || args[i + 1].empty()) throw LoadUsageError(name + " needs a value");
      return args[++i];
    };
    if (name == "--url")
      options.url = value();
    else if (name == "--concurrency")
      options.concurrency = ParseNumber<int>(name, value(), 1, kMaxConcurrency);
    else if (name == "--seconds")
      options.seconds = ParseNumber<double>(name, value(), 0.1, kMaxSeconds);
    else if (name == "--summary-clients")
      options.summaryClients = ParseNumber<int>(name, value(), 0, 64);
    else if (name == "--raw-db")
      options.rawDb = value();
    else if (name == "--preload")
      options.preload = ParseNumber<long long>(name, value(), 0, 100'000'000);
    else
      throw LoadUsageError("unknown argument \"" + name + "\"");
  }
  // Zero can only mean that the option was absent, as the parsing above accepts nothing below 1
  // here and nothing below 0.1 for the seconds.
  if (options.concurrency == 0) throw LoadUsageError("--concurrency is required");
  if (options.seconds == 0) throw LoadUsageError("--seconds is required");
  if (options.url.empty() && options.rawDb.empty()) throw LoadUsageError("--url or --raw-db is required");
  if (options.preload > 0 && options.rawDb.empty()) throw LoadUsageError("--preload needs --raw-db");
  if (!options.url.empty()) {
    static const std::regex form(R"(http://(\[([^\]]+)\]|([^/:\[\]]+)):(\d{1,5})/?)");
    std::smatch parts;
    if (!std::regex_match(options.url, parts, form))
      throw LoadUsageError("--url: \"" + options.url + "\" is not http://HOST:PORT");
    options.host = parts[2].matched ? parts[2].str() : parts[3].str();
    // The pattern lets five digits through, so 99999 is refused only here.
    options.port = ParseNumber<int>("--url", parts[4].str(), 1, 65535);
    if (!IsLoopback(options.host))
      throw LoadUsageError("--url: \"" + options.host + "\" is not this machine; load goes to the loopback only");
  }
  return options;
}
