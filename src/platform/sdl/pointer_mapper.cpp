#include "platform/sdl/pointer_mapper.h"

#include <algorithm>

namespace engine {
namespace {

Vec2 WindowToPixel(float x, float y, SDL_Window* window, SDL_Renderer* renderer) {
    if (!window || !renderer)
        return {x, y};
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer, &pw, &ph) != 0 || ww <= 0 || wh <= 0)
        return {x, y};
    return {x * static_cast<float>(pw) / static_cast<float>(ww),
            y * static_cast<float>(ph) / static_cast<float>(wh)};
}

}  // namespace

bool PointerMapper::Handle(const SDL_Event& e, SDL_Window* window, SDL_Renderer* renderer,
                           const View& view) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return true;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            Hold(mouseDown_ ? PointerEvent::Kind::Press : PointerEvent::Kind::Release, 0,
                 WindowToPixel(static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                               window, renderer),
                 view);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                Hold(PointerEvent::Kind::Move, 0,
                     WindowToPixel(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                                   window, renderer),
                     view);
            }
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID)
                return true;
            const Vec2 pixel{e.tfinger.x * static_cast<float>(view.pixelWidth),
                             e.tfinger.y * static_cast<float>(view.pixelHeight)};
            auto it = fingers_.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (it == fingers_.end())
                    it = fingers_.emplace(e.tfinger.fingerId, FreePointerId()).first;
                Hold(PointerEvent::Kind::Press, it->second, pixel, view);
            } else if (it != fingers_.end()) {
                const bool up = e.type == SDL_FINGERUP;
                Hold(up ? PointerEvent::Kind::Release : PointerEvent::Kind::Move, it->second, pixel,
                     view);
                if (up)
                    fingers_.erase(it);
            }
            return true;
        }
        default:
            return false;
    }
}

void PointerMapper::Flush(Input& input) {
    for (const PointerEvent& e : pending_)
        input.Queue(e);
    pending_.clear();
}

int PointerMapper::FreePointerId() const {
    for (int id = 0;; ++id) {
        if (id == 0 && mouseDown_)
            continue;
        const bool used = std::any_of(fingers_.begin(), fingers_.end(),
                                      [id](const auto& f) { return f.second == id; });
        if (!used)
            return id;
    }
}

void PointerMapper::Hold(PointerEvent::Kind kind, int pointer, Vec2 pixel, const View& view) {
    const PointerEvent event{kind, pointer, view.ScreenToWorld(pixel)};
    // Only the last position of a drag matters to a frame; presses and releases all count.
    if (kind == PointerEvent::Kind::Move && !pending_.empty() &&
        pending_.back().kind == PointerEvent::Kind::Move && pending_.back().pointerId == pointer) {
        pending_.back() = event;
        return;
    }
    pending_.push_back(event);
}

}  // namespace engine
