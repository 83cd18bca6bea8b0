/*
 * Sends log lines to one global sink, or to standard error when none is set, and lets a capture
 * stand in as that sink while it lives. One lock guards the sink and a capture's own lock guards
 * its lines.
 */
#include "engine/Debug.h"

#include <cstdio>

namespace eng {
namespace {
std::mutex g_sinkMutex;
Debug::Sink g_sink;
}  // namespace

void Debug::Log(std::string_view line) {
    std::lock_guard lock(g_sinkMutex);
    if (g_sink) {
        // The sink runs with the lock held, so it must not log or replace the sink itself.
        g_sink(line);
    } else {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
}

void Debug::SetSink(Sink sink) {
    std::lock_guard lock(g_sinkMutex);
    g_sink = std::move(sink);
}

LogCapture::LogCapture() {
    std::lock_guard lock(g_sinkMutex);
    previous_ = std::move(g_sink);
    g_sink = [this](std::string_view line) {
        std::lock_guard l(mutex_);
        lines_.emplace_back(line);
    };
}

LogCapture::~LogCapture() {
    std::lock_guard lock(g_sinkMutex);
    // Nested captures must end in reverse order of creation.
    g_sink = std::move(previous_);
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard l(mutex_);
    return lines_;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(std::string_view fragment) const {
    std::lock_guard l(mutex_);
    int n = 0;
    for (const auto& s : lines_)
        if (s.find(fragment) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard l(mutex_);
    lines_.clear();
}

}  // namespace eng
