#pragma once
// The resource loader. Content is addressed by the game's own paths without extension
// ("Sprites/Mine/Rock002_F01", "FurnitureData/FurnitureDataList") and looked up in a list of
// root directories (the authored resources, then the generated ones).
//
// Sprites: the same path always gives the same Sprite object (the room compares sprites by
// identity); an unknown path gives null with one log line, "None" gives null silently. Only the
// SVG header is read here (its size and pivot); rasterising happens in the renderer the first
// time a sprite is drawn, so start-up does no work for scenes it does not show. A sound clip is
// an ".ogg" file where one is found under any root, else a ".wav" file.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math.h"

namespace engine {

class Log;

struct Sprite {
    std::string path;            // the game's path, e.g. "Sprites/Mine/Rock001"
    std::filesystem::path file;  // the file found for it
    float width = 0;             // size in world units at scale 1
    float height = 0;
    Vec2 pivot{0.5f, 0.5f};  // fraction of the size from the top-left corner
    // Only what lies within the ellipse inscribed in the picture's box is drawn (the SVG root's
    // data-round="true"): a round picture is drawn as a many-sided polygon, whose cost when
    // turned is that of its own area rather than of its turned box.
    bool round = false;
};

struct AudioClip {
    std::string path;  // e.g. "Sounds/Tap"
    std::filesystem::path file;
};

class Resources {
  public:
    Resources(std::vector<std::filesystem::path> roots, Log& log);
    // The roots compiled into the build (the source tree's resources/ and the build's
    // generated/ folder).
    static std::vector<std::filesystem::path> DefaultRoots();

    const Sprite* LoadSprite(std::string_view path);
    // Every sprite found so far, in the order first asked for (a scene's builder loads all the
    // scene may show).
    const std::vector<const Sprite*>& LoadedSprites() const { return loaded_; }
    const AudioClip* LoadClip(std::string_view path);
    // Whole text of the file `path` + `extension`, or nullopt (logged) if there is none.
    std::optional<std::string> ReadText(std::string_view path, std::string_view extension);
    std::optional<std::filesystem::path> Locate(std::string_view path,
                                                std::string_view extension) const;

    // A parsed asset kept for the life of the loader, built once by `make` on first use.
    template <class T, class Make>
    std::shared_ptr<const T> LoadAsset(const std::string& key, Make&& make) {
        auto it = assets_.find(key);
        if (it != assets_.end())
            return std::static_pointer_cast<const T>(it->second);
        std::shared_ptr<const T> made = make();
        assets_.emplace(key, made);
        return made;
    }

    const std::vector<std::filesystem::path>& Roots() const { return roots_; }
    Log& GetLog() const { return log_; }

  private:
    // Looked up by a string_view, so that finding a loaded sprite or clip copies no text.
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view path) const {
            return std::hash<std::string_view>{}(path);
        }
    };
    template <class T>
    using ByPath = std::unordered_map<std::string, std::unique_ptr<T>, PathHash, std::equal_to<>>;

    std::vector<std::filesystem::path> roots_;
    Log& log_;
    ByPath<Sprite> sprites_;
    std::vector<const Sprite*> loaded_;
    ByPath<AudioClip> clips_;
    std::unordered_map<std::string, std::shared_ptr<const void>> assets_;
};

// Reads width, height and data-pivot from an SVG file's root element.
bool ReadSvgHeader(const std::filesystem::path& file, Sprite& sprite);

}  // namespace engine
