#include "desktop/WebClient.h"

// The web client runs every transfer on one libcurl multi handle that Poll
// advances without waiting: curl_multi_perform only does the work that is
// ready, and name resolution runs on curl's own resolver thread. A request's
// results (status, error text, body) appear when its transfer completes.

#include <curl/curl.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace eng {
namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}


struct Transfer {
    WebRequestPtr request;
    CURL* easy = nullptr;
    std::vector<uint8_t> body;
    size_t maxBytes = 0;
    bool overflow = false;
    curl_off_t received = 0, expected = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->maxBytes) {
        t->overflow = true;
        return 0;  // makes curl stop with a write error
    }
    t->body.insert(t->body.end(), data, data + n);
    return n;
}

int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    t->expected = dltotal;
    t->received = dlnow;
    if (dltotal > 0 && static_cast<uint64_t>(dltotal) > t->maxBytes) {
        t->overflow = true;
        return 1;  // announced size over the cap: stop before reading it
    }
    return t->request->aborted ? 1 : 0;
}

class CurlClient : public IWebClient {
public:
    CurlClient() {
        GlobalInit();
        multi_ = curl_multi_init();
    }
    ~CurlClient() override {
        for (auto& [easy, t] : transfers_) {
            curl_multi_remove_handle(multi_, easy);
            curl_easy_cleanup(easy);
            t->request->error = "aborted";
            t->request->isDone = true;
        }
        curl_multi_cleanup(multi_);
    }

    WebRequestPtr Get(const std::string& url, size_t maxBytes) override {
        auto req = std::make_shared<WebRequest>();
        req->url = url;
        if (Result<void> permitted = IsPermittedUrl(url); !permitted) {
            req->error = permitted.error();
            req->isDone = true;
            return req;
        }
        auto t = std::make_unique<Transfer>();
        t->request = req;
        t->maxBytes = maxBytes;
        CURL* e = curl_easy_init();
        t->easy = e;
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 20L);
        // A stalled transfer (under 1 byte/s for 30 s) fails instead of hanging forever.
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, 30L);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Ambertiles/1.0");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
        curl_multi_add_handle(multi_, e);
        transfers_.emplace(e, std::move(t));
        return req;
    }

    void Poll() override {
        // Requests aborted by the game end now, without waiting for curl.
        for (auto it = transfers_.begin(); it != transfers_.end();) {
            if (it->second->request->aborted) {
                Complete(*it->second, "aborted");
                it = transfers_.erase(it);
            } else {
                ++it;
            }
        }
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = transfers_.find(msg->easy_handle);
            if (it == transfers_.end()) continue;
            Transfer& t = *it->second;
            std::string error;
            CURLcode rc = msg->data.result;
            long code = 0;
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
            t.request->responseCode = code;
            if (t.overflow) {
                error = "response larger than " + std::to_string(t.maxBytes) + " bytes";
            } else if (t.request->aborted) {
                error = "aborted";
            } else if (rc != CURLE_OK) {
                error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(rc);
            } else if (code < 200 || code >= 300) {
                error = "HTTP " + std::to_string(code);
            }
            if (error.empty()) {
                t.request->body = std::move(t.body);
                t.request->downloadProgress = 1;
            }
            Complete(t, error);
            transfers_.erase(it);
        }
        for (auto& [easy, t] : transfers_)
            if (t->expected > 0)
                t->request->downloadProgress =
                    std::clamp(static_cast<float>(t->received) / static_cast<float>(t->expected), 0.0f, 1.0f);
    }

private:
    void Complete(Transfer& t, const std::string& error) {
        curl_multi_remove_handle(multi_, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
        t.request->error = error;
        t.request->isDone = true;
    }

    CURLM* multi_;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace

std::unique_ptr<IWebClient> MakeWebClient() { return std::make_unique<CurlClient>(); }

}  // namespace eng
