/*
 * Provides the desktop's identifier, links, resources and clock to the engine. Work that must not
 * happen inside the caller's own call is queued in pending_ and run by Poll. The clock is either
 * the system's or a simulated start time moved on by the engine's seconds, so Attach has to come
 * first for simulated time to advance.
 */
#include "desktop/DesktopDevice.h"

#include <ctime>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/Debug.h"
#include "engine/Engine.h"

extern char** environ;

namespace eng {

DesktopDevice::DesktopDevice(std::filesystem::path dataDir, std::filesystem::path resourceDir,
                             std::optional<LocalDateTime> simulatedClock)
    : dataDir_(std::move(dataDir)), resourceDir_(std::move(resourceDir)), simulatedClock_(simulatedClock) {}

std::string DesktopDevice::InstallId() {
    auto file = dataDir_ / "install-id";
    std::string id;
    // Only the length is checked: a missing, empty or cut-off file leads to a new identifier that
    // replaces it.
    if (std::ifstream in(file); in && std::getline(in, id) && id.size() == 36) return id;
    // A random version-4 identifier, made once per install.
    std::random_device rd;
    std::uniform_int_distribution<int> hex(0, 15);
    const char* digits = "0123456789abcdef";
    id.clear();
    // Four hyphens and 32 digits make the 36 characters tested above. Position 14 holds the
    // version, and position 19 is one of 8, 9, a or b, from 8 plus 0 to 3.
    for (int i = 0; i < 36; ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) id += '-';
        else if (i == 14) id += '4';
        else if (i == 19) id += digits[8 + hex(rd) % 4];
        else id += digits[hex(rd)];
    }
    std::ofstream out(file, std::ios::trunc);
    out << id << "\n";
    if (!out) Debug::Log("Could not store the install identifier in " + file.string());
    return id;
}

void DesktopDevice::RequestAdvertisingId(std::function<void(std::string, bool, std::string)> cb) {
    std::string id = InstallId();
    // The answer arrives from a later Poll, never before this call returns.
    pending_.push_back([cb = std::move(cb), id] { cb(id, false, ""); });
}

bool DesktopDevice::IsOpenableUrl(const std::string& url) {
    for (const char* scheme : {"https://", "http://", "mailto:"})
        if (url.rfind(scheme, 0) == 0 && url.size() > std::char_traits<char>::length(scheme)) {
            // No control characters: the link goes to another program as one argument.
            for (unsigned char c : url)
                if (c < 0x20 || c == 0x7F) return false;
            return true;
        }
    return false;
}

void DesktopDevice::Quit() {
    if (engine_) engine_->Quit();
}

void DesktopDevice::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Debug::Log("Refused to open a link that is not a web or mail address");
        return;
    }
    // Started without a shell, so nothing in the link is interpreted.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    // The result is an error number, with 0 for success; errno is not the thing to read here.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        Debug::Log("Could not start xdg-open to open " + url);
        return;
    }
    // Reaped from the frame loop so no zombie is left behind.
    pending_.push_back([pid] { waitpid(pid, nullptr, WNOHANG); });
}

std::optional<std::vector<uint8_t>> DesktopDevice::LoadResource(const std::string& path) const {
    return ReadResourceFile(resourceDir_, path);
}

double DesktopDevice::EngineSeconds() const { return engine_ ? engine_->time().time : 0.0; }

LocalDateTime DesktopDevice::Now() const {
    if (!simulatedClock_) return LocalDateTime::SystemNow();
    // The cast drops part seconds: a clock set at engine second 10.0 has moved on by 2 at 12.9.
    return simulatedClock_->PlusSeconds(static_cast<int64_t>(EngineSeconds() - simulatedSince_));
}

bool DesktopDevice::SetNow(const LocalDateTime& now) {
    if (!simulatedClock_) return false;
    simulatedClock_ = now;
    // Moves together with the clock; otherwise the seconds already run would be added to the new
    // time again.
    simulatedSince_ = EngineSeconds();
    return true;
}

void DesktopDevice::Poll() {
    // The queue is taken out first, so a callback may queue more work without disturbing the loop;
    // that work waits for the next Poll.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& f : due) f();
}

}  // namespace eng
