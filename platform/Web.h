#pragma once
// HTTP GET requests polled once per frame: progress, status, error and body.
// The real client (desktop/WebClient.h) runs the transfers on a thread of its
// own and hands results over only in Poll, between frames; no request ever
// blocks a frame. A request either gathers its body in memory or streams it
// into a body sink as it arrives (a pack download writing its file), may ask
// for a byte range to resume a cut transfer, and follows a few redirects,
// each only to an address IsPermittedUrl accepts. NullWebClient fails every
// request at once: the back end an engine starts with when it is handed none.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace eng {

class WebRequest {
public:
    std::string url;
    bool isDone = false;
    float downloadProgress = 0;  // 0..1 (0 while the size is unknown)
    long responseCode = 0;
    std::string error;           // empty on success
    // The failure may pass if the request is sent again: the connection was
    // refused, cut or timed out, or the server said it is briefly unable.
    bool retryable = false;
    std::vector<uint8_t> body;   // empty when the body went to a sink
    std::string text() const { return std::string(body.begin(), body.end()); }
    bool succeeded() const { return isDone && error.empty() && responseCode >= 200 && responseCode < 300; }
    // Set by the client; Abort asks it to stop.
    bool aborted = false;
    void Abort() { aborted = true; }
};
using WebRequestPtr = std::shared_ptr<WebRequest>;

// "Content-Range: bytes first-last/total" of a 206 answer.
struct ContentRange {
    uint64_t first = 0, last = 0;
    std::optional<uint64_t> total;  // absent for "/*"
};
// The header's value ("bytes 100-199/200"); nothing when it is not one range.
std::optional<ContentRange> ParseContentRange(std::string_view value);

// The head of the final answer to a request (redirects already followed).
struct WebBodyStart {
    long status = 0;
    int64_t contentLength = -1;  // this answer's body bytes; -1 when not given
    std::optional<ContentRange> range;
};

// Where a streamed body goes. The client calls it on its transfer thread, one
// call at a time and in order: Begin once the final answer's head is in (2xx
// answers only), Write for each piece of the body, End once the whole body is
// in. Nothing is called after the request is done, except that an aborted
// request is done at once while its transfer may call on until the client's
// thread notices the abort: a sink that outlives its request says no then.
// An error from any of them stops the transfer and becomes the request's error.
class IWebBodySink {
public:
    virtual ~IWebBodySink() = default;
    virtual Result<void> Begin(const WebBodyStart& start) = 0;
    virtual Result<void> Write(std::span<const uint8_t> bytes) = 0;
    virtual Result<void> End() = 0;
};

struct WebGet {
    std::string url;
    size_t maxBytes = 256u << 20;  // body bytes of one answer
    // Above 0, asks for the body from this byte on ("Range: bytes=N-").
    uint64_t rangeFrom = 0;
    // When set, the body is streamed here instead of gathered in body.
    std::shared_ptr<IWebBodySink> sink;
    // Above 0, the whole request fails once it has taken this long.
    double timeoutSeconds = 0;
};

class IWebClient {
public:
    virtual ~IWebClient() = default;
    // Starts a GET whose body is gathered in memory; the request fills in as
    // frames pass.
    virtual WebRequestPtr Get(const std::string& url, size_t maxBytes = 256u << 20) = 0;
    // Starts a GET as described.
    virtual WebRequestPtr Send(WebGet get) = 0;
    // Moves finished transfers into their requests (once per frame).
    virtual void Poll() = 0;
};

class NullWebClient : public IWebClient {
public:
    WebRequestPtr Get(const std::string& url, size_t) override { return Send({.url = url}); }
    WebRequestPtr Send(WebGet get) override {
        auto r = std::make_shared<WebRequest>();
        r->url = get.url;
        r->isDone = true;
        r->error = "no web client";
        return r;
    }
    void Poll() override {}
};

// How many redirects a request follows before it fails.
constexpr int kMaxRedirects = 5;

// HTTPS anywhere; plain HTTP only to a loopback host (127.0.0.0/8,
// localhost, ::1). An error saying why for anything else.
Result<void> IsPermittedUrl(const std::string& url);

// Percent-encodes a query value (RFC 3986 unreserved characters stay).
std::string UrlEncode(const std::string& value);

}  // namespace eng
