#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of the web client and the
// pack store: each path answers with a fixed status and body, and can
// misbehave on purpose the way real networks and servers do: hold after half
// its body until the test releases it (a transfer in flight), cut the
// connection after some bytes on its first requests, stall at a byte of the
// body, ignore or refuse byte ranges, redirect, leave out its length, or send
// slowly. One thread
// accepts; each connection gets its own thread.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
public:
    // How a path answers "Range: bytes=N-".
    enum class Ranges {
        Honour,     // 206 with the body from N and its Content-Range
        Ignore,     // 200 with the whole body, as a server without ranges does
        Refuse,     // 416
        WrongStart  // 206 whose Content-Range (and body) start at 0, not N
    };

    struct Response {
        int status = 200;
        std::string body;
        bool holdAfterHalf = false;
        // Request k (from 0) to this path has its connection closed after
        // cuts[k] bytes of its body; later requests are answered whole.
        std::vector<size_t> cuts = {};
        // Every request stops sending once the body reaches this byte and
        // keeps the connection open, silent, until the client closes it.
        size_t stallAt = SIZE_MAX;
        Ranges ranges = Ranges::Honour;
        // Sent as the Location header (with a 3xx status).
        std::string location = {};
        // Sent as the Content-Encoding header ("gzip": the body is already compressed).
        std::string contentEncoding = {};
        // Body bytes per second; 0 sends as fast as the socket takes them.
        size_t bytesPerSecond = 0;
        // Without Content-Length the body ends where the connection closes.
        bool sendLength = true;
    };

    LocalHttpServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listen_, 64);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    ~LocalHttpServer() {
        stopping_ = true;
        Release();
        ::shutdown(listen_, SHUT_RDWR);
        ::close(listen_);
        acceptor_.join();
        for (auto& t : workers_) t.join();
    }

    void Serve(const std::string& path, Response r) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::make_shared<const Response>(std::move(r));
    }
    void Serve(const std::string& path, std::string body) { Serve(path, Response{200, std::move(body)}); }
    // How a path that was never served answers (404 until this is called).
    void ServeEverythingElse(Response r) {
        std::lock_guard lock(mutex_);
        fallback_ = std::make_shared<const Response>(std::move(r));
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }

    int Hits(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }
    // Body bytes sent for path over all its requests.
    size_t BytesSent(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto it = sent_.find(path);
        return it == sent_.end() ? 0 : it->second;
    }
    size_t TotalBytesSent() const { return totalSent_; }
    // The first byte of each ranged request to path, in order.
    std::vector<size_t> RangesAsked(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto it = ranges_.find(path);
        return it == ranges_.end() ? std::vector<size_t>{} : it->second;
    }

    // Lets held responses send the rest of their body.
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        cv_.notify_all();
    }

private:
    void AcceptLoop() {
        while (!stopping_) {
            int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) break;
            std::lock_guard lock(mutex_);
            workers_.emplace_back([this, fd] { Handle(fd); });
        }
    }

    // "bytes=N-" -> N; SIZE_MAX when there is no such header.
    static size_t RangeStart(const std::string& req) {
        std::string lower = req;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        size_t at = lower.find("\r\nrange: bytes=");
        if (at == std::string::npos) return SIZE_MAX;
        return std::stoull(req.substr(at + 15));
    }

    void Handle(int fd) {
        std::string req;
        char buf[4096];
        while (req.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) {
                ::close(fd);
                return;
            }
            req.append(buf, static_cast<size_t>(n));
        }
        size_t a = req.find(' '), b = req.find(' ', a + 1);
        std::string path = req.substr(a + 1, b - a - 1);
        size_t rangeFrom = RangeStart(req);
        std::shared_ptr<const Response> r;
        int request = 0;
        {
            std::lock_guard lock(mutex_);
            r = fallback_;
            request = hits_[path]++;
            if (auto it = routes_.find(path); it != routes_.end()) r = it->second;
            if (rangeFrom != SIZE_MAX) ranges_[path].push_back(rangeFrom);
        }
        const std::string& body = r->body;
        int status = r->status;
        size_t from = 0;  // first byte of the body sent
        std::string extra;
        if (rangeFrom != SIZE_MAX && status == 200 && r->ranges != Ranges::Ignore) {
            if (r->ranges == Ranges::Refuse || rangeFrom >= body.size()) {
                status = 416;
                extra = "Content-Range: bytes */" + std::to_string(body.size()) + "\r\n";
            } else {
                status = 206;
                from = r->ranges == Ranges::WrongStart ? 0 : rangeFrom;
                extra = "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(body.size() - 1) + "/" +
                        std::to_string(body.size()) + "\r\n";
            }
        }
        if (!r->location.empty()) extra += "Location: " + r->location + "\r\n";
        if (!r->contentEncoding.empty()) extra += "Content-Encoding: " + r->contentEncoding + "\r\n";
        bool refused = status == 416;
        size_t length = refused ? 0 : body.size() - from;
        std::string head = "HTTP/1.1 " + std::to_string(status) + " X\r\n" +
                           (r->sendLength ? "Content-Length: " + std::to_string(length) + "\r\n" : "") + extra +
                           "Connection: close\r\n\r\n";
        SendAll(fd, head);
        size_t end = from + length;
        if (request < static_cast<int>(r->cuts.size())) end = std::min(end, from + r->cuts[request]);
        size_t holdAt = r->holdAfterHalf ? from + length / 2 : SIZE_MAX;
        size_t stallAt = std::max(from, r->stallAt);
        size_t at = from;
        if (holdAt < end && holdAt <= stallAt) {
            at = SendBody(fd, path, body, at, holdAt, r->bytesPerSecond);
            Wait();
        }
        if (stallAt < end) {
            SendBody(fd, path, body, at, stallAt, r->bytesPerSecond);
            WaitForClientToLeave(fd);  // stalled: silent until the client gives up
        } else {
            SendBody(fd, path, body, at, end, r->bytesPerSecond);
        }
        // A cut closes like a finished answer, only short of its Content-Length.
        ::shutdown(fd, SHUT_WR);
        while (::recv(fd, buf, sizeof buf, 0) > 0) {
        }
        ::close(fd);
    }

    void WaitForClientToLeave(int fd) {
        char buf[256];
        while (!stopping_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) != 0 && ::recv(fd, buf, sizeof buf, 0) <= 0) return;
        }
    }

    void Wait() {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return released_; });
    }

    // Sends body[from, to), paced when a rate is given; returns where it stopped.
    size_t SendBody(int fd, const std::string& path, const std::string& body, size_t from, size_t to, size_t rate) {
        size_t chunk = rate ? std::max<size_t>(1, rate / 50) : to - from;
        while (from < to) {
            size_t n = std::min(chunk, to - from);
            size_t sent = SendAll(fd, body.data() + from, n);
            {
                std::lock_guard lock(mutex_);
                sent_[path] += sent;
            }
            totalSent_ += sent;
            from += sent;
            if (sent < n) break;
            if (rate && from < to) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return from;
    }

    static size_t SendAll(int fd, const char* data, size_t size) {
        size_t done = 0;
        while (done < size) {
            ssize_t n = ::send(fd, data + done, size - done, MSG_NOSIGNAL);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        return done;
    }
    static void SendAll(int fd, const std::string& s) { SendAll(fd, s.data(), s.size()); }

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<size_t> totalSent_{0};
    std::thread acceptor_;
    std::vector<std::thread> workers_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
    std::map<std::string, std::shared_ptr<const Response>> routes_;
    std::shared_ptr<const Response> fallback_ = std::make_shared<const Response>(Response{404, "not found"});
    std::map<std::string, int> hits_;
    std::map<std::string, size_t> sent_;
    std::map<std::string, std::vector<size_t>> ranges_;
};
