#include "exchange/exchange_looks.h"

#include <string>
#include <string_view>

#include "exchange/exchange_game.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"

namespace game {

void SpeedLabelLook::Update() {
    const bool held = game_.isRuning && label_.text == "GameOver";
    label_.color.a = held ? 0.0f : 1.0f;
    // The pill goes with its text: empty, it would read as a dark bar.
    if (auto* pill = Object().GetComponent<engine::UIImage>())
        pill->color.a = label_.color.a;
}

void ResultRowsLook::Update() {
    source_.color.a = 0;
    std::string_view rest = source_.text;
    for (engine::UIText* row : rows_) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const size_t first = line.find_first_not_of(' ');
        line = first == std::string_view::npos ? std::string_view() : line.substr(first);
        if (!row)
            continue;
        const bool nothing = line == "-0";
        row->SetText(nothing ? "0" : std::string(line));
        row->color = ink_;
        if (nothing)
            row->color.a = 0.4f;
    }
}

void WheelTurningLook::Update() {
    const bool turned = Object().Rotation() != game_.wheelDefRot;
    // Without its turning picture the wheel keeps the one it has: drawn the same, only dearer.
    wheel_.sprite = turned && turning_ ? turning_ : atRest_;
    edge_.enabled = wheel_.sprite == turning_;
}

}  // namespace game
