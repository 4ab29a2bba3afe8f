#pragma once
// The automation protocol, for end-to-end tests and tools: commands one per line, exactly one
// JSON line answered per command, the developer log kept off the reply stream.
//
//   step N                    run N frames                          -> frame, scene
//   tap X Y                   press at world (X, Y) in the next frame, release in the frame
//                             after (runs both)                     -> frame, scene
//   press|move|release X Y    one pointer event in the next frame (runs it) -> frame, scene
//   ui                        every UI element in view              -> ui: [{name, type, text,
//                             x, y, w, h, visible, interactable, color, handler, layout:
//                             {font, em (its width), align (texts), window (the panel it
//                             lies in, or null), root}}]
//   objects                   every active world object             -> objects: [{name, tag, x,
//                             y, rotation, scale, sprite, handler, bounds: [left, bottom,
//                             right, top] of its tap area or first shape, or null}]
//   state                     the scene's state record, or null     -> state
//   cell X Y                  centre of room floor cell (X, Y)      -> x, y
//   sounds                    sounds played since the last call     -> sounds: [{frame,
//                             channel, clip}]
//   log                       log lines since the last call         -> log: [...]
//   quit                      quit as the application does (saving), then stop
//
// Every reply has "ok": true, or "ok": false with "error". A bad command never stops the game.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine.h"

namespace engine {

class Automation {
  public:
    struct Hooks {
        // The game's state record as JSON (null when the scene has none).
        std::function<nlohmann::json(Engine&)> state;
        // Centre of a room floor cell, or nullopt when the scene has no room.
        std::function<std::optional<Vec2>(Engine&, int x, int y)> cell;
        // Called after every frame the protocol runs (a windowed run draws there).
        std::function<void()> afterFrame;
        // True once the process was asked to end (a quit signal): the protocol quits as at the
        // end of its input. May be empty.
        std::function<bool()> stopRequested;
    };

    Automation(Engine& engine, Hooks hooks) : engine_(engine), hooks_(std::move(hooks)) {}

    // Answers commands from `in` on `out` until "quit", the end of the input, a stop request or
    // a reply that cannot be written (each of which acts as quit). Returns the exit status.
    int Run(std::istream& in, std::ostream& out);

    // One command line; the reply without its newline, always valid UTF-8 JSON (an exception
    // inside the command becomes its error reply). `quit` is set by "quit".
    std::string Execute(const std::string& line, bool& quit);

    // The listings, also used by tools.
    nlohmann::json ListUi();
    nlohmann::json ListObjects();

  private:
    // The reply to one command; may throw (Execute turns that into the error reply).
    nlohmann::json Answer(const std::string& line, bool& quit);
    void RunFrames(int n);
    nlohmann::json FrameReply();

    Engine& engine_;
    Hooks hooks_;
};

}  // namespace engine
