#pragma once
/// Rasterised pictures kept as one block of bytes between runs (the browser keeps the first
/// scene's in the page's cache storage, so that a returning visit does not rasterise them).
///
/// Each picture is kept under its game path and the scale it was wanted at, with its size, row
/// pitch, pixel format, opaque core and a checksum over all of it. Reading checks every field
/// and every checksum and gives nothing at all on any fault (a short block, another version, a
/// field out of range, one changed byte): whoever asked rasterises as if none was kept.
///
/// Cost: encoding copies the pixels once; decoding copies none (the pictures point into the
/// block, which must outlive them); both read each pixel byte once for the checksum.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct KeptPicture {
    std::string path;       // the sprite's game path
    float wantedScale = 0;  // the scale it was asked for (its key with the path)
    float madeScale = 0;    // the scale it was rasterised at; 0 for a fixed-size picture
    int width = 0;
    int height = 0;
    int pitch = 0;                    // bytes a row, at least 4 x width
    uint32_t format = 0;              // an SDL pixel format of 4 bytes a pixel
    int core[4] = {0, 0, 0, 0};       // the opaque core: x, y, w, h
    std::span<const uint8_t> pixels;  // pitch x height bytes
};

class KeptPictures {
  public:
    static constexpr uint32_t kVersion = 1;
    // Larger than any texture the game makes; keeps a damaged size from asking for gigabytes.
    static constexpr int kMaxSide = 8192;

    static std::vector<uint8_t> Encode(std::span<const KeptPicture> pictures);
    // Every picture of `block`, or none when anything in it is wrong.
    static std::vector<KeptPicture> Decode(std::span<const uint8_t> block);
    // The picture kept for `path` at exactly `wantedScale`, or null.
    static const KeptPicture* Find(std::span<const KeptPicture> pictures, std::string_view path,
                                   float wantedScale);
};

}  // namespace engine
