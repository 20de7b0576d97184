// The scripted HTTP client: answers reach their callbacks in a later frame,
// in the order given, as the real client delivers them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/world.h"
#include "support/scripted_http_client.h"

namespace {

// Plays both sides of an exchange: requests are recorded with their callbacks, the test answers
// them by hand or through a responder, and World::Frame delivers the answers. Respond and Fail
// take the oldest unanswered request, so the first answer goes to a and the failure to b. An
// answered request leaves unanswered() at once, while its callback waits for the frame.
TEST(ScriptedHttpClient, AnswersArriveInTheNextFrameAndPendingCountsUntilThen) {
  World world;
  auto& http = world.AddSystem<ScriptedHttpClient>();
  std::vector<std::string> got;
  http.Get("http://127.0.0.1:1/a",
           [&](const HttpResponse& r) { got.push_back("a" + std::to_string(r.status) + r.body); });
  http.Post("http://127.0.0.1:1/b", "x=1", "text/plain",
            [&](const HttpResponse& r) { got.push_back("b" + r.error); });
  ASSERT_EQ(http.requests().size(), 2u);
  EXPECT_EQ(http.requests()[1].method, "POST");
  EXPECT_EQ(http.requests()[1].body, "x=1");
  EXPECT_EQ(http.requests()[1].contentType, "text/plain");
  EXPECT_EQ(http.pending(), 2);

  EXPECT_TRUE(http.Respond(200, "ok"));
  EXPECT_TRUE(got.empty());  // never inside the answering call
  EXPECT_EQ(http.unanswered().size(), 1u);
  world.Frame();
  EXPECT_EQ(got, std::vector<std::string>{"a200ok"});
  EXPECT_EQ(http.pending(), 1);

  EXPECT_TRUE(http.Fail("refused"));
  EXPECT_FALSE(http.Respond(200));  // nothing left to answer
  world.Frame();
  EXPECT_EQ(got.back(), "brefused");
  EXPECT_EQ(http.pending(), 0);
  // The client was added under its own type and is also found as HttpClient, which lets code that
  // asks for the base type get the scripted one.
  EXPECT_EQ(World::Current().GetSystem<HttpClient>(), &http);
}

// The callback of the first request issues a second one during delivery. Its answer is held for
// the following frame, so the list reads 200 after one frame and 200, 404 after two.
TEST(ScriptedHttpClient, AResponderAnswersEveryRequestAndRequestsFromCallbacksWaitAFrame) {
  World world;
  auto& http = world.AddSystem<ScriptedHttpClient>();
  http.SetResponder([](const HttpRequest& request) {
    HttpResponse response;
    response.status = request.url.ends_with("/missing") ? 404 : 200;
    return response;
  });
  std::vector<int> statuses;
  http.Get("u/first", [&](const HttpResponse& r) {
    statuses.push_back(r.status);
    http.Get("u/missing", [&](const HttpResponse& again) { statuses.push_back(again.status); });
  });
  world.Frame();
  EXPECT_EQ(statuses, std::vector<int>{200});
  world.Frame();
  EXPECT_EQ(statuses, (std::vector<int>{200, 404}));
  HttpResponse notFound;
  notFound.status = 404;
  EXPECT_FALSE(notFound.ok());
}

}  // namespace
