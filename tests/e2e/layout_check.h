#pragma once
// Layout faults in one "ui" listing: two texts whose letters overlap, a text whose letters run
// outside the window it lies in, and a control a player could tap lying under the menu bar or
// the banner. Letters are measured as the game's monospaced font sets them: half an em for
// ASCII and half-width forms, a whole em for everything else, a line an em high, placed in the
// element's box by its alignment. Transient effects (the flying "+N" pops) are left out, and so
// is a text covered by a window drawn over it. The listing is in drawing order.
// With the "objects" listing too, world tap areas and the minigame's pieces (which the pickaxe
// must reach) count as controls; crystal fragments fly through and out of the view, as pops
// do, and are left out. The menu bar counts where it is at rest; a bar sliding away or back,
// or out of view, covers nothing to check.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace e2e {

struct Box {
    double left, bottom, right, top;
    bool Overlaps(const Box& o, double slack) const {
        return std::min(right, o.right) - std::max(left, o.left) > slack &&
               std::min(top, o.top) - std::max(bottom, o.bottom) > slack;
    }
    bool Inside(const Box& o, double slack) const {
        return left >= o.left - slack && right <= o.right + slack && bottom >= o.bottom - slack &&
               top <= o.top + slack;
    }
};

inline Box BoxOf(const nlohmann::json& e) {
    const double x = e["x"], y = e["y"], w = e["w"], h = e["h"];
    return {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
}

// Ems across the longest line, and the number of lines.
inline std::pair<double, int> TextEms(const std::string& text) {
    double longest = 0, line = 0;
    int lines = 1;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (c == '\n') {
            longest = std::max(longest, line);
            line = 0;
            ++lines;
        } else {
            // U+FF61..U+FF9F (half-width katakana) is EF BD A1 .. EF BE 9F.
            const bool halfWidth = c < 0x80 || (c == 0xEF && i + 1 < text.size() &&
                                                (static_cast<unsigned char>(text[i + 1]) == 0xBD ||
                                                 static_cast<unsigned char>(text[i + 1]) == 0xBE));
            line += halfWidth ? 0.5 : 1.0;
        }
        i += static_cast<size_t>(length);
    }
    return {std::max(longest, line), lines};
}

// Where a listed text's letters lie.
inline Box InkOf(const nlohmann::json& e) {
    const Box box = BoxOf(e);
    const double font = e["layout"]["font"];
    const double em = e["layout"].value("em", font);
    const auto [ems, lines] = TextEms(e["text"].get<std::string>());
    const double w = ems * em, h = lines * font;
    const std::string align = e["layout"]["align"];
    const double x = e["x"];
    const double left = align == "left" ? box.left : align == "right" ? box.right - w : x - w / 2;
    const double y = e["y"];
    return {left, y - h / 2, left + w, y + h / 2};
}

constexpr double MenuBarRestY = -285;

inline std::vector<std::string> LayoutFaults(const nlohmann::json& ui,
                                             const nlohmann::json& objects = nullptr,
                                             double bannerBottom = 270, double menuTop = -250) {
    std::vector<const nlohmann::json*> texts;
    bool menuBar = false;
    // A text under a window drawn after it is hidden by the window, not in its way.
    auto hiddenUnder = [](const nlohmann::json& below, const nlohmann::json& above) {
        const nlohmann::json& window = above["layout"]["window"];
        return !window.is_null() && below["layout"]["window"] != window &&
               InkOf(below).Overlaps(BoxOf(window), 0);
    };
    for (const nlohmann::json& e : ui) {
        menuBar |= e["name"] == "MenuBar" && std::abs(e["y"].get<double>() - MenuBarRestY) < 0.5;
        if (e["type"] == "text" && e["visible"] == true && e["text"].is_string() &&
            !e["text"].get<std::string>().empty() && e["name"] != "PopEffect") {
            texts.push_back(&e);
        }
    }
    std::vector<std::string> faults;
    auto name = [](const nlohmann::json& e) {
        return e["name"].get<std::string>() + " \"" + e["text"].get<std::string>() + "\"";
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        const Box ink = InkOf(*texts[i]);
        for (size_t j = i + 1; j < texts.size(); ++j) {
            // Layers of one lettering (a rim, a shadow) repeat the same text on purpose.
            if ((*texts[i])["text"] == (*texts[j])["text"] || hiddenUnder(*texts[i], *texts[j]))
                continue;
            if (ink.Overlaps(InkOf(*texts[j]), 1))
                faults.push_back(name(*texts[i]) + " overlaps " + name(*texts[j]));
        }
        const nlohmann::json& window = (*texts[i])["layout"]["window"];
        if (!window.is_null() && !ink.Inside(BoxOf(window), 2))
            faults.push_back(name(*texts[i]) + " runs outside " +
                             window["name"].get<std::string>());
    }
    for (const nlohmann::json& e : ui) {
        if (e["type"] != "button" || e["visible"] != true || e["interactable"] != true)
            continue;
        const Box b = BoxOf(e);
        const std::string what = e["name"].get<std::string>();
        if (b.top > bannerBottom + 1)
            faults.push_back(what + " lies under the banner");
        if (menuBar && e["layout"]["root"] != "MenuCanvas" && b.bottom < menuTop - 1)
            faults.push_back(what + " lies under the menu bar");
    }
    if (!objects.is_array())
        return faults;
    for (const nlohmann::json& o : objects) {
        const nlohmann::json& bounds = o["bounds"];
        const bool control = o["handler"].is_string() || o["tag"] == "Debri_m";
        if (!control || !bounds.is_array() || o["handler"] == "Debri.StartMinigame")
            continue;
        const Box b{bounds[0], bounds[1], bounds[2], bounds[3]};
        if (!b.Overlaps({-180, -320, 180, 320}, 0))
            continue;  // parked out of view
        const std::string what = o["name"].get<std::string>() + " (world)";
        if (b.top > bannerBottom + 1)
            faults.push_back(what + " lies under the banner");
        if (menuBar && b.bottom < menuTop - 1)
            faults.push_back(what + " lies under the menu bar");
    }
    return faults;
}

}  // namespace e2e
