#pragma once
// The debug log: one process-wide sink for progress lines and errors, like
// standard error. The shell points it at a file (--log) or standard error;
// tests capture it to check what the game reported.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Debug {
public:
    using Sink = std::function<void(std::string_view line)>;

    // Writes one line to the current sink. Safe from any thread.
    static void Log(std::string_view line);

    // Replaces the sink; an empty sink restores standard error.
    static void SetSink(Sink sink);
};

// Captures every line logged while it lives (tests). Nested captures see
// only their own lines; the previous sink is restored on destruction.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    Debug::Sink previous_;
};

}  // namespace eng
