#pragma once
// Scripted input for `--script FILE`: a text of one command a line that
// drives the real input queue, so a scripted tap takes the same path as a
// finger, and takes screenshots of what the player would see.
//
//   wait 1.5                  seconds of engine time
//   wait @Name 10             until an active object of that name is there,
//                             at most that many seconds of engine time (then
//                             the script fails, naming the object)
//   tap X Y                   a press and release at a point
//   tap @Name                 at the centre of the active object of that name
//   drag X1 Y1 X2 Y2 SECONDS  press, move over the time, release
//   key back                  the back key (Escape)
//   clock YYYY-MM-DDTHH:MM:SS the simulated local clock set to that time
//   clock +N[s|m|h|d]         the simulated local clock moved on by N seconds,
//                             minutes, hours or days
//   drop PATH                 a file dropped on the window (the path runs to
//                             the end of the line)
//   screenshot NAME.png       after the next frame is drawn
//   quit
//   # a comment
//
// Points are in the 1080 x 1920 reference with the origin at the top left.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "platform/Device.h"
#include "platform/Result.h"

namespace eng {

class Engine;
class GameObject;

struct ScriptCommand {
    enum class Kind { Wait, WaitFor, Tap, TapObject, Drag, KeyBack, Clock, Drop, Screenshot, Quit };
    Kind kind = Kind::Wait;
    int line = 0;
    float seconds = 0;
    Vec2 from, to;     // reference points
    std::string name;  // object of TapObject and WaitFor, file of Drop and Screenshot
    std::optional<LocalDateTime> clockAt;  // Clock: the time set, or
    int64_t clockForward = 0;              // the seconds the clock moves on
};

class Script {
public:
    // The commands of a script text; on a bad line, an error naming the line.
    static Result<Script> Parse(std::string_view text);
    static Result<Script> Load(const std::filesystem::path& path);
    const std::vector<ScriptCommand>& commands() const { return commands_; }

private:
    std::vector<ScriptCommand> commands_;
};

// A reference point (1080 x 1920, origin top left) in screen pixels (origin bottom left).
Vec2 ReferenceToScreen(Vec2 reference, Vec2 screenSize);

// Where `tap @Name` aims for an object: the screen centre of its rect on a
// canvas, or its world position through the camera that draws its layer.
std::optional<Vec2> ScreenPointOf(Engine& engine, const GameObject& go);

// Plays a script against an engine, one frame at a time:
//   player.BeforeFrame(engine); engine.Step(dt); player.AfterFrame(engine);
class ScriptPlayer {
public:
    ScriptPlayer(Script script, std::filesystem::path screenshotDir);
    // Feeds this frame's scripted input into engine.input().
    void BeforeFrame(Engine& engine);
    // Writes the screenshot asked for before the frame just drawn.
    void AfterFrame(Engine& engine);
    bool finished() const { return finished_; }
    // The frame about to run is one a screenshot line will write.
    bool ShotPending() const { return pendingShot_.has_value(); }
    // A command that could not run (its line and why); the player stops there.
    const std::string& error() const { return error_; }
    const std::vector<std::filesystem::path>& screenshots() const { return written_; }

private:
    void Fail(const ScriptCommand& c, const std::string& why, Engine& engine);
    Script script_;
    std::filesystem::path shotDir_;
    size_t next_ = 0;
    bool started_ = false;  // the current command has begun (waits, drags)
    float startedAt_ = 0;
    bool keyUpDue_ = false;
    std::optional<Vec2> releaseDue_;  // pointer 0 lifts here next frame
    std::optional<size_t> pendingShot_;  // command index
    bool finished_ = false;
    std::string error_;
    std::vector<std::filesystem::path> written_;
};

}  // namespace eng
