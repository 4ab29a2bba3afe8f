#pragma once
// The scrolling grid of the shop and the selection list. It sits on the list's content object
// (the parent of the tiles), lays the live tiles out in rows from the top left, and lets the
// player drag the content up and down inside a fixed window of the screen.
//
// A drag must not count as a tap on the tile it started on: once the pointer has moved more
// than DragThreshold from where it went down, every button under the content stops acting
// until the pointer is lifted, so the release that ends the drag taps nothing. Presses outside
// the window (the header, the description, the yes/no panel) never scroll.
//
// The content object's own position is the top of the window; scrolling moves it up by at most
// the height of the rows that do not fit. Nothing is masked here: the screen covers the strips
// above and below the window with opaque panels drawn after the list.
//
// Cost: one pass over the content's children per frame (a few dozen tiles).

#include "platform/component.h"

namespace engine {
class UIImage;
}

namespace game {

class ListScroll : public engine::Behaviour {
  public:
    // Layout, in world units, set by the scene.
    int columns = 3;
    float cellWidth = 110;   // centre to centre
    float cellHeight = 130;  // centre to centre
    float topPadding = 8;    // from the window's top to the first row's top edge
    // The window the list is seen through: its top is the content's resting y, world units.
    float windowHeight = 400;
    float windowLeft = -180;
    float windowRight = 180;

    // Moves of the pointer up to this far (world units) still count as a tap.
    static constexpr float DragThreshold = 8;

    void Start() override;
    void Update() override;

    // How far the content is scrolled down from its resting place (0 at the top).
    float Scroll() const { return scroll_; }
    // Sets the scroll, clamped to what the rows allow.
    void SetScroll(float scroll);
    // The largest scroll the current rows allow.
    float MaxScroll() const;
    // The number of tiles laid out (the live children).
    int TileCount() const { return tileCount_; }
    bool IsDragging() const { return dragging_; }
    // World y of the window's top.
    float WindowTop() const { return windowTop_; }

  private:
    void Layout();
    void SetTilesInteractable(bool interactable);
    bool InWindow(float x, float y) const;
    // Whether a pointer-taking UI element drawn after the list (a panel over it) covers the
    // point: a press there belongs to that element, not to the list.
    bool CoveredByLaterUi(float x, float y) const;

    float restY_ = 0;      // local y of the content at rest
    float windowTop_ = 0;  // world y of the window's top
    float scroll_ = 0;
    int tileCount_ = -1;  // -1: not laid out yet
    bool tracking_ = false;
    bool dragging_ = false;
    float pressX_ = 0;
    float pressY_ = 0;
    float scrollAtPress_ = 0;
};

// Shows that a ListScroll's content goes on past its window: a soft fade at each edge beyond
// which more rows lie, and a slim bar at the window's right whose thumb shows how much of the
// list is in view and where. With every row in view nothing shows. The images are set by the
// scene (drawn after the tiles, before the covers) and only their colour, size and place change
// here; none of them takes the pointer.
//
// Cost: a few arithmetic operations a frame.
class ListScrollHint : public engine::Behaviour {
  public:
    explicit ListScrollHint(const ListScroll& list) : list_(list) {}

    engine::UIImage* topFade = nullptr;
    engine::UIImage* bottomFade = nullptr;
    engine::UIImage* track = nullptr;
    engine::UIImage* thumb = nullptr;

    // Scrolling this far (world units) from an end brings its fade fully in.
    static constexpr float FadeDistance = 24;
    static constexpr float BarWidth = 4;
    static constexpr float MinThumb = 24;
    static constexpr float BarInset = 6;  // from the window's top, bottom and right

    void Update() override;

  private:
    const ListScroll& list_;
};

}  // namespace game
