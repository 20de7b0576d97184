// Settings: the file, environment and command-line layers, typed reads,
// load errors that name their file, and secrets kept out of the log.

#include "platform/engine/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/engine/log.h"

namespace fs = std::filesystem;

namespace {

// A settings file in a fresh directory, removed afterwards.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string,
    // and dir_ may be taken from it only after the call.
    std::string pattern = (fs::path(::testing::TempDir()) / "settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // With an error code the removal reports a failure there instead of throwing out of the
    // teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Every call replaces the same settings.json, so a test has one file at a time. The temporary
  // stream flushes and closes at the end of its statement, so the returned path already holds the
  // complete text.
  std::string Write(const std::string& text) {
    const std::string path = (dir_ / "settings.json").string();
    std::ofstream(path) << text;
    return path;
  }

  fs::path dir_;
};

// Stands in for the process environment. The returned function owns its map, and answers nullopt
// for an unknown name, so that an unset variable differs from one set to empty text.
Settings::EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> variables) {
  return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
    auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

TEST_F(SettingsFileTest, LaterLayersWin) {
  // The keys overlap on purpose between the layers. For example, statsServerHost goes from
  // "file.example" to "env.example" to empty text, while storeLinkPrefix is touched by no later
  // layer and keeps the file's value.
  Settings settings = Settings::LoadFile(Write(R"({
    "statsServerHost": "file.example",
    "ads.fill-rate": 0.5,
    "retries": 3,
    "verbose": false,
    "newKey": "file",
    "storeLinkPrefix": "file-prefix"
  })"));
  // The environment can override a key but not create one: CANNONFALL_UNDEFINED matches nothing in
  // the file, and the exact key list at the end shows that it left no trace.
  settings.ApplyEnvironment(FakeEnvironment({
      {"CANNONFALL_STATSSERVERHOST", "env.example"},
      {"CANNONFALL_ADS_FILL_RATE", "0.25"},
      {"CANNONFALL_VERBOSE", "yes"},
      {"CANNONFALL_UNDEFINED", "ignored: the file does not define it"},
  }));
  // Both spellings of --set are mixed with arguments meant for others, which must be skipped
  // without an error. Of the two values for retries the later one, 5, wins.
  settings.ApplyCommandLine({"--headless", "--set", "verbose=off", "--seconds", "5", "--set=newKey=cli",
                             "--set", "statsServerHost=", "--set", "retries=4", "--set", "retries=5"});

  EXPECT_EQ(settings.GetString("statsServerHost", "x"), "");  // an empty value is a value
  EXPECT_FLOAT_EQ(settings.GetFloat("ads.fill-rate"), 0.25f);
  // The value went from false to "yes" to "off". The default of true makes sure that the false
  // comes from the setting and not from the fallback.
  EXPECT_FALSE(settings.GetBool("verbose", true));
  EXPECT_EQ(settings.GetString("newKey"), "cli");
  EXPECT_EQ(settings.GetInt("retries"), 5);
  EXPECT_EQ(settings.GetString("storeLinkPrefix"), "file-prefix");
  EXPECT_FALSE(settings.Has("headless"));
  EXPECT_EQ(settings.Keys(), (std::vector<std::string>{"ads.fill-rate", "newKey", "retries",
                                                       "statsServerHost", "storeLinkPrefix", "verbose"}));
}

TEST(SettingsLayers, EnvironmentNamesAndTheProcessEnvironment) {
  EXPECT_EQ(Settings::EnvironmentName("statsServerHost"), "CANNONFALL_STATSSERVERHOST");
  EXPECT_EQ(Settings::EnvironmentName("ads.fill-rate"), "CANNONFALL_ADS_FILL_RATE");

  Settings settings;
  // The key has to exist before the environment is applied, since an unknown one would be ignored.
  settings.Set("settingsTestHost", std::string("file"));
  setenv("CANNONFALL_SETTINGSTESTHOST", "from the environment", 1);
  settings.ApplyEnvironment();
  // Removed before the value is read, which shows that the setting keeps its own copy, and so that
  // later tests in this process do not see the variable.
  unsetenv("CANNONFALL_SETTINGSTESTHOST");
  EXPECT_EQ(settings.GetString("settingsTestHost"), "from the environment");
}

TEST(SettingsLayers, AMalformedSetIsAnError) {
  // In order: no argument after --set, no equals sign, an empty key, and again no equals sign in
  // the joined spelling.
  const std::vector<std::vector<std::string>> bad = {
      {"--set"}, {"--set", "noEquals"}, {"--set", "=value"}, {"--set=noEquals"}};
  for (const auto& args : bad) {
    Settings settings;
    EXPECT_THROW(settings.ApplyCommandLine(args), SettingsError) << args.back();
  }
  // The text is cut at the first equals sign, so key "a" gets "b=c". "--setx=1" merely begins like
  // --set and is passed over; it must neither throw nor add a key.
  const char* argv[] = {"cannonfall", "--set", "a=b=c", "--setx=1"};
  Settings settings;
  settings.Set("a", std::string("x"));
  settings.ApplyCommandLine(4, argv);
  EXPECT_EQ(settings.GetString("a"), "b=c");
  EXPECT_EQ(settings.Keys().size(), 1u);
}

TEST(SettingsLayers, ASetOfAnUnknownKeyOrOfTheWrongKindIsRefused) {
  // The kind of each value here decides what --set accepts for its key later. pinToken is a whole
  // number with a secret name, so that a refusal can be provoked on a secret.
  Settings settings = Settings::Parse(
      R"({"retries": 3, "fillRate": 0.5, "verbose": false, "host": "a", "apiKey": "k-1", "pinToken": 1234})", "settings.json");
  struct Case {
    const char* argument;
    const char* error;  // empty: accepted
  };
  // A whole number is accepted for a real setting, as in fillRate=1, but a fraction is not
  // accepted for a whole one. Empty text suits only the text setting, and "inf" is refused
  // although common number parsers read it.
  const Case cases[] = {
      {"retries=4", ""},
      {"fillRate=1", ""},
      {"fillRate=0.25", ""},
      {"verbose=on", ""},
      {"host=", ""},
      {"retries=2.5", "--set retries: the setting \"retries\" takes a whole number, not \"2.5\""},
      {"retries=", "--set retries: the setting \"retries\" takes a whole number, not \"\""},
      {"fillRate=fast", "--set fillRate: the setting \"fillRate\" takes a number, not \"fast\""},
      {"fillRate=inf", "--set fillRate: the setting \"fillRate\" takes a number, not \"inf\""},
      {"verbose=maybe", "--set verbose: the setting \"verbose\" takes true or false, not \"maybe\""},
      {"hots=b", "--set hots: there is no setting \"hots\""},
      {"apiKey=k-2", ""},
      // A refused secret is not echoed.
      {"pinToken=s3cret", "--set pinToken: the setting \"pinToken\" takes a whole number, not (hidden)"},
  };
  for (const Case& c : cases) {
    // A fresh copy per case keeps an accepted change from reaching the next one.
    Settings copy = settings;
    try {
      copy.ApplyCommandLine({"--set", c.argument});
      // Reached only when nothing was thrown, so it fails for a case that expects an error. The
      // handler covers the reverse: an unexpected error is compared with empty text and fails.
      EXPECT_STREQ(c.error, "") << c.argument << " was accepted";
    } catch (const SettingsError& error) {
      EXPECT_EQ(std::string(error.what()), c.error) << c.argument;
    }
  }
  Settings typed = settings;
  typed.ApplyCommandLine({"--set", "retries=7", "--set", "verbose=yes"});
  // GetInt would also read 7 out of the text "7", so the stored value itself is compared: --set
  // has to convert its text to the kind the key already had.
  EXPECT_EQ(typed.Find("retries"), Settings::Value(int64_t{7}));
  EXPECT_EQ(typed.Find("verbose"), Settings::Value(true));
}

TEST(SettingsValues, ANumberTooLargeForADoubleNamesTheFileAndTheKey) {
  try {
    // 1e999 is well-formed JSON, but the largest double is about 1.8e308, so the failure is one of
    // range and not of syntax.
    Settings::Parse(R"({"host": "a", "retries": 1e999})", "settings.json");
    FAIL();
  } catch (const SettingsError& error) {
    EXPECT_STREQ(error.what(), "settings.json: retries: number out of range");
  }
}

TEST(SettingsValues, TypedReads) {
  struct Case {
    const char* name;
    Settings::Value value;
    std::string wantString;
    int32_t wantInt;  // defaults: -1, -1.5, and false/true both tried
    float wantFloat;
    std::optional<bool> wantBool;  // nothing: the default comes back
  };
  // A value that cannot be read as the wanted type gives the caller's default, not a truncated
  // number. For example, 1 << 40 is 1099511627776, too large for int32, so GetInt answers -1,
  // while GetFloat holds this power of two exactly. The real 3.0 reads as the integer 3, but 2.5
  // does not, and "12px" is not cut down to 12.
  const Case cases[] = {
      {"text", std::string("host"), "host", -1, -1.5f, std::nullopt},
      {"integer", int64_t{42}, "42", 42, 42.0f, std::nullopt},
      {"integer 1", int64_t{1}, "1", 1, 1.0f, true},
      {"too large for int32", int64_t{1} << 40, "1099511627776", -1, 1099511627776.0f, std::nullopt},
      {"integral real", 3.0, "3", 3, 3.0f, std::nullopt},
      {"fractional real", 2.5, "2.5", -1, 2.5f, std::nullopt},
      {"boolean", true, "true", -1, -1.5f, true},
      {"text integer", std::string("-17"), "-17", -17, -17.0f, std::nullopt},
      {"text real", std::string("0.125"), "0.125", -1, 0.125f, std::nullopt},
      {"text with trailing junk", std::string("12px"), "12px", -1, -1.5f, std::nullopt},
      {"text boolean", std::string("FALSE"), "FALSE", -1, -1.5f, false},
      {"text on", std::string("on"), "on", -1, -1.5f, true},
      {"text 0", std::string("0"), "0", 0, 0.0f, false},
      {"empty text", std::string(), "", -1, -1.5f, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings;
    settings.Set("k", c.value);
    EXPECT_EQ(settings.GetString("k", "default"), c.wantString);
    EXPECT_EQ(settings.GetInt("k", -1), c.wantInt);
    EXPECT_EQ(settings.GetFloat("k", -1.5f), c.wantFloat);
    // Asked with both defaults, because one alone could not tell a stored false from a fallback to
    // false. Where no boolean is expected the two answers must differ; otherwise they must agree.
    EXPECT_EQ(settings.GetBool("k", false), c.wantBool.value_or(false));
    EXPECT_EQ(settings.GetBool("k", true), c.wantBool.value_or(true));
  }
  Settings empty;
  EXPECT_FALSE(empty.Has("k"));
  EXPECT_EQ(empty.GetString("k", "default"), "default");
  EXPECT_EQ(empty.GetInt("k", 7), 7);
}

TEST_F(SettingsFileTest, LoadErrorsNameTheFileAndTheProblem) {
  struct Case {
    const char* name;
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {"trailing comma", "{\n  \"a\": 1,\n}", "line 3"},
      {"not an object", "[1, 2]", "expected one JSON object of settings, found array"},
      {"nested value", R"({"ads": {"fill": 1}})",
       "setting \"ads\" must be a string, number or boolean, not object"},
      {"null value", R"({"host": null})", "setting \"host\" must be a string, number or boolean, not null"},
      {"empty file", "", "parse error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write(c.text);
    try {
      Settings::LoadFile(path);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "loaded without an error";
    } catch (const SettingsError& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.rfind("Settings file " + path + ": ", 0), 0u) << message;
      EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
  }
  const std::string missing = (dir_ / "missing.json").string();
  try {
    Settings::LoadFile(missing);
    ADD_FAILURE() << "loaded a missing file";
  } catch (const SettingsError& error) {
    // Compared whole, down to the system's own text for a missing file, so a caller can tell it
    // from a file that does not parse.
    EXPECT_EQ(std::string(error.what()),
              "Settings file " + missing + " could not be opened: No such file or directory");
  }
}

TEST(SettingsSecrets, SecretNamesAreRecognised) {
  // Recognition goes by the name alone and ignores case: the telling word may end a longer name or
  // be all of it.
  for (const char* name :
       {"adKey", "sdkKey", "API_KEY", "clientSecret", "refreshToken", "dbPassword", "key"}) {
    EXPECT_TRUE(Settings::IsSecretKey(name)) << name;
  }
  for (const char* name : {"statsServerHost", "applicationIdentifier", "storeLinkPrefix", "ads.fill-rate"}) {
    EXPECT_FALSE(Settings::IsSecretKey(name)) << name;
  }
}

TEST_F(SettingsFileTest, SecretsNeverReachTheLogOrTheDump) {
  Settings settings =
      Settings::LoadFile(Write(R"({"statsServerHost": "stats.example", "adSdkKey": "k-123456", "authToken": ""})"));
  // The file has to define authToken, if only as empty text, because --set refuses unknown keys.
  // The value it puts in must be hidden as well as one from the file.
  settings.ApplyCommandLine({"--set", "authToken=t-987654"});
  EXPECT_EQ(settings.Dump(), "adSdkKey = (hidden)\nauthToken = (hidden)\nstatsServerHost = stats.example\n");

  LogCapture capture;
  settings.LogAll();
  EXPECT_EQ(capture.Lines(),
            (std::vector<std::string>{"Setting adSdkKey = (hidden)", "Setting authToken = (hidden)",
                                      "Setting statsServerHost = stats.example"}));
  EXPECT_EQ(settings.GetString("adSdkKey"), "k-123456");  // the game still reads it
}

TEST_F(SettingsFileTest, AParseErrorDoesNotQuoteTheValueItStoppedAt) {
  // A bad escape inside a secret's value: the message must not echo it.
  try {
    // In a raw string the backslash reaches the file as it is, and \q is no JSON escape.
    Settings::LoadFile(Write(R"({"adSdkKey": "k-12\q3456"})"));
    ADD_FAILURE() << "loaded without an error";
  } catch (const SettingsError& error) {
    EXPECT_EQ(std::string(error.what()).find("k-12"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("line 1"), std::string::npos) << error.what();
  }
}

TEST(SettingsCurrent, StartsEmptyAndIsReplacedWhole) {
  // The current settings are shared by the whole process, so this holds only if no earlier test
  // left any behind.
  EXPECT_TRUE(Settings::Current().Keys().empty());
  Settings settings;
  settings.Set("applicationIdentifier", std::string("com.example.test"));
  Settings::SetCurrent(settings);
  EXPECT_EQ(Settings::Current().GetString("applicationIdentifier"), "com.example.test");
  // Puts the empty state back for later tests, and shows that replacing drops old keys instead of
  // merging.
  Settings::SetCurrent(Settings());
  EXPECT_FALSE(Settings::Current().Has("applicationIdentifier"));
}

TEST(SettingsAssets, TheShippedFileLoads) {
  // Built from the source folder given at compile time, so the test does not depend on the working
  // directory.
  const fs::path path = fs::path(CANNONFALL_SOURCE_DIR) / "assets" / "settings.json";
  Settings settings = Settings::LoadFile(path.string());
  EXPECT_EQ(settings.GetString("applicationIdentifier"), "com.cannonfall.game");
  EXPECT_TRUE(settings.Has("statsServerHost"));
  EXPECT_TRUE(settings.Has("storeLinkPrefix"));
}

}  // namespace
