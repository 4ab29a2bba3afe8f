// The sprite cache's records: a picture made again only when the scale has moved too far, a
// fixed-size picture good at any scale, a sprite that fails first drawn as nothing from then
// on, a failed remaking keeping the old picture, and every picture destroyed once.

#include "platform/sprite_pictures.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace engine {
namespace {

// Pictures are numbers here, 0 for none.
struct SpritePicturesTest : ::testing::Test {
    std::vector<int> destroyed;
    SpritePictures<int> pictures{[this](int p) { destroyed.push_back(p); }};
    Sprite box{"Box", "data/box.svg"};
    Sprite tile{"Tile", "data/tile.png"};
    Sprite broken{"Broken", "data/broken.svg"};
};

TEST_F(SpritePicturesTest, APictureIsMadeAgainOnlyWhenTheScaleHasMovedTooFar) {
    EXPECT_TRUE(pictures.NeedsMaking(box, 1.0f));
    auto found = pictures.Find(box, 1.0f);
    EXPECT_TRUE(found.make);
    EXPECT_EQ(found.picture, 0);
    pictures.Made(box, 1, 1.0f);
    for (float near : {0.9f, 1.0f, 1.2f}) {
        found = pictures.Find(box, near);
        EXPECT_FALSE(found.make) << near;
        EXPECT_EQ(found.picture, 1);
        EXPECT_FALSE(pictures.NeedsMaking(box, near));
    }
    found = pictures.Find(box, 2.0f);
    EXPECT_TRUE(found.make);
    EXPECT_EQ(found.picture, 1) << "the old picture until the new one is made";
    EXPECT_TRUE(pictures.NeedsMaking(box, 2.0f));
    pictures.Made(box, 2, 2.0f);
    EXPECT_EQ(destroyed, std::vector<int>{1});

    pictures.Made(tile, 3, 0);  // fixed-size
    for (float any : {0.25f, 1.0f, 8.0f}) {
        EXPECT_FALSE(pictures.Find(tile, any).make) << any;
        EXPECT_FALSE(pictures.NeedsMaking(tile, any)) << any;
    }
    EXPECT_EQ(pictures.Count(), 2u);
}

TEST_F(SpritePicturesTest, FailuresAreNotTriedAgain) {
    EXPECT_TRUE(pictures.Find(broken, 1.0f).make);
    EXPECT_EQ(pictures.NotMade(broken, 1.0f), 0);
    for (float scale : {1.0f, 3.0f}) {
        const auto found = pictures.Find(broken, scale);
        EXPECT_FALSE(found.make) << scale;
        EXPECT_EQ(found.picture, 0);
        EXPECT_FALSE(pictures.NeedsMaking(broken, scale)) << scale;
    }

    // A remaking that fails keeps the old picture, good enough for the new scale.
    pictures.Made(box, 1, 1.0f);
    EXPECT_TRUE(pictures.Find(box, 3.0f).make);
    EXPECT_EQ(pictures.NotMade(box, 3.0f), 1);
    const auto found = pictures.Find(box, 3.0f);
    EXPECT_FALSE(found.make);
    EXPECT_EQ(found.picture, 1);

    // A picture handed in later (made ahead elsewhere) clears the failure.
    pictures.Made(broken, 4, 1.0f);
    EXPECT_EQ(pictures.Find(broken, 1.0f).picture, 4);
    EXPECT_TRUE(destroyed.empty());
}

TEST_F(SpritePicturesTest, FilesReadyAreThoseNeedingNothingMadeAndAllPicturesGoAtTheEnd) {
    pictures.Made(box, 1, 1.0f);
    pictures.Made(tile, 2, 0);
    pictures.Find(broken, 1.0f);
    pictures.NotMade(broken, 1.0f);
    const std::unordered_set<std::string> atOne{SpriteLoader::FileKey(box.file),
                                                SpriteLoader::FileKey(tile.file),
                                                SpriteLoader::FileKey(broken.file)};
    EXPECT_EQ(pictures.FilesReady(1.0f), atOne);
    const std::unordered_set<std::string> atFour{SpriteLoader::FileKey(tile.file),
                                                 SpriteLoader::FileKey(broken.file)};
    EXPECT_EQ(pictures.FilesReady(4.0f), atFour);

    {
        std::vector<int> gone;
        {
            SpritePictures<int> own{[&](int p) { gone.push_back(p); }};
            own.Made(box, 5, 1.0f);
            own.Made(tile, 6, 0);
            own.Find(broken, 1.0f);
            own.NotMade(broken, 1.0f);
        }
        EXPECT_EQ(std::unordered_set<int>(gone.begin(), gone.end()),
                  (std::unordered_set<int>{5, 6}));
        EXPECT_EQ(gone.size(), 2u);
    }
}

}  // namespace
}  // namespace engine
