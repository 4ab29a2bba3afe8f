/*
 * Finds content files by extensionless path under a list of root directories and reads just enough
 * of a picture to know its size. Locate does the search for the sprite, clip and text loaders.
 * LoadSprite and LoadClip remember their answers by path, misses included, so a repeated request
 * neither searches nor logs again, while ReadText goes to the disk on every call.
 */
#include "platform/resources.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/float_chars.h"
#include "platform/log.h"

namespace engine {
namespace {

// Only the start of the text has to be a number: what follows is ignored, so "64px" gives 64.
// Empty text gives nullopt.
std::optional<float> ParseNumber(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    float v = 0;
    const auto [ptr, ec] = FloatFromChars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr == s.data())
        return std::nullopt;
    return v;
}

// Value of attribute `name` inside the tag text `tag`, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
    size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string_view::npos) {
        // Without this test a search for width would accept stroke-width: there the character
        // before the hit is '-', so the hit is passed over and the search goes on.
        const bool boundary = pos == 0 || tag[pos - 1] == ' ' || tag[pos - 1] == '\n' ||
                              tag[pos - 1] == '\t' || tag[pos - 1] == '\r';
        size_t eq = pos + name.size();
        while (eq < tag.size() && tag[eq] == ' ')
            ++eq;
        if (boundary && eq < tag.size() && tag[eq] == '=') {
            size_t q = eq + 1;
            while (q < tag.size() && tag[q] == ' ')
                ++q;
            if (q < tag.size() && (tag[q] == '"' || tag[q] == '\'')) {
                const char quote = tag[q];
                const size_t end = tag.find(quote, q + 1);
                if (end != std::string_view::npos)
                    return tag.substr(q + 1, end - q - 1);
            }
        }
        pos += name.size();
    }
    return {};
}

// PNG: width and height from the IHDR chunk, one pixel per world unit.
bool ReadPngHeader(const std::filesystem::path& file, Sprite& sprite) {
    std::ifstream in(file, std::ios::binary);
    // Width sits at byte 16, after the 8-byte signature and the chunk's 4-byte length and 4-byte
    // type, and height at byte 20, so 24 bytes are enough.
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h))
        return false;
    auto be32 = [&](int o) {
        // Most significant byte first: 0, 0, 1, 0 gives 256.
        return (uint32_t(h[o]) << 24) | (uint32_t(h[o + 1]) << 16) | (uint32_t(h[o + 2]) << 8) |
               uint32_t(h[o + 3]);
    };
    sprite.width = static_cast<float>(be32(16));
    sprite.height = static_cast<float>(be32(20));
    return sprite.width > 0 && sprite.height > 0;
}

}  // namespace

bool ReadSvgHeader(const std::filesystem::path& file, Sprite& sprite) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer fails the read, yet its bytes did arrive; gcount tells how
    // many to keep.
    head.resize(static_cast<size_t>(in.gcount()));
    const size_t start = head.find("<svg");
    if (start == std::string::npos)
        return false;
    const size_t end = head.find('>', start);
    if (end == std::string::npos)
        return false;
    const std::string_view tag = std::string_view(head).substr(start, end - start);
    const auto w = ParseNumber(Attribute(tag, "width"));
    const auto h = ParseNumber(Attribute(tag, "height"));
    if (!w || !h || *w <= 0 || *h <= 0)
        return false;
    sprite.width = *w;
    sprite.height = *h;
    const std::string_view pivot = Attribute(tag, "data-pivot");
    // "0.5 1" splits at the space into x 0.5 and y 1. Unless both halves parse, the sprite keeps
    // its default centre pivot.
    if (!pivot.empty()) {
        const size_t sep = pivot.find(' ');
        const auto px = ParseNumber(pivot.substr(0, sep));
        const auto py =
            sep == std::string_view::npos ? std::nullopt : ParseNumber(pivot.substr(sep + 1));
        if (px && py)
            sprite.pivot = {*px, *py};
    }
    sprite.round = Attribute(tag, "data-round") == "true";
    return true;
}

Resources::Resources(std::vector<std::filesystem::path> roots, Log& log)
    : roots_(std::move(roots)), log_(log) {}

std::vector<std::filesystem::path> Resources::DefaultRoots() {
    return {HM_RESOURCE_DIR, HM_GENERATED_DIR};
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view path,
                                                       std::string_view extension) const {
    // Paths come from the game's own data; still, never let one climb out of the roots.
    if (path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos) {
        return std::nullopt;
    }
    // Roots are tried in order and the first hit wins, so an earlier root hides a same-named file
    // in a later one.
    for (const auto& root : roots_) {
        std::filesystem::path candidate = root / std::string(path);
        candidate += std::string(extension);
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    return std::nullopt;
}

const Sprite* Resources::LoadSprite(std::string_view path) {
    if (path.empty() || path == "None")
        return nullptr;
    if (auto it = sprites_.find(path); it != sprites_.end())
        return it->second.get();
    const std::string key(path);

    auto sprite = std::make_unique<Sprite>();
    sprite->path = key;
    bool ok = false;
    // An SVG under any root is preferred. If its header cannot be read, the PNG is not tried and
    // the sprite counts as missing.
    if (auto svg = Locate(path, ".svg")) {
        sprite->file = *svg;
        ok = ReadSvgHeader(*svg, *sprite);
    } else if (auto png = Locate(path, ".png")) {
        sprite->file = *png;
        ok = ReadPngHeader(*png, *sprite);
    }
    if (!ok) {
        log_.Write("no sprite at \"" + key + "\"");
        sprite.reset();  // remembered as missing, so the line is written once
    }
    // Taken before the move empties the owner. The sprite stays at this address even when the map
    // rehashes, so callers and loaded_ can hold the plain pointer.
    const Sprite* result = sprite.get();
    sprites_.emplace(key, std::move(sprite));
    if (result)
        loaded_.push_back(result);
    return result;
}

const AudioClip* Resources::LoadClip(std::string_view path) {
    if (auto it = clips_.find(path); it != clips_.end())
        return it->second.get();
    const std::string key(path);
    std::unique_ptr<AudioClip> clip;
    // Ogg Vorbis where a build ships it (the browser build, for a smaller download), else WAV.
    auto file = Locate(path, ".ogg");
    if (!file)
        file = Locate(path, ".wav");
    if (file) {
        clip = std::make_unique<AudioClip>();
        clip->path = key;
        clip->file = *file;
    } else {
        log_.Write("no sound clip at \"" + key + "\"");
    }
    const AudioClip* result = clip.get();
    clips_.emplace(key, std::move(clip));
    return result;
}

std::optional<std::string> Resources::ReadText(std::string_view path, std::string_view extension) {
    const auto file = Locate(path, extension);
    if (!file) {
        log_.Write("no resource at \"" + std::string(path) + std::string(extension) + "\"");
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file still gives an empty string, as the insertion then fails on text and not on
    // in. A file that was found but could not be opened gives nullopt here, without a log line.
    if (!in && !in.eof())
        return std::nullopt;
    return text.str();
}

}  // namespace engine
