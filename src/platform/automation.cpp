/*
 * Reads text commands line by line, runs them against the engine and writes one JSON reply for
 * each. Run owns the loop, Execute turns exceptions and bad bytes into a printable reply, and
 * Answer chooses the action from the first word. Commands that move time go through RunFrames, so
 * the frame hook and the stop check apply to all of them. The two listings split the current
 * scene's active objects between them: those under a canvas and the rest.
 */
#include "platform/automation.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "platform/float_chars.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/sprite_renderer.h"
#include "platform/tap_target.h"
#include "platform/ui.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// The usage text for "step" in Answer repeats this number as a literal, so the two must change
// together.
constexpr int kMaxStep = 10'000'000;

// Splits at runs of whitespace, so extra blanks between arguments or a trailing carriage return do
// no harm. A blank line gives an empty list.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The whole word must be a number: one with characters left over, such as "1.5x", is refused. The
// finite check keeps infinities and NaN out of pointer positions.
std::optional<float> ParseFloat(const std::string& s) {
    float v = 0;
    const auto [ptr, ec] = FloatFromChars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Accepts a plain decimal integer only. "-3" gives -3, while "+3", "3.0" and values that do not
// fit an int give nullopt.
std::optional<int> ParseInt(const std::string& s) {
    int v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size())
        return std::nullopt;
    return v;
}

// At most `limit` bytes of `text`, never cutting a UTF-8 character in two.
std::string Shortened(const std::string& text, size_t limit) {
    if (text.size() <= limit)
        return text;
    // text[cut] is the first byte to be dropped. While it is a UTF-8 continuation byte, the cut
    // moves back to where that character starts. With limit 80 and a three-byte character at bytes
    // 79 to 81, the cut moves from 80 to 79 and the character is left out whole.
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

Json Error(const std::string& message) {
    return {{"ok", false}, {"error", message}};
}

Json ColorJson(const Color& c) {
    return Json::array({c.r, c.g, c.b, c.a});
}

Json HandlerJson(const Handler& h) {
    return h.IsBound() ? Json(h.Name()) : Json(nullptr);
}

// Tests whether the rectangle overlaps the view, which is taken to be centred on the world origin.
// Touching counts: an element 2 wide whose centre lies 1 beyond the right edge is still in view.
bool InView(Vec3 centre, Vec2 size) {
    const float hw = size.x * 0.5f, hh = size.y * 0.5f;
    return centre.x + hw >= -View::kWorldWidth / 2 && centre.x - hw <= View::kWorldWidth / 2 &&
           centre.y + hh >= -View::kWorldHeight / 2 && centre.y - hh <= View::kWorldHeight / 2;
}

}  // namespace

int Automation::Run(std::istream& in, std::ostream& out) {
    bool quit = false;
    // The hook may be empty, and calling an empty std::function throws, so it is tested first.
    const auto stopping = [&] { return hooks_.stopRequested && hooks_.stopRequested(); };
    // The flags are tested before getline, so that after "quit" or a stop request the loop does
    // not wait for another line.
    for (std::string line; !quit && !stopping() && std::getline(in, line);) {
        if (Words(line).empty())
            continue;
        // The flush lets a client that waits for each reply before sending its next command go on,
        // and brings a write failure to light for the check below.
        out << Execute(line, quit) << '\n' << std::flush;
        // Nobody reads the replies any more: carrying on would play where nothing is seen.
        if (!out)
            break;
    }
    // The "quit" command has already notified the engine inside Answer, so only the other endings
    // do it here.
    if (!quit)
        engine_.NotifyQuit();  // the end of input, a signal or a closed reply stream
    return 0;
}

// A stop request can leave fewer than n frames run. Callers get no sign of it except the frame
// number in the reply.
void Automation::RunFrames(int n) {
    for (int i = 0; i < n; ++i) {
        // A quit signal during a long step ends it at once: the run then quits and saves.
        if (hooks_.stopRequested && hooks_.stopRequested())
            break;
        engine_.RunFrame();
        if (hooks_.afterFrame)
            hooks_.afterFrame();
    }
}

Json Automation::FrameReply() {
    Scene* scene = engine_.CurrentScene();
    return {{"ok", true},
            {"frame", engine_.FrameCount()},
            {"scene", scene ? Json(scene->Name()) : Json(nullptr)}};
}

// A command that throws midway is not rolled back: frames it has already run stay run.
std::string Automation::Execute(const std::string& line, bool& quit) {
    Json reply;
    try {
        reply = Answer(line, quit);
    } catch (const std::exception& e) {
        // One command failing is that command's error, never the end of the game.
        reply = Error(std::string("the command failed: ") + e.what());
    }
    // Texts from outside (the command, save entries and folder names in the log) may hold bytes
    // that are not UTF-8: they are replaced, so that every reply is a JSON line.
    return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json Automation::Answer(const std::string& line, bool& quit) {
    const std::vector<std::string> w = Words(line);
    if (w.empty())
        return Error("empty command");
    const std::string& cmd = w[0];
    // Shared by the four pointer commands. A wrong word count and a bad number both give nullopt,
    // which the caller answers with its usage text.
    auto point = [&]() -> std::optional<Vec2> {
        if (w.size() != 3)
            return std::nullopt;
        const auto x = ParseFloat(w[1]), y = ParseFloat(w[2]);
        if (!x || !y)
            return std::nullopt;
        return Vec2{*x, *y};
    };
    Input& input = engine_.GetInput();

    if (cmd == "step") {
        const auto n = w.size() == 2 ? ParseInt(w[1]) : std::nullopt;
        // 0 is allowed: no frame runs, and the reply just reports the current frame and scene.
        if (!n || *n < 0 || *n > kMaxStep)
            return Error("usage: step N (0 to 10000000)");
        RunFrames(*n);
        return FrameReply();
    }
    if (cmd == "tap" || cmd == "press" || cmd == "move" || cmd == "release") {
        const auto p = point();
        if (!p)
            return Error("usage: " + cmd + " X Y");
        if (cmd == "tap") {
            // Each event is queued before the frame that is to handle it. Press and release get a
            // frame each, so the game sees the pointer down for one frame before it goes up.
            input.Queue({PointerEvent::Kind::Press, 0, *p});
            RunFrames(1);
            input.Queue({PointerEvent::Kind::Release, 0, *p});
            RunFrames(1);
        } else {
            const auto kind = cmd == "press"  ? PointerEvent::Kind::Press
                              : cmd == "move" ? PointerEvent::Kind::Move
                                              : PointerEvent::Kind::Release;
            input.Queue({kind, 0, *p});
            RunFrames(1);
        }
        return FrameReply();
    }
    // Commands without arguments check the word count in their condition, so "ui x" falls through
    // to the unknown command error.
    if (cmd == "ui" && w.size() == 1)
        return Json{{"ok", true}, {"ui", ListUi()}};
    if (cmd == "objects" && w.size() == 1) {
        return Json{{"ok", true}, {"objects", ListObjects()}};
    }
    if (cmd == "state" && w.size() == 1) {
        Json state = hooks_.state ? hooks_.state(engine_) : Json(nullptr);
        return Json{{"ok", true}, {"state", state}};
    }
    if (cmd == "cell") {
        const auto x = w.size() == 3 ? ParseInt(w[1]) : std::nullopt;
        const auto y = w.size() == 3 ? ParseInt(w[2]) : std::nullopt;
        if (!x || !y)
            return Error("usage: cell X Y (whole numbers)");
        // A missing hook and a scene without a room end in the same error.
        const auto c = hooks_.cell ? hooks_.cell(engine_, *x, *y) : std::nullopt;
        if (!c)
            return Error("no room floor in this scene");
        return Json{{"ok", true}, {"x", c->x}, {"y", c->y}};
    }
    if (cmd == "sounds" && w.size() == 1) {
        Json list = Json::array();
        for (const PlayedSound& s : engine_.TakePlayedSounds()) {
            list.push_back({{"frame", s.frame}, {"channel", s.channel}, {"clip", s.clip}});
        }
        return Json{{"ok", true}, {"sounds", list}};
    }
    if (cmd == "log" && w.size() == 1) {
        return Json{{"ok", true}, {"log", engine_.GetLog().TakeNew()}};
    }
    if (cmd == "quit" && w.size() == 1) {
        engine_.NotifyQuit();
        // Set only once NotifyQuit has returned. If that throws, the reply is an error and Run
        // goes on reading.
        quit = true;
        return Json{{"ok", true}};
    }
    return Error("unknown command: " + Shortened(line, 80));
}

Json Automation::ListUi() {
    Json list = Json::array();
    Scene* scene = engine_.CurrentScene();
    if (!scene)
        return list;
    auto visit = [&](SceneObject& o, bool underCanvas) {
        if (!underCanvas)
            return;
        UIElement* primary = nullptr;
        const char* type = nullptr;
        // The order decides the reported type when an object has several of these components: a
        // button with its own image is listed as "button". The chosen component also supplies the
        // size.
        if (auto* b = o.GetComponent<UIButton>()) {
            primary = b, type = "button";
        } else if (auto* s = o.GetComponent<UISlider>()) {
            primary = s, type = "slider";
        } else if (auto* t = o.GetComponent<UIText>()) {
            primary = t, type = "text";
        } else if (auto* p = o.GetComponent<UIPanel>()) {
            primary = p, type = "panel";
        } else if (auto* i = o.GetComponent<UIImage>()) {
            primary = i, type = "image";
        }
        if (!primary)
            return;
        const Vec3 c = o.Position();
        const Vec2 size = primary->WorldSize();
        if (!InView(c, size))
            return;
        // A button's text is its own or its first child text; its colour is its image's.
        const UIText* text = o.GetComponent<UIText>();
        // `type` is a C string, so one side is made a std::string to compare the characters and
        // not the pointers.
        if (!text && type == std::string("button"))
            text = o.GetComponentInChildren<UIText>();
        const UIImage* image = o.GetComponent<UIImage>();
        Color color = image ? image->color : (text ? text->color : Color{});
        // For layout checks: a text's size and alignment, the window it lies in (the nearest
        // panel with a picture above it) and the root it hangs from.
        Json layout = Json::object();
        if (text && type == std::string("text")) {
            // World size over the text's own size gives the scale on screen. A text 40 high that
            // covers 80 in the world has scale 2, so font size 20 is reported as 40. A zero size
            // falls back to 1 to avoid dividing by zero.
            const float scale = text->size.y != 0 ? size.y / text->size.y : 1;
            const float scaleX = text->size.x != 0 ? size.x / text->size.x : 1;
            const char* align = text->align == TextAlign::Left    ? "left"
                                : text->align == TextAlign::Right ? "right"
                                                                  : "center";
            layout["font"] = text->fontSize * scale;
            // An em's width: the font's size stretched as the text is (a window's shake
            // scales unevenly).
            layout["em"] = text->fontSize * scaleX;
            layout["align"] = align;
        }
        const SceneObject* root = &o;
        Json window(nullptr);
        // Climbs to the topmost ancestor, which becomes the root; an object without a parent is
        // its own root. Only the first panel with a sprite is kept as the window, because later
        // ones find it already set.
        for (const SceneObject* up = o.Parent(); up; up = up->Parent()) {
            root = up;
            const auto* panel = up->GetComponent<UIPanel>();
            if (window.is_null() && panel && panel->sprite) {
                const Vec3 pc = up->Position();
                const Vec2 ps = panel->WorldSize();
                window = {{"name", up->Name()}, {"x", pc.x}, {"y", pc.y}, {"w", ps.x}, {"h", ps.y}};
            }
        }
        layout["window"] = window;
        layout["root"] = root->Name();
        const auto* button = dynamic_cast<UIButton*>(primary);
        const bool hasText = text && !text->text.empty();
        // A zero alpha hides any element. Otherwise it needs an image or some text, except that a
        // button counts without either.
        const bool visible = color.a > 0 && (image || hasText || button);
        list.push_back({{"name", o.Name()},
                        {"type", type},
                        {"text", text ? Json(text->text) : Json(nullptr)},
                        {"x", c.x},
                        {"y", c.y},
                        {"w", size.x},
                        {"h", size.y},
                        {"visible", visible},
                        {"interactable", button ? button->interactable : false},
                        {"color", ColorJson(color)},
                        {"handler", button ? HandlerJson(button->onTap) : Json(nullptr)},
                        {"layout", layout}});
    };
    scene->ForEachActive(visit);
    return list;
}

Json Automation::ListObjects() {
    Json list = Json::array();
    Scene* scene = engine_.CurrentScene();
    if (!scene)
        return list;
    // Unlike the UI listing, this one has no view test, so objects off screen are listed too.
    auto visit = [&](SceneObject& o, bool underCanvas) {
        if (underCanvas)
            return;
        const Vec3 p = o.Position();
        const auto* sprite = o.GetComponent<SpriteRenderer>();
        const Collider2D* hitArea = HitAreaOf(o);
        const Json handler =
            hitArea && hitArea->IsLive() ? Json(hitArea->tapHandler.Name()) : Json(nullptr);
        // Where its tap area (or else its first shape) lies, for layout checks.
        const Collider2D* shape = hitArea ? hitArea : o.GetComponent<Collider2D>();
        Json bounds(nullptr);
        // A tap area that is not live gives null bounds; the object's first shape is not tried in
        // its place.
        if (shape && shape->IsLive()) {
            const WorldBox b = shape->WorldBounds();
            bounds = Json::array({b.left, b.bottom, b.right, b.top});
        }
        // Only the x part of the scale is reported, so uneven scaling does not show here.
        list.push_back(
            {{"name", o.Name()},
             {"tag", o.Tag()},
             {"x", p.x},
             {"y", p.y},
             {"rotation", o.Rotation()},
             {"scale", o.LossyScale().x},
             {"sprite", sprite && sprite->sprite ? Json(sprite->sprite->path) : Json(nullptr)},
             {"handler", handler},
             {"bounds", bounds}});
    };
    scene->ForEachActive(visit);
    return list;
}

}  // namespace engine
