#pragma once
/// A sprite cache's record of each sprite's picture: the picture (a handle, null for none), the
/// scale it was made at (0 for a fixed-size picture, good at any scale) and whether the sprite
/// is known not to load. A sprite is made again only when its picture is too far from the scale
/// asked for (SpriteLoader::CloseEnough). A failed first making leaves the sprite failed, drawn
/// as nothing from then on; a failed remaking keeps the old picture, taken as good enough for
/// the new scale so that it is not tried again.
///
/// Cost: a hash lookup a sprite. Lifetime: the sprites are borrowed and must outlive the
/// records; every picture is handed to `destroy` when replaced and when the records go.

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/resources.h"
#include "platform/sprite_loader.h"

namespace engine {

template <class Picture>
class SpritePictures {
  public:
    explicit SpritePictures(std::function<void(Picture)> destroy) : destroy_(std::move(destroy)) {}
    ~SpritePictures() {
        for (auto& [sprite, entry] : entries_)
            Replace(entry, Picture{});
    }
    SpritePictures(const SpritePictures&) = delete;
    SpritePictures& operator=(const SpritePictures&) = delete;

    struct Lookup {
        Picture picture{};  // to draw now; null when there is none
        bool make = false;  // whether the picture for this scale must be made first
    };
    // What drawing `sprite` at `scale` takes; a sprite not seen before gets its record.
    Lookup Find(const Sprite& sprite, float scale) {
        auto [it, fresh] = entries_.try_emplace(&sprite);
        const Entry& entry = it->second;
        if (entry.failed)
            return {};
        if (!fresh && SpriteLoader::CloseEnough(entry.scale, scale))
            return {entry.picture, false};
        return {entry.picture, true};
    }
    // The sprite's picture, made at `scale` (0 for a fixed-size one), in place of the old.
    void Made(const Sprite& sprite, Picture picture, float scale) {
        Entry& entry = entries_[&sprite];
        Replace(entry, picture);
        entry.scale = scale;
        entry.failed = false;
    }
    // The picture for `scale` could not be made; what is left to draw (null when nothing).
    Picture NotMade(const Sprite& sprite, float scale) {
        Entry& entry = entries_[&sprite];
        if (entry.picture)
            entry.scale = scale;
        else
            entry.failed = true;
        return entry.picture;
    }

    // Whether Find(sprite, scale) would ask for a picture to be made; false for failed sprites.
    bool NeedsMaking(const Sprite& sprite, float scale) const {
        const auto it = entries_.find(&sprite);
        if (it == entries_.end())
            return true;
        return !it->second.failed && !SpriteLoader::CloseEnough(it->second.scale, scale);
    }
    // The files (by SpriteLoader::FileKey) of the sprites that need nothing made at `scale`.
    std::unordered_set<std::string> FilesReady(float scale) const {
        std::unordered_set<std::string> files;
        for (const auto& [sprite, entry] : entries_) {
            if (entry.failed || SpriteLoader::CloseEnough(entry.scale, scale))
                files.insert(SpriteLoader::FileKey(sprite->file));
        }
        return files;
    }
    size_t Count() const { return entries_.size(); }

  private:
    struct Entry {
        Picture picture{};
        float scale = 0;
        bool failed = false;
    };
    void Replace(Entry& entry, Picture picture) {
        if (entry.picture)
            destroy_(entry.picture);
        entry.picture = picture;
    }

    std::function<void(Picture)> destroy_;
    std::unordered_map<const Sprite*, Entry> entries_;
};

}  // namespace engine
