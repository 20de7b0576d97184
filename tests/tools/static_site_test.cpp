// cannonfall-server --site: the browser build's page as a phone fetches it.
#include <gtest/gtest.h>

#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "support/temporary_folder.h"
#include "tools/server_process.h"

namespace {

// Checks how the server hands out a site folder: which paths it serves, in which coding, and with
// which caching headers. SetUp builds a folder with pages, precompressed files and links, plus
// files outside it that must not be reached, then starts the server and a client on its port.
// Tests go through Get and compare the answers with the texts SetUp wrote, which differ from file
// to file so that a body tells where it came from.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class StaticSiteTest : public ::testing::Test {
 protected:
  // The order matters at the end: the server must have started before the client can be given its
  // origin.
  void SetUp() override {
    namespace fs = std::filesystem;
    fs::create_directories(folder / "site/sub");
    fs::create_directories(folder / "outside");
    // Big and repetitive: a body the library would shrink if it compressed per request.
    page = "<!doctype html><title>Cannonfall</title>" + std::string(20000, ' ') + "</html>";
    WriteFile(folder / "site/index.html", page);
    WriteFile(folder / "site/sub/index.html", "the sub page");
    // The three forms hold different plain words rather than real compressed data, so the body
    // alone shows which file was sent.
    WriteFile(folder / "site/index.0123abcd.js", "plain script");
    WriteFile(folder / "site/index.0123abcd.js.br", "brotli form");
    WriteFile(folder / "site/index.0123abcd.js.gz", "gzip form");
    WriteFile(folder / "site/index.wasm", std::string("\0asm", 4));
    WriteFile(folder / "secret.txt", "beside the site");
    WriteFile(folder / "outside/secret.txt", "in another folder");
    // A relative link is resolved from the folder that holds it: this one leads to
    // site/index.html, the next to secret.txt beside the site.
    fs::create_symlink("index.html", folder / "site/alias.html");
    fs::create_symlink("../secret.txt", folder / "site/escape.txt");
    fs::create_symlink(folder / "outside", folder / "site/linked");
    server = std::make_unique<ServerProcess>(
        std::vector<std::string>{"--db", folder / "stats.db", "--site", folder / "site"});
    client = std::make_unique<httplib::Client>(server->origin());
    client->set_decompress(false);  // the bytes as they travel
  }

  // The result is empty when no answer came, so tests assert it before they read through it.
  httplib::Result Get(const std::string& target, const httplib::Headers& headers = {}) {
    return client->Get(target.c_str(), headers);
  }

  // Members are destroyed in reverse order: the client first, then the server, and the folder
  // last.
  TemporaryFolder folder;
  std::string page;
  std::unique_ptr<ServerProcess> server;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(StaticSiteTest, PathsResolveInsideTheSiteFolderOnly) {
  struct Case {
    std::string target;
    int status;
    std::string body;  ///< checked when not empty
  };
  // "/sub/%2E%2E/index.html" decodes to a path that would end at the real index.html, yet 404 is
  // expected: a ".." is refused even where it stays inside. An encoded zero byte is a bad request,
  // 400, not a missing file.
  const Case cases[] = {
      {"/", 200, page},
      {"/index.html?seed=3", 200, page},
      {"/sub/", 200, "the sub page"},
      {"/alias.html", 200, page},  // a link that stays inside
      {"/escape.txt", 404, ""},
      {"/linked/secret.txt", 404, ""},
      {"/../secret.txt", 404, ""},
      {"/sub/../../secret.txt", 404, ""},
      {"/%2e%2e/secret.txt", 404, ""},
      {"/sub/%2E%2E/index.html", 404, ""},
      {"/index.html%00.png", 400, ""},
      {"/sub/index.html%00", 400, ""},
      {"/missing.js", 404, ""},
      {"/sub", 404, ""},  // a directory is no file
  };
  for (const Case& c : cases) {
    auto answer = Get(c.target);
    ASSERT_TRUE(answer) << c.target;
    EXPECT_EQ(answer->status, c.status) << c.target;
    if (!c.body.empty()) {
      EXPECT_EQ(answer->body, c.body) << c.target;
    }
    // Checked whatever the status, so outside text carried in an error answer fails too.
    EXPECT_EQ(answer->body.find("beside the site"), std::string::npos) << c.target;
    EXPECT_EQ(answer->body.find("in another folder"), std::string::npos) << c.target;
  }
}

TEST_F(StaticSiteTest, SendsThePrecompressedFormTheBrowserAccepts) {
  struct Case {
    std::string acceptEncoding;
    std::string coding;
    std::string body;
  };
  // br wins over gzip wherever it stands in the list, unless q=0 rules it out, as in the third
  // case. Names match in either letter case, and "*" admits br.
  const Case cases[] = {
      {"gzip, deflate, br", "br", "brotli form"},
      {"gzip", "gzip", "gzip form"},
      {"br;q=0, gzip;q=0.8", "gzip", "gzip form"},
      {"BR", "br", "brotli form"},
      {"*", "br", "brotli form"},
      {"identity", "", "plain script"},
      {"", "", "plain script"},
  };
  for (const Case& c : cases) {
    auto answer = Get("/index.0123abcd.js", {{"Accept-Encoding", c.acceptEncoding}});
    ASSERT_TRUE(answer) << c.acceptEncoding;
    EXPECT_EQ(answer->status, 200) << c.acceptEncoding;
    // A header that is absent reads as an empty text, so an empty `coding` checks that no
    // Content-Encoding was sent.
    EXPECT_EQ(answer->get_header_value("Content-Encoding"), c.coding) << c.acceptEncoding;
    EXPECT_EQ(answer->body, c.body) << c.acceptEncoding;
    // Expected on the plain form as well: a cache must not give one browser's form to another that
    // accepts different codings.
    EXPECT_EQ(answer->get_header_value("Vary"), "Accept-Encoding") << c.acceptEncoding;
    // The type follows the .js name that was asked for, not the .br or .gz file that was read.
    EXPECT_EQ(answer->get_header_value("Content-Type"), "text/javascript") << c.acceptEncoding;
  }
  // Without a precompressed form the file goes as it is: never compressed per request.
  auto plain = Get("/", {{"Accept-Encoding", "gzip, deflate, br"}});
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->has_header("Content-Encoding"));
  // Only one form of this file exists, so the answer does not depend on Accept-Encoding.
  EXPECT_FALSE(plain->has_header("Vary"));
  EXPECT_EQ(plain->body, page);
  auto wasm = Get("/index.wasm");
  ASSERT_TRUE(wasm);
  EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
}

TEST_F(StaticSiteTest, HashedNamesAreImmutableAndThePageIsRevalidated) {
  auto asset = Get("/index.0123abcd.js", {{"Accept-Encoding", "br"}});
  ASSERT_TRUE(asset);
  // 31536000 seconds are 365 days. A name with a hash can be kept that long because changed
  // content is expected under a new name.
  EXPECT_EQ(asset->get_header_value("Cache-Control"), "public, max-age=31536000, immutable");

  auto first = Get("/");
  ASSERT_TRUE(first);
  // no-cache lets the browser store the page but makes it ask again before each use, which is what
  // the tag is for.
  EXPECT_EQ(first->get_header_value("Cache-Control"), "no-cache");
  std::string etag = first->get_header_value("ETag");
  ASSERT_FALSE(etag.empty());
  EXPECT_EQ(etag.front(), '"');

  struct Case {
    std::string ifNoneMatch;
    int status;
  };
  // The header may list several tags, and one match is enough for 304. The W/ prefix is ignored in
  // the comparison, as HTTP asks for If-None-Match.
  const Case cases[] = {
      {etag, 304},
      {"\"other\", " + etag, 304},
      {"W/" + etag, 304},
      {"\"other\"", 200},
  };
  for (const Case& c : cases) {
    auto again = Get("/", {{"If-None-Match", c.ifNoneMatch}});
    ASSERT_TRUE(again) << c.ifNoneMatch;
    EXPECT_EQ(again->status, c.status) << c.ifNoneMatch;
    EXPECT_EQ(again->body, c.status == 304 ? "" : page) << c.ifNoneMatch;
    EXPECT_EQ(again->get_header_value("ETag"), etag) << c.ifNoneMatch;
  }

  // A new page is a new tag, so the old one fetches it whole.
  WriteFile(folder / "site/index.html", "<!doctype html><title>Cannonfall 2</title>");
  // The same server process is still running, so the tag must follow the file as it is now, not as
  // it was at the start.
  auto changed = Get("/", {{"If-None-Match", etag}});
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->status, 200);
  EXPECT_NE(changed->get_header_value("ETag"), etag);
  // Each coding of one file is its own representation with its own tag.
  auto identity = Get("/index.0123abcd.js");
  ASSERT_TRUE(identity);
  // With a shared tag, a 304 could confirm a stored brotli body for a request that should get the
  // plain one.
  EXPECT_NE(identity->get_header_value("ETag"), asset->get_header_value("ETag"));
}

}  // namespace
