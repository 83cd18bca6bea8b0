#include "desktop/WebClient.h"

// The web client runs every transfer on one libcurl multi handle driven by a
// thread of its own, so a transfer moves at the network's pace rather than
// the frame rate, and a body sink's work (a pack download hashing and writing
// its file) never lands in a frame. The game's side only ever touches its
// WebRequest objects, on the main thread, in Poll: new requests and aborts go
// to the thread through a locked queue and a wake-up; finished transfers come
// back through another, and their results are copied into the requests there.
//
// Redirects are followed here, not by curl: curl cannot apply the rule that
// plain HTTP is for loopback only, so each Location is checked with
// IsPermittedUrl before the next hop starts.

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace eng {
namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Failures that may pass if the request is sent again.
bool IsRetryable(CURLcode rc) {
    switch (rc) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_GOT_NOTHING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return true;
        default:
            return false;
    }
}

// Statuses that say the server (or a proxy before it) is briefly unable.
bool IsRetryableStatus(long code) { return code == 502 || code == 503 || code == 504; }

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// One request's transfer. The main thread owns request; the transfer thread
// owns everything else until it hands the transfer back (under the client's
// lock), after which only the main thread reads it.
struct Transfer {
    WebRequestPtr request;
    WebGet get;
    std::string url;  // of the current hop
    int redirects = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool bodyWanted = false;  // the answer being received is 2xx: its body is kept
    std::string contentRange;
    std::string stopError;  // why a callback stopped the transfer
    std::vector<uint8_t> body;
    // Read by the main thread while the transfer runs.
    std::atomic<bool> abort{false};
    std::atomic<int64_t> received{0}, expected{-1};
    // The outcome, set before the hand-back.
    long code = 0;
    std::string error;
    bool retryable = false;
};
using TransferPtr = std::shared_ptr<Transfer>;

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    if (StartsWithNoCase(line, "http/")) {
        t.bodyWanted = false;
        t.contentRange.clear();
    } else if (StartsWithNoCase(line, "content-range:")) {
        t.contentRange = std::string(line.substr(14));
    } else if (line == "\r\n" || line == "\n") {
        long code = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
        if (code < 200 || code >= 300) return n;  // an informational, redirect or error answer: its body is dropped
        curl_off_t length = -1;
        curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        t.bodyWanted = true;
        t.received = 0;
        t.expected = length;
        if (length > 0 && static_cast<uint64_t>(length) > t.get.maxBytes) {
            t.stopError = "response larger than " + std::to_string(t.get.maxBytes) + " bytes";
            return 0;  // announced size over the cap: stop before reading it
        }
        // A body gathered in memory gets its announced size at once rather
        // than growing by doubling (and copying) as it comes in.
        if (!t.get.sink && length > 0) t.body.reserve(static_cast<size_t>(length));
        if (t.get.sink) {
            WebBodyStart start{code, length, ParseContentRange(t.contentRange)};
            if (Result<void> begun = t.get.sink->Begin(start); !begun) {
                t.stopError = begun.error();
                return 0;
            }
        }
    }
    return n;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    size_t n = size * count;
    if (!t.bodyWanted) return n;
    if (static_cast<uint64_t>(t.received) + n > t.get.maxBytes) {
        t.stopError = "response larger than " + std::to_string(t.get.maxBytes) + " bytes";
        return 0;  // makes curl stop with a write error
    }
    if (t.get.sink) {
        if (Result<void> written = t.get.sink->Write({reinterpret_cast<const uint8_t*>(data), n}); !written) {
            t.stopError = written.error();
            return 0;
        }
    } else {
        t.body.insert(t.body.end(), data, data + n);
    }
    t.received += static_cast<int64_t>(n);
    return n;
}

class CurlClient : public IWebClient {
public:
    CurlClient() {
        GlobalInit();
        multi_ = curl_multi_init();
        thread_ = std::thread([this] { Run(); });
    }

    ~CurlClient() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
        curl_multi_cleanup(multi_);
        for (auto& [request, t] : live_) {
            request->error = "aborted";
            request->isDone = true;
        }
    }

    WebRequestPtr Get(const std::string& url, size_t maxBytes) override {
        return Send({.url = url, .maxBytes = maxBytes});
    }

    WebRequestPtr Send(WebGet get) override {
        auto req = std::make_shared<WebRequest>();
        req->url = get.url;
        if (Result<void> permitted = IsPermittedUrl(get.url); !permitted) {
            req->error = permitted.error();
            req->isDone = true;
            return req;
        }
        auto t = std::make_shared<Transfer>();
        t->request = req;
        t->url = get.url;
        t->get = std::move(get);
        live_.emplace(req.get(), t);
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(t);
        }
        curl_multi_wakeup(multi_);
        return req;
    }

    void Poll() override {
        // Aborted requests end now; the transfer thread lets go of them the
        // next time it wakes.
        bool wake = false;
        for (auto it = live_.begin(); it != live_.end();) {
            WebRequest& r = *it->first;
            if (!r.aborted) {
                ++it;
                continue;
            }
            it->second->abort = true;
            r.error = "aborted";
            r.isDone = true;
            it = live_.erase(it);
            wake = true;
        }
        if (wake) curl_multi_wakeup(multi_);

        std::vector<TransferPtr> finished;
        {
            std::lock_guard lock(mutex_);
            finished.swap(finished_);
        }
        for (auto& t : finished) {
            if (!live_.contains(t->request.get())) continue;  // aborted, and done already
            WebRequest& r = *t->request;
            r.responseCode = t->code;
            r.error = t->error;
            r.retryable = t->retryable;
            if (r.error.empty()) {
                r.body = std::move(t->body);
                r.downloadProgress = 1;
            }
            r.isDone = true;
            live_.erase(&r);
        }
        for (auto& [request, t] : live_) {
            int64_t expected = t->expected, received = t->received;
            if (expected > 0)
                request->downloadProgress =
                    std::clamp(static_cast<float>(received) / static_cast<float>(expected), 0.0f, 1.0f);
        }
    }

private:
    // The transfer thread: starts what was sent, ends what was aborted, and
    // sleeps in curl until a socket is ready, a timer is due or Poll wakes it.
    void Run() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            std::vector<TransferPtr> fresh;
            fresh.swap(incoming_);
            lock.unlock();
            for (auto& t : fresh) StartHop(t);
            for (auto it = running_.begin(); it != running_.end();) {
                TransferPtr t = it->second;
                ++it;
                if (t->abort) Finish(t, "aborted", false);
            }
            int still = 0;
            curl_multi_perform(multi_, &still);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = running_.find(msg->easy_handle);
                if (it != running_.end()) Completed(it->second, msg->data.result);  // by value: it is erased on the way
            }
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
            lock.lock();
        }
        lock.unlock();
        while (!running_.empty()) Release(*running_.begin()->second);
    }

    void StartHop(const TransferPtr& tp) {
        Transfer& t = *tp;
        CURL* e = curl_easy_init();
        t.easy = e;
        t.bodyWanted = false;
        t.errorBuffer[0] = 0;
        curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 20L);
        // A stalled transfer (under 1 byte/s for 30 s) fails instead of hanging forever.
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, 30L);
        if (t.get.sink) {
            // Streamed bodies are taken as the server stores them, so that a
            // byte range counts the same bytes the sink has written.
            curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 512L << 10);
        } else {
            curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        }
        if (t.get.timeoutSeconds > 0)
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t.get.timeoutSeconds * 1000));
        if (t.get.rangeFrom > 0) {
            std::string range = std::to_string(t.get.rangeFrom) + "-";
            curl_easy_setopt(e, CURLOPT_RANGE, range.c_str());
        }
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Ambertiles/1.0");
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        curl_multi_add_handle(multi_, e);
        running_.emplace(e, tp);
    }

    void Completed(TransferPtr tp, CURLcode rc) {
        Transfer& t = *tp;
        long code = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
        t.code = code;
        if (!t.stopError.empty()) return Finish(tp, t.stopError, false);
        if (rc != CURLE_OK) return Finish(tp, t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(rc), IsRetryable(rc));
        if (code >= 300 && code < 400) {
            char* location = nullptr;
            curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
            if (!location) return Finish(tp, "HTTP " + std::to_string(code) + " without a Location", false);
            std::string next = location;
            if (Result<void> permitted = IsPermittedUrl(next); !permitted)
                return Finish(tp, "redirect refused: " + permitted.error(), false);
            if (t.redirects >= kMaxRedirects)
                return Finish(tp, "more than " + std::to_string(kMaxRedirects) + " redirects", false);
            Release(t);
            t.url = next;
            ++t.redirects;
            return StartHop(tp);
        }
        if (code < 200 || code >= 300) return Finish(tp, "HTTP " + std::to_string(code), IsRetryableStatus(code));
        if (t.get.sink)
            if (Result<void> ended = t.get.sink->End(); !ended) return Finish(tp, ended.error(), false);
        Finish(tp, "", false);
    }

    // Ends the transfer and hands it back to the main thread.
    void Finish(TransferPtr tp, const std::string& error, bool retryable) {
        Transfer& t = *tp;
        Release(t);
        t.error = error;
        t.retryable = retryable;
        if (!error.empty()) t.body.clear();
        t.get.sink.reset();  // nothing calls the sink after the hand-back
        std::lock_guard lock(mutex_);
        finished_.push_back(tp);
    }

    void Release(Transfer& t) {
        running_.erase(t.easy);
        curl_multi_remove_handle(multi_, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }

    CURLM* multi_;
    std::thread thread_;
    std::mutex mutex_;
    bool stopping_ = false;                // under mutex_
    std::vector<TransferPtr> incoming_;    // under mutex_
    std::vector<TransferPtr> finished_;    // under mutex_
    std::map<CURL*, TransferPtr> running_;  // transfer thread only
    std::map<WebRequest*, TransferPtr> live_;  // main thread only
};

}  // namespace

std::unique_ptr<IWebClient> MakeWebClient() { return std::make_unique<CurlClient>(); }

}  // namespace eng
