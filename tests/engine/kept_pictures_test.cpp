/*
 * Packs pictures into one byte block and checks that they come back out of it. A fixture of two
 * small pictures goes through Encode and Decode, the decoded fields and pixels are compared with
 * the originals, and Find then searches the decoded list. Decoding is all or nothing: a cut,
 * altered or lengthened block, or one holding an impossible picture, gives an empty list. Decoded
 * pixels point into the block, so the block has to outlive them.
 */
#include "platform/kept_pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

// Two small pictures: one with rows padded past their pixels, one fixed-size (made at 0).
struct Fixture {
    // The pictures below view these bytes and don't own them, so both vectors must keep their
    // storage for as long as the pictures are used.
    std::vector<uint8_t> sky, icon;
    std::vector<KeptPicture> pictures;

    Fixture() {
        sky.resize(12 * 3);  // 3 x 3 pixels, 12 bytes a row
        icon.resize(4 * 2 * 2);
        // The largest value is 35 * 7 + 1 = 246, so nothing wraps and the 36 bytes all differ; a
        // shifted or swapped byte would show.
        for (size_t i = 0; i < sky.size(); ++i)
            sky[i] = static_cast<uint8_t>(i * 7 + 1);
        for (size_t i = 0; i < icon.size(); ++i)
            icon[i] = static_cast<uint8_t>(200 - i);
        KeptPicture a;
        a.path = "Sprites/Title/BG_StartUp";
        a.wantedScale = a.madeScale = 3.25f;
        a.width = 3;
        a.height = 3;
        a.pitch = 12;
        a.format = 0x16161804;
        // The core is an offset and a size, here filling the picture, so an offset of 1 would
        // already reach 1 + 3 = 4, past the width of 3.
        a.core[2] = 3;
        a.core[3] = 3;
        a.pixels = sky;
        KeptPicture b;
        b.path = "UI/Icon_Privacy";
        // Only the wanted scale is set to 3.25, and Find must still match this picture at 3.25.
        b.wantedScale = 3.25f;
        b.width = 2;
        b.height = 2;
        b.pitch = 8;
        b.format = 0x16362004;
        b.core[0] = b.core[1] = b.core[2] = b.core[3] = 1;
        b.pixels = icon;
        pictures = {a, b};
    }
};

TEST(KeptPicturesTest, WhatIsKeptReadsBackAsItWasAndIsFoundByPathAndScale) {
    const Fixture f;
    const std::vector<uint8_t> block = KeptPictures::Encode(f.pictures);
    const std::vector<KeptPicture> read = KeptPictures::Decode(block);
    ASSERT_EQ(read.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const KeptPicture& want = f.pictures[i];
        const KeptPicture& got = read[i];
        EXPECT_EQ(got.path, want.path);
        EXPECT_EQ(got.wantedScale, want.wantedScale);
        EXPECT_EQ(got.madeScale, want.madeScale);
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.height, want.height);
        EXPECT_EQ(got.pitch, want.pitch);
        EXPECT_EQ(got.format, want.format);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(got.core[k], want.core[k]);
        EXPECT_EQ(std::vector<uint8_t>(got.pixels.begin(), got.pixels.end()),
                  std::vector<uint8_t>(want.pixels.begin(), want.pixels.end()));
        // Read in place, at an aligned offset.
        EXPECT_EQ((got.pixels.data() - block.data()) % 8, 0);
    }
    EXPECT_EQ(KeptPictures::Find(read, "UI/Icon_Privacy", 3.25f), &read[1]);
    EXPECT_EQ(KeptPictures::Find(read, "UI/Icon_Privacy", 3.0f), nullptr);  // another screen
    EXPECT_EQ(KeptPictures::Find(read, "UI/Button_Pink", 3.25f), nullptr);
    // An empty list and a damaged block read the same to the caller.
    EXPECT_TRUE(KeptPictures::Decode(KeptPictures::Encode({})).empty());
}

TEST(KeptPicturesTest, AnyDamageToTheBlockGivesNothing) {
    const Fixture f;
    const std::vector<uint8_t> block = KeptPictures::Encode(f.pictures);
    for (size_t length = 0; length < block.size(); ++length) {
        const std::vector<uint8_t> cut(block.begin(), block.begin() + length);
        EXPECT_TRUE(KeptPictures::Decode(cut).empty()) << "cut to " << length << " bytes";
    }
    for (size_t at = 0; at < block.size(); ++at) {
        std::vector<uint8_t> changed = block;
        // Flipping one bit guarantees that the byte differs, whatever it held.
        changed[at] ^= 0x10;
        EXPECT_TRUE(KeptPictures::Decode(changed).empty()) << "byte " << at << " changed";
    }
    std::vector<uint8_t> longer = block;
    longer.push_back(0);
    EXPECT_TRUE(KeptPictures::Decode(longer).empty());
}

// Fields that no picture can have are refused even when the checksum agrees with them.
TEST(KeptPicturesTest, PicturesThatCannotBeAreRefused) {
    const struct {
        const char* what;
        void (*spoil)(KeptPicture&);
    } kCases[] = {
        {"no width", [](KeptPicture& p) { p.width = 0; }},
        {"taller than any texture", [](KeptPicture& p) { p.height = KeptPictures::kMaxSide + 1; }},
        {"rows shorter than their pixels", [](KeptPicture& p) { p.pitch = 4 * p.width - 4; }},
        {"a core past the right edge", [](KeptPicture& p) { p.core[0] = 1; }},
        {"a core past the bottom", [](KeptPicture& p) { p.core[3] = p.height + 1; }},
        {"a negative scale", [](KeptPicture& p) { p.wantedScale = -1; }},
        {"a scale that is not a number", [](KeptPicture& p) { p.madeScale = std::nanf(""); }},
    };
    for (const auto& c : kCases) {
        // A fresh fixture keeps one case's bad field out of the next. Only the first picture is
        // spoiled, yet the second is refused with it.
        Fixture f;
        c.spoil(f.pictures[0]);
        EXPECT_TRUE(KeptPictures::Decode(KeptPictures::Encode(f.pictures)).empty()) << c.what;
    }
}

}  // namespace
}  // namespace engine
