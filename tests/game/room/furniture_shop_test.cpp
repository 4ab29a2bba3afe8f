// The furniture shop through the real shop scene: the tiles' labels and colours, the yes/no
// panel and its questions, buying at the exact price, one seed short, at the ceiling of 100,
// the free eraser entry, the balance, the back button and the room tutorial's steps there.

#include "room/furniture_shop.h"
#include "game/room/room_test_kit.h"
#include "state/readable_number.h"

namespace game::test {
namespace {

constexpr const char* Tap = "Sounds/Tap";

class FurnitureShopTest : public RoomTest {
  protected:
    void OpenShop(double seeds, int tutorialRoom = 13) {
        Data().seeds = seeds;
        Data().tutorialRoom = tutorialRoom;
        Enter("FurnitureShop");
        Step();  // the tiles set themselves up in the frame after the shop builds them
        Sounds();
    }
    FurnitureShop& Shop() { return *FindBehaviour<FurnitureShop>("Content"); }
    float PanelX() { return Shop().ynPannel->Position().x; }
    std::string Question() {
        return Shop().ynPannel->GetComponentInChildren<engine::UIText>(true)->text;
    }
    std::string Description() { return FindBehaviour<engine::UIText>("Description")->text; }
    std::string Label(int n) { return Tile(n)->fName->text; }
};

TEST_F(FurnitureShopTest, OneTilePerCatalogueRowWithItsPrice) {
    OpenShop(0);
    EXPECT_EQ(Tiles().size(), static_cast<size_t>(Catalogue().GetFLNumber()));
    EXPECT_EQ(Shop().nodeMax, Catalogue().GetFLNumber());
    EXPECT_EQ(Label(0), "無料");
    EXPECT_EQ(Label(1), "5タネ");
    EXPECT_EQ(Label(10), "1.2万タネ");
    EXPECT_EQ(Label(15), ToReadableString(Row(15).GetValue(), kSuffixToTrillion) + "タネ");
    for (FurnitureNode* n : Tiles()) {
        SCOPED_TRACE(n->number);
        EXPECT_TRUE(n->isShop);
        EXPECT_EQ(n->thumbImage[1]->sprite, Row(n->number).GetSpriteSW());
        // Tall pieces get the tall frame, the others keep the template's.
        const engine::Vec2 size = n->thumbImage[1]->size;
        if (Row(n->number).GetHeght() >= 2) {
            EXPECT_EQ(size.x, 30);
            EXPECT_EQ(size.y, 60);
        } else {
            EXPECT_EQ(size.x, size.y);
        }
    }
}

TEST_F(FurnitureShopTest, LabelsAreRedWhenTheBalanceIsShort) {
    OpenShop(25);
    EXPECT_EQ(Tile(0)->fName->color, FurnitureNode::LabelColor);
    EXPECT_EQ(Tile(1)->fName->color, FurnitureNode::LabelColor);
    EXPECT_EQ(Tile(2)->fName->color, FurnitureNode::LabelColor);  // exactly 25
    EXPECT_EQ(Tile(3)->fName->color, FurnitureNode::ShortColor);
    Data().seeds = 24;
    Step();
    EXPECT_EQ(Tile(2)->fName->color, FurnitureNode::ShortColor);
    EXPECT_EQ(FindBehaviour<engine::UIText>("Seeds")->text, "24");
    Data().seeds = 123456;
    Step();
    EXPECT_EQ(FindBehaviour<engine::UIText>("Seeds")->text, "12.3万");
}

TEST_F(FurnitureShopTest, BuyingAtTheExactPrice) {
    OpenShop(5);
    TapTile(1);
    EXPECT_FALSE(Shop().selectable);
    EXPECT_EQ(PanelX(), 0);
    EXPECT_EQ(Question(), "木のスツールを\n5タネで\n購入しますか？");
    EXPECT_EQ(Description(), Row(1).GetTextDes());
    // The panel, the shop tile's choice and the tap on the tile each sound the tap.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{Tap, Tap, Tap}));

    TapHandler("FurnitureShop.TapYesButton");
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sounds/Purchase", Tap}))
        << "a purchase has its own chime beside the tap";
    Step();
    ASSERT_EQ(Scene().Name(), "MyRoom");
    EXPECT_EQ(Data().seeds, 0);
    EXPECT_EQ(Owned(1), 1);
    EXPECT_EQ(Data().currentFurniture, 1);
    // The room opens in placing mode with the bought piece in hand.
    engine::SceneObject* cursor = nullptr;
    Scene().ForEachObject([&](engine::SceneObject& o) {
        auto* r = o.GetComponent<engine::SpriteRenderer>();
        if (o.Name() == "Furniture" && r && r->sortingOrder == MyRoom::CursorOrder)
            cursor = &o;
    });
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetComponent<engine::SpriteRenderer>()->sprite, Row(1).GetSpriteSW());
}

TEST_F(FurnitureShopTest, OneSeedShortOnlyClosesThePanel) {
    OpenShop(4);
    TapTile(1);
    EXPECT_EQ(Question(), "所持タネ数が足りません！");
    Sounds();
    TapHandler("FurnitureShop.TapYesButton");
    Step();
    EXPECT_EQ(Scene().Name(), "FurnitureShop");
    EXPECT_EQ(PanelX(), FurnitureShop::PanelHiddenX);
    EXPECT_TRUE(Shop().selectable);
    EXPECT_EQ(Data().seeds, 4);
    EXPECT_EQ(Owned(1), 0);
    EXPECT_EQ(Data().currentFurniture, 0);
    // Closing plays the tap twice: the no button's own, then the yes button's.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{Tap, Tap}));
}

TEST_F(FurnitureShopTest, NinetyNineCanBeRaisedToOneHundredButNoFurther) {
    Data().furnitureNum[2] = 99;
    OpenShop(1000);
    TapTile(2);
    EXPECT_EQ(Question(), "観葉植物を\n25タネで\n購入しますか？");
    TapHandler("FurnitureShop.TapYesButton");
    Step();
    ASSERT_EQ(Scene().Name(), "MyRoom");
    EXPECT_EQ(Owned(2), 100);
    EXPECT_EQ(Data().seeds, 975);

    Data().currentFurniture = 0;
    OpenShop(1000);
    TapTile(2);
    EXPECT_EQ(Question(), "すでに100個持っています。\n100個以上買えません！");
    TapHandler("FurnitureShop.TapYesButton");
    Step();
    EXPECT_EQ(Scene().Name(), "FurnitureShop");
    EXPECT_EQ(Owned(2), 100);
    EXPECT_EQ(Data().seeds, 1000);
    EXPECT_TRUE(Shop().selectable);
}

TEST_F(FurnitureShopTest, WhileThePanelIsShownTileTapsChangeNothing) {
    OpenShop(1000);
    TapTile(3);
    const std::string question = Question();
    const std::string description = Description();
    Step();
    for (FurnitureNode* n : Tiles()) {
        SCOPED_TRACE(n->number);
        EXPECT_FLOAT_EQ(n->thumbImage[1]->color.a, 0.3f);
        EXPECT_FLOAT_EQ(n->fName->color.a, 0.3f);
    }
    Sounds();
    // A tile the panel does not cover: no description, no shake, no new question; the tap sound.
    FurnitureNode* other = Tile(0);
    TapAt(other->Object().Position().x, other->Object().Position().y);
    EXPECT_EQ(Question(), question);
    EXPECT_EQ(Description(), description);
    EXPECT_EQ(Shop().currentNum, 3);
    EXPECT_FALSE(Scene().Tweens().IsTweening(other->Object()));
    EXPECT_EQ(Sounds(), std::vector<std::string>{Tap});
    EXPECT_EQ(Scene().Name(), "FurnitureShop");

    TapHandler("FurnitureShop.TapNoButton");
    Step();
    EXPECT_TRUE(Shop().selectable);
    EXPECT_FLOAT_EQ(Tile(0)->thumbImage[1]->color.a, 1.0f);
}

TEST_F(FurnitureShopTest, FreeEntryOpensTheRoomInEraserMode) {
    OpenShop(0);
    TapTile(0);  // straight to the room, no question asked
    ASSERT_EQ(Scene().Name(), "MyRoom");
    EXPECT_EQ(Data().currentFurniture, -1);
    EXPECT_EQ(Data().seeds, 0);
    EXPECT_EQ(Owned(0), 0);
}

TEST_F(FurnitureShopTest, TappedTileShakesAndComesToRest) {
    OpenShop(1000);
    FurnitureNode* n = Tile(4);
    const engine::Vec3 rest = n->Object().LocalPosition();
    TapTile(4);
    EXPECT_TRUE(Scene().Tweens().IsTweening(n->Object()));
    Step(10);
    EXPECT_FALSE(Scene().Tweens().IsTweening(n->Object()));
    EXPECT_EQ(n->Object().LocalPosition(), rest);
    EXPECT_EQ(n->Object().LocalScale(), (engine::Vec3{1, 1, 1}));
}

TEST_F(FurnitureShopTest, RoomTutorialSteps) {
    struct Case {
        int before;
        bool buy;
        int after;  // once the shop has shown what it shows
    };
    // A purchase at 2 moves the tutorial to 3, which the shop's own prompt turns into 4 before
    // the room opens; any other value is left alone by a purchase.
    for (const Case c : {Case{2, true, 4}, Case{7, true, 7}, Case{13, true, 13}}) {
        SCOPED_TRACE(c.before);
        OpenShop(100, c.before);
        TapTile(1);
        TapHandler("FurnitureShop.TapYesButton");
        EXPECT_EQ(Data().tutorialRoom, c.after);
        Step();
        EXPECT_EQ(Scene().Name(), "MyRoom");
        Data().currentFurniture = 0;
        Enter("Lobby");
    }
}

TEST_F(FurnitureShopTest, BackButton) {
    for (auto [before, after] : {std::pair{2, 0}, {4, 4}, {13, 13}}) {
        SCOPED_TRACE(before);
        OpenShop(0, before);
        Data().tutorialRoom = before;
        TapHandler("FurnitureShop.TapBackButton");
        EXPECT_EQ(Data().tutorialRoom, after);
        EXPECT_EQ(Sounds(), std::vector<std::string>{Tap});
        Step();
        EXPECT_EQ(Scene().Name(), "MyRoom");
        Enter("Lobby");
    }
}

}  // namespace
}  // namespace game::test
