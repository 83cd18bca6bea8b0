/*
 * Runs a web client against a local HTTP server, then checks the URL, header and encoding helpers
 * on their own. Get hands back a request object at once, and the fixture's tests pump Poll until
 * that object reports the state they wait for, then inspect it. Every fixture test gets a fresh
 * server and client. The WebUrls tests need neither and call the helpers directly, mostly over
 * tables of cases.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "testkit/LocalHttpServer.h"
#include "desktop/WebClient.h"

using namespace eng;

namespace {

struct WebTest : ::testing::Test {
    LocalHttpServer server;
    // Declared after the server so that it is destroyed first: members go in reverse order, and
    // the client must not outlive its peer.
    std::unique_ptr<IWebClient> web = MakeWebClient();

    // Polls as the frame loop does until pred holds (bounded by wall time).
    bool PollUntil(const std::function<bool()>& pred) {
        // The deadline turns a transfer that never ends into a failed assertion instead of a hung
        // test run.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!pred() && std::chrono::steady_clock::now() < until) {
            web->Poll();
            std::this_thread::yield();
        }
        // Asked again because the last Poll may have satisfied pred just as time ran out; pred
        // must therefore bear repeated calls.
        return pred();
    }
};

TEST_F(WebTest, GetDeliversStatusAndBody) {
    server.Serve("/hello", "hello, world");
    auto r = web->Get(server.Url("/hello"));
    // Even a quick local reply may not complete the request before the first Poll.
    EXPECT_FALSE(r->isDone);
    ASSERT_TRUE(PollUntil([&] { return r->isDone; }));
    EXPECT_TRUE(r->succeeded()) << r->error;
    EXPECT_EQ(r->responseCode, 200);
    EXPECT_EQ(r->text(), "hello, world");
    EXPECT_EQ(r->downloadProgress, 1);
}

TEST_F(WebTest, FailuresCarryErrorText) {
    server.Serve("/gone", LocalHttpServer::Response{500, "oops"});
    server.Serve("/big", std::string(5000, 'x'));
    server.Serve("/away", LocalHttpServer::Response{.status = 302, .location = "http://example.com/x"});
    // A port nobody listens on: bind one, note it, close it.
    int closedPort;
    {
        LocalHttpServer other;
        closedPort = other.port();
    }
    // `error` is searched for as a substring, so a row needs only the telling part of the message.
    // A `code` of 0 means no response came, while the refused redirect keeps its own 302. The
    // 5000-byte body fails against the 1000-byte cap despite its status of 200.
    struct Case {
        const char* label;
        std::string url;
        size_t maxBytes;
        long code;
        std::string error;
    } cases[] = {
        {"not found", server.Url("/missing"), 1000, 404, "HTTP 404"},
        {"server error", server.Url("/gone"), 1000, 500, "HTTP 500"},
        {"over the size cap", server.Url("/big"), 1000, 200, "response larger than 1000 bytes"},
        {"connection refused", "http://127.0.0.1:" + std::to_string(closedPort) + "/x", 1000, 0, ""},
        {"plain http off loopback", "http://example.com/x", 1000, 0, "plain HTTP is refused"},
        {"redirect to plain http off loopback", server.Url("/away"), 1000, 302, "redirect refused: plain HTTP"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto r = web->Get(c.url, c.maxBytes);
        ASSERT_TRUE(PollUntil([&] { return r->isDone; }));
        EXPECT_FALSE(r->succeeded());
        EXPECT_FALSE(r->error.empty());
        EXPECT_NE(r->error.find(c.error), std::string::npos) << r->error;
        EXPECT_EQ(r->responseCode, c.code);
        // Holds even where the server did send bytes, such as "oops" with the 500: a failed
        // request exposes no body.
        EXPECT_TRUE(r->body.empty());
    }
}

TEST_F(WebTest, RedirectsToPermittedAddressesAreFollowed) {
    server.Serve("/final", "arrived");
    // A relative Location here and an absolute one in /hop1, so both forms have to be resolved.
    server.Serve("/hop2", LocalHttpServer::Response{.status = 307, .location = "/final"});
    server.Serve("/hop1", LocalHttpServer::Response{.status = 301, .location = server.Url("/hop2")});
    auto r = web->Get(server.Url("/hop1"));
    ASSERT_TRUE(PollUntil([&] { return r->isDone; }));
    EXPECT_TRUE(r->succeeded()) << r->error;
    EXPECT_EQ(r->text(), "arrived");  // the redirects' own bodies are dropped
    EXPECT_EQ(server.Hits("/final"), 1);
}

TEST_F(WebTest, PollNeverWaitsForAStalledTransferAndReportsProgress) {
    server.Serve("/slow", LocalHttpServer::Response{200, std::string(200000, 'a'), true});
    auto r = web->Get(server.Url("/slow"));
    // The server holds after half the body: Poll keeps returning meanwhile.
    ASSERT_TRUE(PollUntil([&] { return r->downloadProgress >= 0.5f; }));
    // No more data comes before Release, so a Poll that waited for some would hang here.
    for (int i = 0; i < 100; ++i) web->Poll();
    EXPECT_FALSE(r->isDone);
    EXPECT_LT(r->downloadProgress, 1.0f);
    server.Release();
    ASSERT_TRUE(PollUntil([&] { return r->isDone; }));
    EXPECT_TRUE(r->succeeded()) << r->error;
    EXPECT_EQ(r->body.size(), 200000u);
}

TEST_F(WebTest, AbortEndsTheRequest) {
    server.Serve("/slow", LocalHttpServer::Response{200, std::string(200000, 'a'), true});
    auto r = web->Get(server.Url("/slow"));
    // Wait for the first bytes so that Abort hits a transfer already under way.
    ASSERT_TRUE(PollUntil([&] { return r->downloadProgress > 0; }));
    r->Abort();
    // One Poll must be enough to finish an aborted request, with the server still holding the rest
    // back.
    web->Poll();
    EXPECT_TRUE(r->isDone);
    EXPECT_EQ(r->error, "aborted");
    EXPECT_FALSE(r->succeeded());
    server.Release();
}

// The whole 127.x.x.x block counts as loopback, but 127.0.0.1.example.com is an ordinary host
// name, so comparing prefixes would not do.
TEST(WebUrls, OnlyHttpsOrLoopbackHttpIsPermitted) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://content.example.com/ambertiles-zips/set2", true},
        {"http://127.0.0.1:8080/ambertiles-zips/set2", true},
        {"http://127.5.6.7/x", true},
        {"http://localhost/x", true},
        {"http://LOCALHOST/x", true},
        {"http://[::1]:9000/x", true},
        {"http://content.example.com/x", false},
        {"http://127.0.0.1.example.com/x", false},
        {"http://10.0.0.1/x", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},
        {"not a url", false},
    };
    for (auto& c : cases) {
        Result<void> permitted = IsPermittedUrl(c.url);
        EXPECT_EQ(permitted.ok(), c.ok) << c.url << ": " << permitted.error();
        if (!c.ok) {
            EXPECT_FALSE(permitted.error().empty());
        }
    }
}

// Both ends are inclusive: 100-199/200 is the last 100 bytes of 200, and 199 must stay below the
// total. A total of `*` is unknown and gives nullopt. The twenty-digit number exceeds 64 bits and
// must be refused, not wrapped.
TEST(WebUrls, ContentRangeIsParsedStrictly) {
    struct Case {
        const char* value;
        std::optional<ContentRange> range;
    } cases[] = {
        {"bytes 100-199/200", ContentRange{100, 199, 200}},
        {" bytes 0-0/1\r\n", ContentRange{0, 0, 1}},
        {"BYTES 5-9/*", ContentRange{5, 9, std::nullopt}},
        {"bytes 100-99/200", std::nullopt},   // last before first
        {"bytes 100-199/150", std::nullopt},  // past the total
        {"bytes */200", std::nullopt},        // the form of a 416
        {"bytes 1-2/3 junk", std::nullopt},
        {"items 1-2/3", std::nullopt},
        {"bytes 99999999999999999999-1/2", std::nullopt},
        {"", std::nullopt},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.value);
        auto got = ParseContentRange(c.value);
        // Past this check both sides hold a range or neither does, so testing `got` alone covers
        // the dereferences of `c.range`.
        ASSERT_EQ(got.has_value(), c.range.has_value());
        if (!got) continue;
        EXPECT_EQ(got->first, c.range->first);
        EXPECT_EQ(got->last, c.range->last);
        EXPECT_EQ(got->total, c.range->total);
    }
}

TEST(WebUrls, UrlEncodeKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(UrlEncode("abcXYZ019-._~"), "abcXYZ019-._~");
    // Escaping works on bytes: é is two in UTF-8 and becomes %C3%A9. A space becomes %20, not a
    // plus sign.
    EXPECT_EQ(UrlEncode("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
    EXPECT_EQ(UrlEncode(""), "");
}

}  // namespace
