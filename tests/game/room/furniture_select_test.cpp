// The owned-furniture list through the real selection scene: only pieces the player holds are
// listed, with their counts, packed into the grid; picking one takes it into the room; and a
// catalogue of the free entry alone gives a shop of one tile, an empty list and a room that
// opens without its first-start pieces.

#include <algorithm>
#include <fstream>

#include "game/room/room_test_kit.h"
#include "room/furniture_select.h"

namespace game::test {
namespace {

constexpr const char* Tap = "Sounds/Tap";

class FurnitureSelectTest : public RoomTest {
  protected:
    void OpenList() {
        Data().tutorialRoom = 13;
        Enter("FurnitureSelect");
        Step();  // the tiles of pieces not owned leave at the end of this frame
        Step();
        Sounds();
    }
};

TEST_F(FurnitureSelectTest, ListsOnlyOwnedPiecesWithTheirCounts) {
    Data().furnitureNum[1] = 2;
    Data().furnitureNum[5] = 1;
    Data().furnitureNum[10] = 100;
    OpenList();
    std::vector<int> numbers;
    std::vector<std::string> labels;
    for (FurnitureNode* n : Tiles()) {
        numbers.push_back(n->number);
        labels.push_back(n->fName->text);
        EXPECT_FALSE(n->isShop);
        EXPECT_EQ(n->thumbImage[1]->sprite, Row(n->number).GetSpriteSW());
    }
    EXPECT_EQ(numbers, (std::vector<int>{1, 5, 10}));
    EXPECT_EQ(labels, (std::vector<std::string>{"2", "1", "100"}));
    EXPECT_EQ(List().TileCount(), 3);
    // Packed into the first row, left to right.
    const float y = Tile(1)->Object().Position().y;
    EXPECT_FLOAT_EQ(Tile(5)->Object().Position().y, y);
    EXPECT_FLOAT_EQ(Tile(10)->Object().Position().y, y);
    EXPECT_LT(Tile(1)->Object().Position().x, Tile(5)->Object().Position().x);
    EXPECT_LT(Tile(5)->Object().Position().x, Tile(10)->Object().Position().x);
}

// Each tile names its piece and reads "×" and the owned count, the pair centred on the tile;
// the label itself stays the bare count. Shop tiles name their piece and show no mark.
TEST_F(FurnitureSelectTest, TilesShowTheNameAndTimesTheCount) {
    const std::pair<int, int> owned[] = {{1, 1}, {5, 12}, {15, 100}};
    for (auto [item, count] : owned)
        Data().furnitureNum[static_cast<size_t>(item)] = count;
    OpenList();
    for (auto [item, count] : owned) {
        SCOPED_TRACE(testing::Message() << "item " << item);
        FurnitureNode* n = Tile(item);
        ASSERT_NE(n, nullptr);
        ASSERT_NE(n->nameText, nullptr);
        ASSERT_NE(n->countMark, nullptr);
        EXPECT_EQ(n->nameText->text, Row(item).GetName());
        EXPECT_EQ(n->fName->text, std::to_string(count));
        EXPECT_EQ(n->countMark->text, "×");
        // The mark is an em wide and ends where the count's box begins.
        const float em = n->fName->fontSize;
        const float markRight = n->countMark->Object().Position().x + em / 2;
        const float labelLeft = n->fName->Object().Position().x - n->fName->size.x / 2;
        EXPECT_NEAR(markRight, labelLeft, 0.01);
        const float inkRight = labelLeft + em / 2 * static_cast<float>(n->fName->text.size());
        EXPECT_NEAR((markRight - em + inkRight) / 2, n->Object().Position().x, 0.01);
        // The name fits its box, an em a letter.
        const std::string& name = Row(item).GetName();
        const auto letters = std::count_if(name.begin(), name.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
        EXPECT_LE(static_cast<float>(letters) * n->nameText->fontSize, n->nameText->size.x + 0.01f);
    }

    Enter("FurnitureShop");
    Step();
    for (FurnitureNode* n : Tiles()) {
        SCOPED_TRACE(testing::Message() << "shop tile " << n->number);
        EXPECT_EQ(n->nameText->text, Row(n->number).GetName());
        EXPECT_EQ(n->countMark->text, "");
        EXPECT_FLOAT_EQ(n->nameText->color.a, 1);
    }
    // The names dim with their tiles while the purchase question is up.
    Data().seeds = 100;
    TapTile(1);
    Step();
    for (FurnitureNode* n : Tiles())
        EXPECT_FLOAT_EQ(n->nameText->color.a, FurnitureNode::DimmedColor.a);
}

TEST_F(FurnitureSelectTest, PickingAPieceTakesItIntoTheRoom) {
    Data().furnitureNum[5] = 1;
    OpenList();
    TapTile(5);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{Tap, Tap}));
    ASSERT_EQ(Scene().Name(), "MyRoom");
    EXPECT_EQ(Data().currentFurniture, 5);
    EXPECT_EQ(Owned(5), 1);  // counted until it is set down
}

TEST_F(FurnitureSelectTest, EmptyListAndBackButton) {
    OpenList();
    EXPECT_TRUE(Tiles().empty());
    TapHandler("FurnitureSelect.TapBackButton");
    EXPECT_EQ(Sounds(), std::vector<std::string>{Tap});
    EXPECT_EQ(Scene().Name(), "MyRoom");
    EXPECT_EQ(Data().currentFurniture, 0);
}

TEST_F(FurnitureSelectTest, ShortCountListListsWhatItHolds) {
    Data().furnitureNum.assign(3, 1);
    OpenList();
    std::vector<int> numbers;
    for (FurnitureNode* n : Tiles())
        numbers.push_back(n->number);
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2}));
}

// A catalogue holding only the free eraser entry, written next to the game's own resources.
struct OneRowCatalogue {
    OneRowCatalogue() {
        std::filesystem::create_directories(dir.Path() / "FurnitureData");
        std::ofstream(dir.Path() / "FurnitureData" / "FurnitureDataList.json") << R"({
          "FurnitureLists": [{
            "furnitureName": "けしゴム", "value": 0, "height": 1, "furnitureDes": "けす",
            "furnitureSpriteSW": "Sprites/Furniture/Eraser_SW",
            "furnitureSpriteSE": "Sprites/Furniture/Eraser_SE",
            "furnitureSpriteNE": "Sprites/Furniture/Eraser_NE",
            "furnitureSpriteNW": "Sprites/Furniture/Eraser_NW"}]})";
    }
    TempDir dir;
};

class OneRowCatalogueTest : private OneRowCatalogue, public RoomTest {
  protected:
    OneRowCatalogueTest() : RoomTest({dir.Path()}) {}
};

TEST_F(OneRowCatalogueTest, ShopOfTheFreeEntryEmptyListAndABareRoom) {
    ASSERT_EQ(Catalogue().GetFLNumber(), 1);
    Enter("FurnitureShop");
    Step();
    ASSERT_EQ(Tiles().size(), 1u);
    EXPECT_EQ(Tile(0)->fName->text, "無料");

    Data().tutorialRoom = 13;
    Enter("FurnitureSelect");
    Step(2);
    EXPECT_TRUE(Tiles().empty());

    // The first-start pieces are not in this catalogue: each is left out with a log line.
    Data().tutorialRoom = 0;
    NewLog();
    Enter("MyRoom");
    Step();
    EXPECT_EQ(Room().furnitureNumber, 0);
    int skipped = 0;
    for (const std::string& line : NewLog())
        skipped += line.find("no piece of the catalogue") != std::string::npos ? 1 : 0;
    EXPECT_EQ(skipped, 11);
}

// With no piece to place the list says so and offers the shop; a single piece hides the word.
TEST_F(FurnitureSelectTest, AnEmptyListOffersTheShop) {
    for (const int owned : {1, 0}) {
        SCOPED_TRACE(owned);
        Data().furnitureNum[3] = owned;
        OpenList();
        engine::SceneObject* hint = Scene().FindAny("EmptyHint");
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->ActiveSelf(), owned == 0);
        EXPECT_EQ(FindHandler("FurnitureSelect.TapShopButton").has_value(), owned == 0);
    }
    TapHandler("FurnitureSelect.TapShopButton");
    Step();
    EXPECT_EQ(Scene().Name(), "FurnitureShop");
    EXPECT_EQ(Sounds(), std::vector<std::string>{Tap});
}

}  // namespace
}  // namespace game::test
