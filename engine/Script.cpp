/*
 * Parses a line-based text script into commands and plays them into the engine as input, clock
 * changes, dropped files and screenshots. Parse checks every line up front and stops at the first
 * bad one, so the player can rely on the ranges checked there. BeforeFrame feeds commands in ahead
 * of a frame and AfterFrame takes the screenshot that BeforeFrame asked for, so the two must be
 * called around each frame in that order. Between frames the player remembers the next command,
 * its start time, and any release, key-up or screenshot still due.
 */
#include "engine/Script.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Render.h"
#include "engine/UI.h"

namespace eng {
namespace {

// The words are views into the line, not copies, so they last only as long as the script text. A
// carriage return counts as space, so files with CRLF line ends parse the same.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
        // Trailing blanks leave j equal to i; skipping that case means no word is ever empty, and
        // callers can use front() freely.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// Accepts a word only if all of it is a finite number: "1.5" passes, while "1.5s", "+2", "inf" and
// "nan" give nullopt.
std::optional<float> Number(std::string_view w) {
    float v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A screenshot is written into the screenshot folder under a plain file name.
bool PlainPngName(std::string_view n) {
    // The shortest name that passes has five characters, like "a.png". The length test comes first
    // because substr would throw on a shorter name.
    if (n.size() < 5 || n.front() == '.' || n.substr(n.size() - 4) != ".png") return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

}  // namespace

Result<Script> Script::Parse(std::string_view text) {
    Script script;
    int lineNo = 0;
    // Captures lineNo by reference, so the message carries the line being read when it is called.
    auto fail = [&](const std::string& why) { return Error("script line " + std::to_string(lineNo) + ": " + why); };
    auto point = [&](std::string_view x, std::string_view y, Vec2& out) -> bool {
        auto px = Number(x), py = Number(y);
        if (!px || !py) return false;
        out = {*px, *py};
        return true;
    };
    auto inReference = [](Vec2 p) { return p.x >= 0 && p.x <= kReferenceWidth && p.y >= 0 && p.y <= kReferenceHeight; };

    size_t pos = 0;
    // When the last line has no newline, end is set to the text's size and the loop stops after
    // that line. Empty text is read as one blank line and gives a script without commands.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        auto w = Words(line);
        if (w.empty() || w[0].front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        ScriptCommand c;
        c.line = lineNo;
        std::string_view cmd = w[0];
        // Must be tested before the plain wait, which would take "@Name" for a bad number. The
        // name is a single word here, since the seconds follow it.
        if (cmd == "wait" && w.size() == 3 && w[1].size() > 1 && w[1].front() == '@') {
            auto s = Number(w[2]);
            if (!s || *s <= 0) return fail("wait @Name needs the most seconds to wait, like 'wait @buttonPlay 10'");
            c.kind = ScriptCommand::Kind::WaitFor;
            c.name = std::string(w[1].substr(1));
            c.seconds = *s;
        } else if (cmd == "wait") {
            // A wrong word count becomes nullopt, so one test below covers both a missing and a
            // malformed number. Zero is allowed and costs no frame.
            auto s = w.size() == 2 ? Number(w[1]) : std::nullopt;
            if (!s || *s < 0) return fail("wait needs a number of seconds, like 'wait 1.5' or 'wait @Name 10'");
            c.kind = ScriptCommand::Kind::Wait;
            c.seconds = *s;
        } else if (cmd == "tap") {
            if (w.size() >= 2 && w[1].size() > 1 && w[1].front() == '@') {
                // The name runs to the end of the line ("tap @Piece 7").
                c.kind = ScriptCommand::Kind::TapObject;
                c.name = std::string(w[1].substr(1));
                // Words are joined by one space each, so an object name with two blanks in a row
                // cannot be matched.
                for (size_t i = 2; i < w.size(); ++i) c.name += " " + std::string(w[i]);
            } else if (w.size() == 3 && point(w[1], w[2], c.from)) {
                if (!inReference(c.from)) return fail("tap point lies outside the 1080 x 1920 reference");
                c.kind = ScriptCommand::Kind::Tap;
            } else {
                return fail("tap needs X Y or @Name");
            }
        } else if (cmd == "drag") {
            auto s = w.size() == 6 ? Number(w[5]) : std::nullopt;
            // Seconds must be above 0 because BeforeFrame divides by them.
            if (!s || !point(w[1], w[2], c.from) || !point(w[3], w[4], c.to) || *s <= 0)
                return fail("drag needs X1 Y1 X2 Y2 SECONDS with SECONDS above 0");
            if (!inReference(c.from) || !inReference(c.to))
                return fail("drag point lies outside the 1080 x 1920 reference");
            c.kind = ScriptCommand::Kind::Drag;
            c.seconds = *s;
        } else if (cmd == "key") {
            if (w.size() != 2 || w[1] != "back") return fail("key knows only 'key back'");
            c.kind = ScriptCommand::Kind::KeyBack;
        } else if (cmd == "clock") {
            const char* usage = "clock needs YYYY-MM-DDTHH:MM:SS or +N with s, m, h or d, like 'clock +30m'";
            if (w.size() != 2) return fail(usage);
            c.kind = ScriptCommand::Kind::Clock;
            if (w[1].front() == '+') {
                std::string_view n = w[1].substr(1);
                // A bare number means seconds: "+90" moves the clock 90 seconds and "+30m" gives
                // 30 x 60 = 1800. An unknown letter sets the unit to 0, which is refused below.
                int64_t unit = 1;
                if (!n.empty() && std::isalpha(static_cast<unsigned char>(n.back()))) {
                    const char u = n.back();
                    unit = u == 's' ? 1 : u == 'm' ? 60 : u == 'h' ? 3600 : u == 'd' ? 86400 : 0;
                    n.remove_suffix(1);
                }
                int64_t count = 0;
                auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), count);
                // The cap on count is tested before multiplying. The largest, 3,153,600,000, times
                // 86,400 is about 2.7e14, well inside int64_t.
                if (!unit || n.empty() || ec != std::errc() || p != n.data() + n.size() || count < 0 ||
                    count > 36500LL * 86400)
                    return fail(usage);
                c.clockForward = count * unit;
            } else {
                // A set clockAt is what tells BeforeFrame to use an absolute time rather than
                // clockForward.
                c.clockAt = LocalDateTime::Parse(w[1]);
                if (!c.clockAt) return fail(usage);
            }
        } else if (cmd == "drop") {
            if (w.size() < 2) return fail("drop needs the path of a file");
            c.kind = ScriptCommand::Kind::Drop;
            c.name = std::string(w[1]);
            for (size_t i = 2; i < w.size(); ++i) c.name += " " + std::string(w[i]);
        } else if (cmd == "screenshot") {
            if (w.size() != 2 || !PlainPngName(w[1]))
                return fail("screenshot needs a plain file name ending in .png (letters, digits, '_', '-', '.')");
            c.kind = ScriptCommand::Kind::Screenshot;
            c.name = std::string(w[1]);
        } else if (cmd == "quit") {
            if (w.size() != 1) return fail("quit takes nothing after it");
            c.kind = ScriptCommand::Kind::Quit;
        } else {
            return fail("unknown command '" + std::string(cmd) + "'");
        }
        script.commands_.push_back(std::move(c));
        if (end == text.size()) break;
    }
    return script;
}

Result<Script> Script::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error("cannot read script " + path.string());
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str());
}

// Reference y runs down from the top and screen y up from the bottom, hence the flip. On a 540 x
// 960 screen, reference (540, 480) becomes x = 0.5 x 540 = 270 and y = (1 - 0.25) x 960 = 720.
Vec2 ReferenceToScreen(Vec2 r, Vec2 screen) {
    return {r.x / kReferenceWidth * screen.x, (1 - r.y / kReferenceHeight) * screen.y};
}

// An object under a canvas gives its rectangle's centre; any other is projected through a camera.
// Gives nullopt when no camera draws the layer to the screen or the object lies behind the chosen
// one.
std::optional<Vec2> ScreenPointOf(Engine& engine, const GameObject& go) {
    if (auto* rt = go.GetComponent<RectTransform>(); rt && go.GetComponentInParent<Canvas>()) return rt->ScreenCenter();
    // The last camera to draw the object's layer on the screen shows it on top.
    Camera* cam = nullptr;
    // Cameras that render into a texture are skipped, and later matches overwrite earlier ones.
    // The & 31 keeps the shift within the 32-bit mask.
    for (Camera* c : Camera::AllCameras(engine.scene()))
        if (!c->targetTexture && (c->cullingMask & (1u << (go.layer & 31)))) cam = c;
    if (!cam) return std::nullopt;
    Vec3 s = cam->WorldToScreenPoint(go.transform().position());
    if (s.z < 0) return std::nullopt;
    return Vec2{s.x, s.y};
}

ScriptPlayer::ScriptPlayer(Script script, std::filesystem::path screenshotDir)
    : script_(std::move(script)), shotDir_(std::move(screenshotDir)) {
    // Reads the member script_, as the parameter has been moved from. An empty script is finished
    // before its first frame.
    finished_ = script_.commands().empty();
}

// Ends the run: finished_ stops the command loop, and error_ keeps the message for the caller.
void ScriptPlayer::Fail(const ScriptCommand& c, const std::string& why, Engine& engine) {
    error_ = "script line " + std::to_string(c.line) + ": " + why;
    Debug::Log(error_);
    finished_ = true;
    engine.Quit();
}

void ScriptPlayer::BeforeFrame(Engine& engine) {
    Input& in = engine.input();
    // The key went down in the previous turn, so it was held for one frame. Unlike a pointer
    // release this does not end the turn, and commands may follow in the same frame.
    if (keyUpDue_) {
        in.KeyUp(KeyCode::Escape);
        keyUpDue_ = false;
    }
    // A release gets a frame of its own, so the frame before sees the
    // pointer where it ended and the next press starts a fresh touch.
    if (releaseDue_) {
        in.PointerUp(0, *releaseDue_);
        releaseDue_.reset();
        // A script ending in a tap or drag finishes here, after its release, and not when the
        // command itself is consumed.
        if (next_ >= script_.commands().size() && !pendingShot_) finished_ = true;
        return;
    }
    const float now = engine.time().time;
    const Vec2 screen = engine.renderer().ScreenSize();
    // Instant commands run back to back; one that needs frames ends this frame's turn.
    while (!finished_ && next_ < script_.commands().size()) {
        const ScriptCommand& c = script_.commands()[next_];
        switch (c.kind) {
        case ScriptCommand::Kind::Wait:
            // started_ and startedAt_ are shared by both waits and the drag, so each must clear
            // started_ when it ends, or the next timed command would inherit its start time.
            if (!started_) {
                started_ = true;
                startedAt_ = now;
            }
            // A small tolerance keeps float sums of frame times from costing an extra frame.
            if (now + 1e-4f < startedAt_ + c.seconds) return;
            started_ = false;
            ++next_;
            break;
        case ScriptCommand::Kind::WaitFor:
            if (!started_) {
                started_ = true;
                startedAt_ = now;
            }
            // Looked up before the time limit is tested, so an object already present costs no
            // frame and one that appears on the last frame still counts.
            if (!engine.scene().Find(c.name)) {
                if (now + 1e-4f < startedAt_ + c.seconds) return;
                return Fail(c, "no active object named '" + c.name + "' after " + std::to_string(c.seconds) +
                                   " seconds", engine);
            }
            started_ = false;
            ++next_;
            break;
        case ScriptCommand::Kind::Tap:
        case ScriptCommand::Kind::TapObject: {
            Vec2 p;
            if (c.kind == ScriptCommand::Kind::Tap) {
                p = ReferenceToScreen(c.from, screen);
            } else {
                // The object is looked up when the tap plays, so it is hit where it stands now. A
                // tap does not wait for its target; a wait command must come first if it may be
                // late.
                GameObject* go = engine.scene().Find(c.name);
                if (!go) return Fail(c, "no active object named '" + c.name + "'", engine);
                auto sp = ScreenPointOf(engine, *go);
                if (!sp) return Fail(c, "'" + c.name + "' is not on a canvas or in front of a camera", engine);
                p = *sp;
            }
            in.MouseMove(p);
            in.PointerDown(0, p);
            // The release goes out at the same point at the start of the next turn, so the press
            // lasts one frame.
            releaseDue_ = p;
            ++next_;
            return;
        }
        case ScriptCommand::Kind::Drag: {
            Vec2 a = ReferenceToScreen(c.from, screen), b = ReferenceToScreen(c.to, screen);
            // The first turn only presses at the start point; movement begins on the next frame.
            if (!started_) {
                started_ = true;
                startedAt_ = now;
                in.PointerDown(0, a);
                return;
            }
            // A 0.5 second drag begun at time 2.0 gives t = 0.5 at 2.25, half way along. Clamping
            // keeps a late frame from overshooting the end point.
            float t = mathf::Clamp01((now - startedAt_) / c.seconds);
            in.PointerMove(0, a + (b - a) * t);
            if (t >= 1) {
                // The last move and the release fall in separate turns, so one frame sees the
                // pointer held at the end point.
                releaseDue_ = b;
                started_ = false;
                ++next_;
            }
            return;
        }
        case ScriptCommand::Kind::KeyBack:
            in.KeyDown(KeyCode::Escape);
            keyUpDue_ = true;
            ++next_;
            return;
        case ScriptCommand::Kind::Clock: {
            IDevice& device = engine.device();
            // A relative step counts from the device's clock at this moment, so successive steps
            // add up. SetNow returning false fails the script.
            if (!device.SetNow(c.clockAt ? *c.clockAt : device.Now().PlusSeconds(c.clockForward)))
                return Fail(c, "the clock is the machine's: start the game with --clock to move it", engine);
            ++next_;
            break;
        }
        case ScriptCommand::Kind::Drop:
            in.FileDropped(c.name);
            ++next_;
            break;
        case ScriptCommand::Kind::Screenshot:
            // Ends the turn so that later commands cannot change the frame being captured;
            // AfterFrame takes the picture once it is drawn.
            pendingShot_ = next_;
            ++next_;
            return;
        case ScriptCommand::Kind::Quit:
            engine.Quit();
            finished_ = true;
            return;
        }
    }
    // Covers scripts whose last command was instant or a key press. With a screenshot or release
    // still due, the code that handles it sets finished_ instead.
    if (next_ >= script_.commands().size() && !pendingShot_ && !releaseDue_) finished_ = true;
}

void ScriptPlayer::AfterFrame(Engine& engine) {
    if (!pendingShot_) return;
    const ScriptCommand& c = script_.commands()[*pendingShot_];
    pendingShot_.reset();
    std::error_code ec;
    // The error code keeps a folder that cannot be made from throwing; the failure then shows when
    // the file is written.
    std::filesystem::create_directories(shotDir_, ec);
    auto path = shotDir_ / c.name;
    if (engine.renderer().Screenshot(path.string())) {
        written_.push_back(path);
        Debug::Log("screenshot " + path.string());
    } else {
        // A missed screenshot is only logged: error_ stays unset and the script goes on, so
        // written_ lists just the files that were made.
        Debug::Log("script line " + std::to_string(c.line) + ": " + c.name +
                   " not written (this renderer draws no pixels, or the file cannot be written)");
    }
    if (next_ >= script_.commands().size() && !releaseDue_) finished_ = true;
}

}  // namespace eng
