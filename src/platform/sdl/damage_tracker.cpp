#include "platform/sdl/damage_tracker.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

int64_t Area(const SDL_Rect& r) {
    return static_cast<int64_t>(r.w) * r.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

void DamageTracker::AddDamage(const SDL_Rect& rect, const SDL_Rect& bounds) {
    SDL_Rect clipped;
    if (SDL_IntersectRect(&rect, &bounds, &clipped))
        rects_.push_back(clipped);
}

void DamageTracker::Finish(const SDL_Rect& bounds) {
    rects_.clear();
    lastFresh_ = whole_ || !SameRect(bounds, lastBounds_);
    lastWhole_ = lastFresh_;
    whole_ = false;
    lastBounds_ = bounds;
    if (lastWhole_) {
        rects_.push_back(bounds);
        std::swap(previous_, current_);
        return;
    }

    sorted_.clear();
    for (uint32_t i = 0; i < previous_.size(); ++i)
        sorted_.push_back({previous_[i].signature, i});
    std::sort(sorted_.begin(), sorted_.end());
    matched_.assign(previous_.size(), false);

    uint32_t latestMatched = 0;  // the furthest previous index matched so far, plus one
    for (const Footprint& item : current_) {
        auto it = std::lower_bound(sorted_.begin(), sorted_.end(), Entry{item.signature, 0});
        while (it != sorted_.end() && it->signature == item.signature && matched_[it->index])
            ++it;
        if (it == sorted_.end() || it->signature != item.signature) {
            AddDamage(item.rect, bounds);  // new or changed
            continue;
        }
        matched_[it->index] = true;
        if (it->index + 1 < latestMatched)
            AddDamage(item.rect, bounds);  // painted before something it used to follow
        latestMatched = std::max(latestMatched, it->index + 1);
    }
    for (uint32_t i = 0; i < previous_.size(); ++i) {
        if (!matched_[i])
            AddDamage(previous_[i].rect, bounds);  // gone, or changed: its old place
    }
    Merge(bounds);
    if (!GrowAroundUncut(bounds)) {
        rects_.assign(1, bounds);
        lastWhole_ = true;
    }
    std::swap(previous_, current_);
    if (lastWhole_)
        return;

    int64_t covered = 0;
    for (const SDL_Rect& r : rects_)
        covered += Area(r);
    if (static_cast<double>(covered) > kWholeShare * static_cast<double>(Area(bounds))) {
        rects_.assign(1, bounds);
        lastWhole_ = true;
    }
}

bool DamageTracker::GrowAroundUncut(const SDL_Rect& bounds) {
    constexpr int kMaxRounds = 8;
    for (int round = 0; round < kMaxRounds; ++round) {
        bool grown = false;
        for (SDL_Rect& r : rects_) {
            for (const Footprint& item : current_) {
                SDL_Rect inView;
                if (!item.uncut || !SDL_IntersectRect(&item.rect, &bounds, &inView) ||
                    !SDL_HasIntersection(&inView, &r)) {
                    continue;
                }
                const SDL_Rect grownRect = Union(r, inView);
                if (!SameRect(grownRect, r)) {
                    r = grownRect;
                    grown = true;
                }
            }
        }
        // Rectangles grown around the same item now overlap: each would paint it again.
        if (!grown)
            return true;
        MergeOverlapping();
    }
    return false;
}

void DamageTracker::MergeOverlapping() {
    for (size_t a = 0; a < rects_.size(); ++a) {
        for (size_t b = a + 1; b < rects_.size();) {
            const SDL_Rect u = Union(rects_[a], rects_[b]);
            if (Area(u) <= Area(rects_[a]) + Area(rects_[b])) {
                rects_[a] = u;
                rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(b));
                b = a + 1;  // the larger one may now take in earlier ones
            } else {
                ++b;
            }
        }
    }
}

void DamageTracker::CoverWithTiles(const SDL_Rect& bounds) {
    const int columns = (bounds.w + kTile - 1) / kTile;
    const int rows = (bounds.h + kTile - 1) / kTile;
    tiles_.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), false);
    auto touched = [&](int row, int column) {
        return tiles_[static_cast<size_t>(row) * static_cast<size_t>(columns) +
                      static_cast<size_t>(column)];
    };
    for (const SDL_Rect& r : rects_) {
        const int c0 = (r.x - bounds.x) / kTile, c1 = (r.x + r.w - 1 - bounds.x) / kTile;
        const int r0 = (r.y - bounds.y) / kTile, r1 = (r.y + r.h - 1 - bounds.y) / kTile;
        for (int row = r0; row <= r1; ++row) {
            for (int c = c0; c <= c1; ++c)
                tiles_[static_cast<size_t>(row) * static_cast<size_t>(columns) +
                       static_cast<size_t>(c)] = true;
        }
    }
    // Each row's runs of touched tiles; a run continues the rectangle above it when that one
    // spans exactly the same columns and ends on the row before.
    rects_.clear();
    for (int row = 0; row < rows; ++row) {
        const int y = bounds.y + row * kTile;
        for (int c = 0; c < columns;) {
            if (!touched(row, c)) {
                ++c;
                continue;
            }
            int end = c;
            while (end < columns && touched(row, end))
                ++end;
            const SDL_Rect run{bounds.x + c * kTile, y, (end - c) * kTile, kTile};
            auto above = std::find_if(rects_.begin(), rects_.end(), [&](const SDL_Rect& r) {
                return r.x == run.x && r.w == run.w && r.y + r.h == y;
            });
            if (above != rects_.end())
                above->h += kTile;
            else
                rects_.push_back(run);
            c = end;
        }
    }
    for (SDL_Rect& r : rects_)
        SDL_IntersectRect(&r, &bounds, &r);
}

void DamageTracker::Merge(const SDL_Rect& bounds) {
    if (rects_.size() > static_cast<size_t>(kMaxRects)) {
        // Many small changes (fragments, sparks, pops): the tiles they touch, which never
        // overlap, however many rectangles that makes.
        CoverWithTiles(bounds);
        return;
    }
    // Two rectangles become one when that paints no more pixels than both (one inside the
    // other, or overlapping most of the way); then, while there are too many, the pair whose
    // union adds the least. Rectangles may overlap a little: those pixels are painted twice,
    // which costs less than the empty corners of a union.
    for (;;) {
        size_t bestA = 0, bestB = 0;
        int64_t bestGrowth = std::numeric_limits<int64_t>::max();
        for (size_t a = 0; a < rects_.size() && bestGrowth > 0; ++a) {
            for (size_t b = a + 1; b < rects_.size(); ++b) {
                const int64_t growth =
                    Area(Union(rects_[a], rects_[b])) - Area(rects_[a]) - Area(rects_[b]);
                if (growth < bestGrowth) {
                    bestGrowth = growth;
                    bestA = a;
                    bestB = b;
                    if (growth <= 0)
                        break;
                }
            }
        }
        if (bestGrowth > 0 && rects_.size() <= static_cast<size_t>(kMaxRects))
            return;
        rects_[bestA] = Union(rects_[bestA], rects_[bestB]);
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
}

}  // namespace engine
