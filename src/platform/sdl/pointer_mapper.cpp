/*
 * Turns one SDL event into at most one call of Mouse or Finger. The result tells whether the event
 * was of a pointer type, not whether it was passed on: an ignored button still gives true. The
 * window and the renderer serve mouse positions only; fingers are scaled from the view alone.
 */
#include "platform/sdl/pointer_mapper.h"

namespace engine {
namespace {

Vec2 WindowToPixel(int x, int y, SDL_Window* window, SDL_Renderer* renderer) {
    const Vec2 point{static_cast<float>(x), static_cast<float>(y)};
    if (!window || !renderer)
        return point;
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    // A failed query or an empty window leaves the point unscaled, which also keeps a zero out of
    // the divisions below.
    if (SDL_GetRendererOutputSize(renderer, &pw, &ph) != 0 || ww <= 0 || wh <= 0)
        return point;
    // With a window 800 points wide and 1600 pixels of output, x = 100 becomes 100 * 1600 / 800 =
    // 200.
    return {point.x * static_cast<float>(pw) / static_cast<float>(ww),
            point.y * static_cast<float>(ph) / static_cast<float>(wh)};
}

}  // namespace

bool PointerMapper::Handle(const SDL_Event& e, SDL_Window* window, SDL_Renderer* renderer,
                           const View& view) {
    using Kind = PointerEvent::Kind;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                Mouse(e.type == SDL_MOUSEBUTTONDOWN ? Kind::Press : Kind::Release,
                      WindowToPixel(e.button.x, e.button.y, window, renderer), view);
            }
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Mouse(Kind::Move, WindowToPixel(e.motion.x, e.motion.y, window, renderer), view);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // SDL can also make finger events from the mouse; taking them would report one press
            // twice.
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) {
                const Kind kind = e.type == SDL_FINGERDOWN ? Kind::Press
                                  : e.type == SDL_FINGERUP ? Kind::Release
                                                           : Kind::Move;
                Finger(e.tfinger.fingerId, kind,
                       {e.tfinger.x * static_cast<float>(view.pixelWidth),
                        e.tfinger.y * static_cast<float>(view.pixelHeight)},
                       view);
            }
            return true;
        default:
            return false;
    }
}

}  // namespace engine
