/*
 * Packs rasterised pictures into one byte block and reads them back, refusing the whole block on
 * any mismatch. Encode writes a magic, a version and a count, then for each picture its path,
 * fields, checksum, zero padding and pixels. Decode takes the same items in the same order through
 * a bounds-checked Reader, so a change to one side needs the same change to the other. Find then
 * searches the decoded list.
 */
#include "platform/kept_pictures.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace engine {

namespace {

constexpr char kMagic[8] = {'h', 'm', '-', 'p', 'i', 'c', 's', '\0'};
// Pixels start at a multiple of this in the block, so rows can be read in place.
constexpr size_t kPixelAlign = 8;

// A 64-bit checksum, eight bytes a step: changed bytes, swapped words and a shifted block all
// change it (it guards against damage, not against anyone forging a picture).
class Checksum {
  public:
    void Add(std::span<const uint8_t> bytes) {
        size_t i = 0;
        for (; i + 8 <= bytes.size(); i += 8) {
            uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            Mix(word);
        }
        // The last 0 to 7 bytes are padded with zeros, and the length goes into the mix so that
        // padding cannot pass for data: "abc" and "abc" plus a zero byte have equal tails but
        // lengths 3 and 4. This step runs for empty input too.
        uint64_t tail = 0;
        if (i < bytes.size())
            std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
        Mix(tail ^ (static_cast<uint64_t>(bytes.size()) << 56));
    }
    uint64_t Value() const { return state_; }

  private:
    void Mix(uint64_t word) {
        // Multiplying by an odd number, xor and rotation can all be undone, so from the same state
        // two different words always lead to different states. The old state feeds the new one,
        // which makes order count.
        state_ = std::rotl(state_ ^ (word * 0x9E3779B97F4A7C15ull), 29) * 0xBF58476D1CE4E5B9ull;
    }
    uint64_t state_ = 0x2545F4914F6CDD1Dull;
};

class Writer {
  public:
    explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
    template <typename T>
    void Put(const T& value) {
        // Copies the object's memory as it lies, in the machine's own byte order, so T must be
        // trivially copyable and free of padding.
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        out_.insert(out_.end(), bytes, bytes + sizeof(T));
    }
    void PutBytes(std::span<const uint8_t> bytes) {
        out_.insert(out_.end(), bytes.begin(), bytes.end());
    }
    // Rounds the size up, 61 to 64 for instance; resize fills the gap with the zeros that
    // Reader::Align insists on.
    void Align() { out_.resize((out_.size() + kPixelAlign - 1) / kPixelAlign * kPixelAlign); }

  private:
    std::vector<uint8_t>& out_;
};

class Reader {
  public:
    explicit Reader(std::span<const uint8_t> block) : block_(block) {}
    template <typename T>
    bool Get(T& value) {
        // at_ never passes the block's end, so the subtraction cannot wrap, whereas at_ plus a
        // huge size read from the block could.
        if (block_.size() - at_ < sizeof(T))
            return false;
        std::memcpy(&value, block_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool GetBytes(size_t n, std::span<const uint8_t>& bytes) {
        if (block_.size() - at_ < n)
            return false;
        bytes = block_.subspan(at_, n);
        at_ += n;
        return true;
    }
    // Skips the padding before pixels, which must be zero like every byte the encoder wrote.
    bool Align() {
        const size_t to = (at_ + kPixelAlign - 1) / kPixelAlign * kPixelAlign;
        if (to > block_.size())
            return false;
        for (; at_ < to; ++at_) {
            if (block_[at_] != 0)
                return false;
        }
        return true;
    }
    bool AtEnd() const { return at_ == block_.size(); }

  private:
    std::span<const uint8_t> block_;
    size_t at_ = 0;
};

// Everything about a picture but its pixels, in the order it is kept.
struct Fields {
    // Ten 4-byte members leave no padding, so the struct can be written and checksummed as raw
    // bytes. A different layout needs a new kVersion.
    float wantedScale, madeScale;
    int32_t width, height, pitch;
    uint32_t format;
    int32_t core[4];
};

uint64_t ChecksumOf(std::string_view path, const Fields& fields, std::span<const uint8_t> pixels) {
    Checksum sum;
    sum.Add({reinterpret_cast<const uint8_t*>(path.data()), path.size()});
    sum.Add({reinterpret_cast<const uint8_t*>(&fields), sizeof(fields)});
    sum.Add(pixels);
    return sum.Value();
}

Fields FieldsOf(const KeptPicture& p) {
    return {p.wantedScale,
            p.madeScale,
            p.width,
            p.height,
            p.pitch,
            p.format,
            {p.core[0], p.core[1], p.core[2], p.core[3]}};
}

bool Sound(const Fields& f) {
    // NaN fails the first comparison and infinity the second.
    const auto finite = [](float x) { return x >= 0 && x <= std::numeric_limits<float>::max(); };
    // The sides are bounded before 4 * width is worked out, so that product cannot overflow. A
    // width of 100 needs a pitch of at least 400.
    return finite(f.wantedScale) && finite(f.madeScale) && f.width > 0 && f.height > 0 &&
           f.width <= KeptPictures::kMaxSide && f.height <= KeptPictures::kMaxSide &&
           f.pitch >= 4 * f.width && f.pitch <= 4 * KeptPictures::kMaxSide + 64 && f.core[0] >= 0 &&
           f.core[1] >= 0 && f.core[2] >= 0 && f.core[3] >= 0 && f.core[0] + f.core[2] <= f.width &&
           f.core[1] + f.core[3] <= f.height;
}

}  // namespace

std::vector<uint8_t> KeptPictures::Encode(std::span<const KeptPicture> pictures) {
    std::vector<uint8_t> out;
    size_t bytes = sizeof(kMagic) + 8;
    // An upper estimate: the length, checksum and padding take at most 4 + 8 + 7 bytes of the 24
    // allowed, so the block is never reallocated while being filled.
    for (const KeptPicture& p : pictures)
        bytes += p.path.size() + sizeof(Fields) + 16 + kPixelAlign + p.pixels.size();
    out.reserve(bytes);
    Writer w(out);
    w.PutBytes({reinterpret_cast<const uint8_t*>(kMagic), sizeof(kMagic)});
    w.Put(kVersion);
    w.Put(static_cast<uint32_t>(pictures.size()));
    for (const KeptPicture& p : pictures) {
        const Fields fields = FieldsOf(p);
        w.Put(static_cast<uint32_t>(p.path.size()));
        w.PutBytes({reinterpret_cast<const uint8_t*>(p.path.data()), p.path.size()});
        w.Put(fields);
        w.Put(ChecksumOf(p.path, fields, p.pixels));
        w.Align();
        w.PutBytes(p.pixels);
    }
    return out;
}

std::vector<KeptPicture> KeptPictures::Decode(std::span<const uint8_t> block) {
    Reader r(block);
    std::span<const uint8_t> magic;
    uint32_t version = 0, count = 0;
    // The count is checked before it sizes the vector. Each picture takes more than one byte, so a
    // count above the block's size can only be damage.
    if (!r.GetBytes(sizeof(kMagic), magic) || std::memcmp(magic.data(), kMagic, sizeof(kMagic)) ||
        !r.Get(version) || version != kVersion || !r.Get(count) || count > block.size()) {
        return {};
    }
    std::vector<KeptPicture> pictures(count);
    for (KeptPicture& p : pictures) {
        uint32_t pathBytes = 0;
        std::span<const uint8_t> path;
        Fields f{};
        uint64_t sum = 0;
        // Sound must come before the size is computed, because a negative pitch or height would
        // turn into an enormous size_t.
        if (!r.Get(pathBytes) || !r.GetBytes(pathBytes, path) || !r.Get(f) || !Sound(f) ||
            !r.Get(sum) || !r.Align() ||
            !r.GetBytes(static_cast<size_t>(f.pitch) * static_cast<size_t>(f.height), p.pixels)) {
            return {};
        }
        // The path is copied out, while p.pixels stays a view into the block.
        p.path.assign(path.begin(), path.end());
        if (ChecksumOf(p.path, f, p.pixels) != sum)
            return {};
        p.wantedScale = f.wantedScale;
        p.madeScale = f.madeScale;
        p.width = f.width;
        p.height = f.height;
        p.pitch = f.pitch;
        p.format = f.format;
        std::copy(std::begin(f.core), std::end(f.core), p.core);
    }
    // Bytes left over after the last picture also count as damage.
    if (!r.AtEnd())
        return {};
    return pictures;
}

const KeptPicture* KeptPictures::Find(std::span<const KeptPicture> pictures, std::string_view path,
                                      float wantedScale) {
    for (const KeptPicture& p : pictures) {
        // Exact float equality works because the scale is kept bit for bit; 1.5 does not match
        // 1.5000001. With duplicates the first wins, and the pointer lasts only as long as the
        // caller's array.
        if (p.path == path && p.wantedScale == wantedScale)
            return &p;
    }
    return nullptr;
}

}  // namespace engine
