#pragma once
// HTTP GET requests polled once per frame: progress, status, error and body.
// The real client (desktop/WebClient.h) runs them on libcurl's multi
// interface; no request ever blocks a frame. NullWebClient fails every request
// at once: the back end an engine starts with when it is handed none.

#include <cstdint>
#include <memory>
#include <string>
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
    std::vector<uint8_t> body;
    std::string text() const { return std::string(body.begin(), body.end()); }
    bool succeeded() const { return isDone && error.empty() && responseCode >= 200 && responseCode < 300; }
    // Set by the client; Abort asks it to stop.
    bool aborted = false;
    void Abort() { aborted = true; }
};
using WebRequestPtr = std::shared_ptr<WebRequest>;

class IWebClient {
public:
    virtual ~IWebClient() = default;
    // Starts a GET; the request fills in as frames pass.
    virtual WebRequestPtr Get(const std::string& url, size_t maxBytes = 256u << 20) = 0;
    // Moves finished transfers into their requests (once per frame).
    virtual void Poll() = 0;
};

class NullWebClient : public IWebClient {
public:
    WebRequestPtr Get(const std::string& url, size_t) override {
        auto r = std::make_shared<WebRequest>();
        r->url = url;
        r->isDone = true;
        r->error = "no web client";
        return r;
    }
    void Poll() override {}
};

// HTTPS anywhere; plain HTTP only to a loopback host (127.0.0.0/8,
// localhost, ::1). An error saying why for anything else.
Result<void> IsPermittedUrl(const std::string& url);

// Percent-encodes a query value (RFC 3986 unreserved characters stay).
std::string UrlEncode(const std::string& value);

}  // namespace eng
