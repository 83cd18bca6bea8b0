/*
 * Judges URLs, reads Content-Range header values and percent-encodes text. The three tasks share
 * no state beyond a one-time libcurl set-up, which the URL check triggers itself. A refused URL
 * comes back as an Error with the reason, a malformed range as an empty optional.
 */
#include "platform/Web.h"

// Address policy shared by every web client: which URLs may be fetched, and
// query encoding. Parsing uses libcurl's URL parser so that the policy and
// the transfer agree on what the host is.

#include <curl/curl.h>

#include <cctype>
#include <mutex>

namespace eng {
namespace {

void GlobalInit() {
    // curl_global_init should run once before other libcurl use; call_once makes concurrent first
    // callers wait for it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsLoopbackHost(const std::string& host) {
    std::string h = Lower(host);
    if (h == "localhost" || h == "[::1]" || h == "::1") return true;
    // 127.0.0.0/8 written as a dotted quad.
    if (h.rfind("127.", 0) != 0) return false;
    int dots = 0;
    for (char c : h) {
        if (c == '.') ++dots;
        else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    // Digits and exactly three dots are required, so a host name that merely starts with "127."
    // does not pass.
    return dots == 3;
}

}  // namespace

Result<void> IsPermittedUrl(const std::string& url) {
    GlobalInit();
    CURLU* u = curl_url();
    // With no flags set, a URL without a scheme fails to parse; none is guessed.
    bool parsed = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* scheme = nullptr;
    char* host = nullptr;
    if (parsed) {
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(u, CURLUPART_HOST, &host, 0);
    }
    // The strings are copied before libcurl's are freed; a part that was not found stays null and
    // becomes empty.
    std::string s = scheme ? Lower(scheme) : "", h = host ? host : "";
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(u);
    if (!parsed) return Error("\"" + url + "\" is not a web address");
    if (s != "https" && s != "http") return Error("scheme \"" + s + "\" is refused: " + url);
    if (h.empty()) return Error("\"" + url + "\" has no host");
    if (s == "http" && !IsLoopbackHost(h))
        return Error("plain HTTP is refused for " + h + " (only loopback hosts may use it): " + url);
    return {};
}

std::optional<ContentRange> ParseContentRange(std::string_view value) {
    auto skipSpaces = [&] {
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    };
    auto number = [&]() -> std::optional<uint64_t> {
        if (value.empty() || !std::isdigit(static_cast<unsigned char>(value.front()))) return std::nullopt;
        uint64_t n = 0;
        while (!value.empty() && std::isdigit(static_cast<unsigned char>(value.front()))) {
            uint64_t digit = static_cast<uint64_t>(value.front() - '0');
            // Tests before multiplying, so n * 10 + digit cannot wrap. For n = 1844674407370955161
            // a digit of 5 still fits UINT64_MAX, while 6 is refused.
            if (n > (UINT64_MAX - digit) / 10) return std::nullopt;
            n = n * 10 + digit;
            value.remove_prefix(1);
        }
        return n;
    };
    auto expect = [&](char c) {
        if (value.empty() || value.front() != c) return false;
        value.remove_prefix(1);
        return true;
    };
    skipSpaces();
    if (Lower(std::string(value.substr(0, 6))) != "bytes ") return std::nullopt;
    value.remove_prefix(6);
    skipSpaces();
    ContentRange r;
    auto first = number();
    if (!first || !expect('-')) return std::nullopt;
    auto last = number();
    if (!last || *last < *first || !expect('/')) return std::nullopt;
    r.first = *first;
    r.last = *last;
    if (!expect('*')) {
        auto total = number();
        // last is inclusive, so the total must exceed it: 100-199/200 passes, 100-199/199 does
        // not.
        if (!total || *total <= r.last) return std::nullopt;
        r.total = total;
    }
    while (!value.empty() && (value.back() == ' ' || value.back() == '\r' || value.back() == '\n'))
        value.remove_suffix(1);
    // Leftover text, such as a second range after a comma, makes the whole value invalid.
    if (!value.empty()) return std::nullopt;
    return r;
}

std::string UrlEncode(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned bytes keep c >> 4 within 0..15. A space, 32, gives 2 and 0, so "%20"; multi-byte
    // UTF-8 characters are encoded byte by byte.
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

}  // namespace eng
