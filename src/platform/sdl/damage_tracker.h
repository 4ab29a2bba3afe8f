#pragma once
// Which pixels of a picture can differ from the one before it, as a few rectangles.
//
// Painting in software costs per pixel, and most pictures of this game change in a small part
// of the screen (a hamster's idle step, a number, a pop). The painter describes each picture
// as footprints in painting order, one per item: a signature of everything that decides the
// item's pixels (texture, corners, colours) and a rectangle holding every pixel it can touch.
// The damage is then the rectangles of
//   - items that are new, gone, or changed (their old and their new rectangle), and
//   - items that kept their signature but moved in the painting order relative to others (for
//     every such pair, the later one's rectangle, which holds their overlap);
// outside it, the same items are painted in the same order with the same pixels, so the old
// picture stands. A rectangle that reaches into an item drawn stretched takes all of it in,
// since a stretched picture cut at another edge samples its source differently. Matching is by
// signature, not position in the list, so an item appearing early in the list (a fragment, a pop)
// does not damage everything painted after it.
//
// A few rectangles are merged where one paints no more than two would, and until they are at
// most kMaxRects. More are covered by the kTile-square tiles they touch, joined into runs
// along rows and those into rectangles down columns. When the damage would cover most of the
// picture, the whole picture is one rectangle: repainting in pieces costs more than once.
//
// Cost: one sort of the previous picture's signatures and a binary search per item; the
// buffers keep their capacity, so a steady scene allocates nothing.

#include <SDL_rect.h>

#include <cstdint>
#include <vector>

namespace engine {

class DamageTracker {
  public:
    static constexpr int kMaxRects = 16;
    // Damage covering more than this share of the picture repaints the whole picture.
    static constexpr double kWholeShare = 0.6;
    // Many changes are covered by the square tiles of this side (pixels) that they touch.
    static constexpr int kTile = 16;

    // Starts describing a picture.
    void Begin() { current_.clear(); }
    // The next item in painting order. An empty rectangle (w or h ≤ 0) is an item that
    // touches no pixel. `uncut`: the item's pixels change when it is clipped (a stretched
    // picture samples its source from the clipped corner), so a damaged rectangle holds all
    // of it or none of it.
    void Add(uint64_t signature, const SDL_Rect& rect, bool uncut = false) {
        current_.push_back({signature, rect, uncut});
    }
    // Compares the picture described since Begin with the one before it, within `bounds` (the
    // pixels that pictures cover); the next picture is compared with this one.
    void Finish(const SDL_Rect& bounds);
    // The next Finish reports the whole of `bounds`: the pixels on screen are not known (the
    // first picture, a new window surface, an expose, a new scale).
    void Invalidate() { whole_ = true; }

    // The result of the last Finish: empty when nothing changed.
    const std::vector<SDL_Rect>& Rects() const { return rects_; }
    bool Whole() const { return lastWhole_; }
    // Whole because the pixels on screen were not known (Invalidate, or new bounds), not
    // because so much changed.
    bool Fresh() const { return lastFresh_; }

  private:
    struct Footprint {
        uint64_t signature;
        SDL_Rect rect;
        bool uncut;
    };
    struct Entry {
        uint64_t signature;
        uint32_t index;
        bool operator<(const Entry& o) const {
            return signature != o.signature ? signature < o.signature : index < o.index;
        }
    };

    void AddDamage(const SDL_Rect& rect, const SDL_Rect& bounds);
    void Merge(const SDL_Rect& bounds);
    void CoverWithTiles(const SDL_Rect& bounds);
    // Grows the rectangles until none cuts an uncut item; false when that does not settle.
    bool GrowAroundUncut(const SDL_Rect& bounds);
    // Joins rectangles that paint no more as one than as two (one inside the other, or
    // overlapping most of the way).
    void MergeOverlapping();

    std::vector<Footprint> previous_;
    std::vector<Footprint> current_;
    std::vector<Entry> sorted_;  // the previous picture's footprints by signature
    std::vector<bool> matched_;  // by previous index
    std::vector<SDL_Rect> rects_;
    std::vector<bool> tiles_;  // CoverWithTiles: which tiles of the bounds are damaged
    SDL_Rect lastBounds_{0, 0, 0, 0};
    bool whole_ = true;
    bool lastWhole_ = false;
    bool lastFresh_ = false;
};

}  // namespace engine
