#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of the web client and the
// pack store: each path answers with a fixed status and body; a path can be
// held after half its body until the test releases it, to see a transfer in
// flight. One thread accepts; each connection gets its own thread.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
public:
    struct Response {
        int status = 200;
        std::string body;
        bool holdAfterHalf = false;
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
        ::listen(listen_, 16);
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
        routes_[path] = std::move(r);
    }
    void Serve(const std::string& path, std::string body) { Serve(path, Response{200, std::move(body)}); }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }

    int Hits(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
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
        Response r{404, "not found"};
        {
            std::lock_guard lock(mutex_);
            ++hits_[path];
            if (auto it = routes_.find(path); it != routes_.end()) r = it->second;
        }
        std::string head = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nContent-Length: " +
                           std::to_string(r.body.size()) + "\r\nConnection: close\r\n\r\n";
        SendAll(fd, head);
        size_t half = r.holdAfterHalf ? r.body.size() / 2 : r.body.size();
        SendAll(fd, r.body.substr(0, half));
        if (r.holdAfterHalf) {
            std::unique_lock lock(mutex_);
            cv_.wait(lock, [this] { return released_; });
        }
        SendAll(fd, r.body.substr(half));
        ::shutdown(fd, SHUT_WR);
        while (::recv(fd, buf, sizeof buf, 0) > 0) {
        }
        ::close(fd);
    }

    static void SendAll(int fd, const std::string& s) {
        size_t done = 0;
        while (done < s.size()) {
            ssize_t n = ::send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::vector<std::thread> workers_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
    std::map<std::string, Response> routes_;
    std::map<std::string, int> hits_;
};
