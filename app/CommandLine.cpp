/*
 * Turns the argument list and a few environment variables into one settings record, or into an
 * error whose text names the offending flag or variable. Settings are layered: the default data
 * folder first, then the environment, then the flags from left to right, each layer overwriting
 * the one before. Small parsers check the text and report only yes or no; the caller words the
 * message. The first bad value ends the parse, so main gets either a complete record or none, and
 * prints the usage text after the error.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>

#include "desktop/HouseAds.h"

namespace {
namespace fs = std::filesystem;

// The whole text must be the number: from_chars stops at the first character it can't use, so
// "12x" leaves p short of end and fails. Empty text, a leading space or plus sign, and overflow
// fail too. out may already be written when the range check fails, so callers use it only on true.
bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && out >= lo && out <= hi;
}

bool ParseWindow(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    long long a, b;
    // Splits at the first x, so "540x960" gives 540 and 960, while "540x960x2" fails because
    // "960x2" is not a number. w and h are set only once both sides pass, which leaves the old
    // size intact on failure.
    if (x == std::string::npos || !ParseInt(text.substr(0, x), 200, 8192, a) ||
        !ParseInt(text.substr(x + 1), 200, 8192, b))
        return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// A server root: https, or plain http only on this machine.
bool ParseRoot(const std::string& text) {
    if (text.rfind("https://", 0) == 0) return text.size() > 8;
    for (const char* loopback : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
        std::string prefix = loopback;
        if (text.rfind(prefix, 0) == 0 && (text.size() == prefix.size() || text[prefix.size()] == ':' ||
                                           text[prefix.size()] == '/'))
            return true;
    }
    return false;
}

// Checks the form only; main compares the name with the demonstrations it has. The cast matters
// because isalnum is undefined for negative char values.
bool ParseDemoName(const std::string& text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

// A variable set to empty text counts as unset here and falls through to the next choice.
fs::path DefaultDataDir(const std::function<const char*(const char*)>& getenv) {
    if (const char* xdg = getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "ambertiles";
    if (const char* home = getenv("HOME"); home && *home) return fs::path(home) / ".local/share/ambertiles";
    return fs::temp_directory_path() / "ambertiles";
}
}  // namespace

std::string Usage() {
    return "usage: ambertiles [options]\n"
           "  --data-dir DIR        writable data folder (AMBERTILES_DATA_DIR)\n"
           "  --content-root URL    server of the world packs (AMBERTILES_CONTENT_ROOT)\n"
           "  --postback-root URL   postback service; empty: logged, not sent (AMBERTILES_POSTBACK_ROOT)\n"
           "  --window WxH          window size in pixels (default 540x960)\n"
           "  --headless            no window, no sound device\n"
           "  --script FILE         scripted input and screenshots\n"
           "  --screenshots DIR     where a script's screenshots go (default: the data folder's screenshots/)\n"
           "  --frames N            stop after N frames\n"
           "  --log FILE            write the debug log to FILE\n"
           "  --demo NAME           start in a named demonstration\n"
           "  --clock YYYY-MM-DDTHH:MM:SS   simulated local clock at launch\n"
           "  --seed N              seed of the shared random generator\n"
           "  --purchases MODE      the sandbox store: sheet, approve, decline, cancel or off (AMBERTILES_PURCHASES)\n"
           "  --help                this text\n";
}

eng::Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                          const std::function<const char*(const char*)>& getenv) {
    CommandLine r;
    AppSettings& s = r.settings;
    s.dataDir = DefaultDataDir(getenv);
    // Variables are read before the flags, so a bad root or purchase mode here is an error even if
    // a flag would have replaced it.
    if (const char* v = getenv("AMBERTILES_DATA_DIR"); v && *v) s.dataDir = v;
    if (const char* v = getenv("AMBERTILES_CONTENT_ROOT"); v && *v) {
        if (!ParseRoot(v))
            return eng::Error(std::string("AMBERTILES_CONTENT_ROOT: '") + v +
                              "' is not an https:// address (http:// only on loopback)");
        s.contentRoot = v;
    }
    if (const char* v = getenv("AMBERTILES_POSTBACK_ROOT"); v && *v) {
        if (!ParseRoot(v))
            return eng::Error(std::string("AMBERTILES_POSTBACK_ROOT: '") + v +
                              "' is not an https:// address (http:// only on loopback)");
        s.postbackRoot = v;
    }
    if (const char* v = getenv("AMBERTILES_PURCHASES"); v && *v) {
        // main dereferences the result of this same lookup without testing it, so no unknown mode
        // may get past here or the flag below.
        if (!eng::HouseAds::PurchaseModeNamed(v))
            return eng::Error(std::string("AMBERTILES_PURCHASES: '") + v + "' is not " + eng::HouseAds::kPurchaseModeWords);
        s.purchases = v;
    }

    // A repeated flag overwrites its earlier value, so the last one wins.
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::string value;
        bool inlineValue = false;
        // Only the first equals sign splits: "--log=a=b" gives the flag "--log" and the value
        // "a=b".
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
            inlineValue = true;
        }
        auto bad = [&](const std::string& why) { return eng::Error(flag + ": " + why); };
        if (flag == "--help" || flag == "-h") {
            // Parsing goes on after this, so a bad argument later in the list is still reported
            // instead of the help.
            r.help = true;
            continue;
        }
        if (flag == "--headless") {
            // Refused so that "--headless=0" can't switch headless on.
            if (inlineValue) return bad("takes no value");
            s.headless = true;
            continue;
        }
        // Keep this list in step with the branches below: a flag missing here is unknown, and one
        // without a branch would swallow its value and do nothing.
        static const char* const kWithValue[] = {"--data-dir", "--content-root", "--postback-root", "--window",
                                                 "--script",   "--frames",       "--log",           "--demo",
                                                 "--clock",    "--seed",         "--purchases",     "--screenshots"};
        bool known = false;
        for (const char* k : kWithValue) known = known || flag == k;
        if (!known) return eng::Error("unknown option '" + args[i] + "'");
        if (!inlineValue) {
            if (i + 1 >= args.size()) return bad("needs a value");
            // The next argument is taken whatever it looks like, so "--log --headless" logs to a
            // file named "--headless". Advancing i keeps the loop from reading it again as a flag.
            value = args[++i];
        }
        long long n = 0;
        if (flag == "--data-dir") {
            if (value.empty()) return bad("needs a folder");
            std::error_code ec;
            // A folder that doesn't exist yet is accepted, since main creates it.
            if (fs::exists(value, ec) && !fs::is_directory(value, ec)) return bad("'" + value + "' is not a folder");
            s.dataDir = value;
        } else if (flag == "--content-root") {
            if (!ParseRoot(value)) return bad("'" + value + "' is not an https:// address (http:// only on loopback)");
            s.contentRoot = value;
        } else if (flag == "--postback-root") {
            // Empty is allowed only from the flag, which lets it clear a root set by the
            // environment.
            if (!value.empty() && !ParseRoot(value))
                return bad("'" + value + "' is not an https:// address (http:// only on loopback)");
            s.postbackRoot = value;
        } else if (flag == "--window") {
            if (!ParseWindow(value, s.windowWidth, s.windowHeight))
                return bad("'" + value + "' is not WIDTHxHEIGHT with sides of 200 to 8192 pixels");
        } else if (flag == "--script") {
            std::error_code ec;
            const fs::file_status st = fs::status(value, ec);
            // A folder is tested first to get its own message. Other non-regular files are refused
            // before the trial open, because opening a named pipe could block. A failed status
            // lookup counts as not existing and ends in "cannot read".
            if (fs::is_directory(st)) return bad("'" + value + "' is a folder, not a script file");
            if (fs::exists(st) && !fs::is_regular_file(st)) return bad("'" + value + "' is not a regular file");
            if (!fs::exists(st) || !std::ifstream(value)) return bad("cannot read '" + value + "'");
            s.script = value;
        } else if (flag == "--frames") {
            // Zero is refused because the frame loop takes it as no limit; the upper bound fits an
            // int.
            if (!ParseInt(value, 1, 100'000'000, n)) return bad("'" + value + "' is not a whole number of frames (1 or more)");
            s.frames = static_cast<int>(n);
        } else if (flag == "--screenshots") {
            // Empty is how main recognises that no folder was given.
            if (value.empty()) return bad("needs a folder");
            s.screenshotDir = value;
        } else if (flag == "--log") {
            if (value.empty()) return bad("needs a file");
            s.logFile = value;
        } else if (flag == "--demo") {
            if (!ParseDemoName(value)) return bad("'" + value + "' is not a demonstration name (letters, digits, - and _)");
            s.demo = value;
        } else if (flag == "--clock") {
            auto t = eng::LocalDateTime::Parse(value);
            if (!t) return bad("'" + value + "' is not a date and time YYYY-MM-DDTHH:MM:SS");
            s.clock = *t;
        } else if (flag == "--seed") {
            // Parsed apart from ParseInt because a seed may use all 64 unsigned bits, up to
            // 18446744073709551615. A minus sign is refused.
            const char* end = value.data() + value.size();
            uint64_t seed = 0;
            auto [p, ec] = std::from_chars(value.data(), end, seed);
            if (ec != std::errc() || p != end || value.empty()) return bad("'" + value + "' is not a whole number");
            s.seed = seed;
        } else if (flag == "--purchases") {
            if (!eng::HouseAds::PurchaseModeNamed(value))
                return bad("'" + value + "' is not " + eng::HouseAds::kPurchaseModeWords);
            s.purchases = value;
        }
    }
    return r;
}
