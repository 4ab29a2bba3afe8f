#pragma once
// Pictures stretched to the size they are drawn at, for painting them into a software target
// as plain copies.
//
// SDL stretches a copy straight into the target, sampling its source from the corner of the
// clipped area, so the same picture cut at another edge gets other pixels; a repaint of part
// of the screen could not stretch it. Stretched once to its drawn size (linearly, as SDL does)
// and then copied, it gives the same pixels however it is cut, and a picture shown at the same
// size picture after picture (a layout-sized image) is stretched only once.
//
// Entries not used in the last kKeepPictures pictures (half a second) are dropped after each
// picture, and the cache keeps to kMaxBytes, the least recently used going first: a picture
// that pulses (the rock squashed at every tap, a pop that grows) goes through the same sizes
// again and again, and finds them made. Cost: a lookup is a scan of the
// few entries; a miss is one stretch of the picture.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Gives a picture kept for the cache an identity of its own in `userdata`, so that a new
// picture made at a freed one's address is never taken for it.
void StampPicture(SDL_Surface& picture);

class StretchCache {
  public:
    static constexpr size_t kMaxBytes = size_t{16} << 20;
    static constexpr uint64_t kKeepPictures = 30;

    StretchCache() = default;
    ~StretchCache();
    StretchCache(const StretchCache&) = delete;
    StretchCache& operator=(const StretchCache&) = delete;

    // The part `from` of `source` (stamped with StampPicture) stretched to w × h, in the
    // source's format; null when SDL cannot make it. Valid until the next EndPicture.
    SDL_Surface* Get(SDL_Surface& source, const SDL_Rect& from, int w, int h);
    // Ends a picture: entries unused in the last kKeepPictures are dropped.
    void EndPicture();

    size_t Count() const { return entries_.size(); }

  private:
    struct Entry {
        const SDL_Surface* source;
        void* stamp;
        SDL_Rect from;
        int w, h;
        SDL_Surface* stretched;
        uint64_t lastUsed;
    };
    void Drop(size_t index);

    std::vector<Entry> entries_;
    size_t bytes_ = 0;
    uint64_t picture_ = 0;
};

}  // namespace engine
