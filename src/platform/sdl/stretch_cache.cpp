/*
 * Keeps stretched copies of pictures in a short list that Get scans, adding to it on a miss. The
 * counter picture_ serves as the clock: Get writes it into lastUsed, and EndPicture compares
 * against it before advancing it. The cache owns each surface it hands out.
 */
#include "platform/sdl/stretch_cache.h"

#include <algorithm>
#include <atomic>

namespace engine {

void StampPicture(SDL_Surface& picture) {
    // Counting from 1 keeps every early stamp apart from a null userdata.
    static std::atomic<uintptr_t> next{1};
    picture.userdata = reinterpret_cast<void*>(next.fetch_add(1));
}

StretchCache::~StretchCache() {
    for (Entry& e : entries_)
        SDL_FreeSurface(e.stretched);
}

void StretchCache::Drop(size_t index) {
    Entry& e = entries_[index];
    bytes_ -= static_cast<size_t>(e.stretched->pitch) * static_cast<size_t>(e.stretched->h);
    SDL_FreeSurface(e.stretched);
    // The last entry fills the gap, so entries keep no order.
    entries_[index] = entries_.back();
    entries_.pop_back();
}

SDL_Surface* StretchCache::Get(SDL_Surface& source, const SDL_Rect& from, int w, int h) {
    for (Entry& e : entries_) {
        if (e.source == &source && e.stamp == source.userdata && e.w == w && e.h == h &&
            e.from.x == from.x && e.from.y == from.y && e.from.w == from.w && e.from.h == from.h) {
            e.lastUsed = picture_;
            return e.stretched;
        }
    }
    SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, source.format->format);
    if (!stretched)
        return nullptr;
    SDL_Rect src = from;
    if (SDL_SoftStretchLinear(&source, &src, stretched, nullptr) != 0) {
        SDL_FreeSurface(stretched);
        return nullptr;
    }
    const size_t size = static_cast<size_t>(stretched->pitch) * static_cast<size_t>(h);
    // Over the budget: the least recently used go, never one used in this picture.
    while (bytes_ + size > kMaxBytes && !entries_.empty()) {
        size_t oldest = 0;
        for (size_t i = 1; i < entries_.size(); ++i) {
            if (entries_[i].lastUsed < entries_[oldest].lastUsed)
                oldest = i;
        }
        // If even the oldest was used in this picture, all were, so the cache exceeds its budget
        // instead.
        if (entries_[oldest].lastUsed == picture_)
            break;
        Drop(oldest);
    }
    entries_.push_back({&source, source.userdata, from, w, h, stretched, picture_});
    bytes_ += size;
    return stretched;
}

void StretchCache::EndPicture() {
    // Backwards, since Drop moves an already checked entry into slot i.
    for (size_t i = entries_.size(); i-- > 0;) {
        // Last used in picture 0, an entry goes when picture 30 ends.
        if (entries_[i].lastUsed + kKeepPictures <= picture_)
            Drop(i);
    }
    ++picture_;
}

}  // namespace engine
