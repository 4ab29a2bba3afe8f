// The room's furniture map and placement, through the real room scene and the real save file:
// the first start, floor cells and map rows, placing, turning, confirming, overwriting,
// cancelling and erasing, the store entries, the log lines, the sounds, the menu pause, the
// buttons' places, and stored data the room cannot draw.

#include <set>

#include "game/room/room_test_kit.h"
#include "platform/physics.h"

namespace game::test {
namespace {

constexpr const char* Tap = "Sounds/Tap";
constexpr const char* TapCancel = "Sounds/TapCancel";
constexpr const char* RmSet = "Sounds/RmSet";
constexpr const char* RmRemove = "Sounds/RmRemove";

struct LayoutCase {
    int x, y, value;
};
const LayoutCase FirstStart[] = {
    {-2, -2, 40}, {-2, -3, 20}, {-2, -4, 13}, {-2, -6, 30}, {-3, -2, 13}, {-3, -4, 50},
    {-4, -4, 60}, {-4, -5, 53}, {-5, -2, 33}, {-6, -2, 43}, {-6, -5, 22},
};

class MyRoomTest : public RoomTest {
  protected:
    // Opens the room on a save whose map is `cells` and whose room tutorial is over, holding
    // `held`.
    void OpenRoom(const std::vector<Cell>& cells, int held = 0, int tutorialRoom = 13) {
        StoreMap(cells);
        Data().tutorialRoom = tutorialRoom;
        Data().currentFurniture = held;
        Enter("MyRoom");
        NewLog();
    }
    // Puts the held piece down on a cell; the room shows its setting buttons from the next
    // frame on.
    void PutDown(int x, int y) {
        TapCell(x, y);
        Step();
    }
    const engine::Sprite* Facing(int item, int digit) {
        const FurnitureData& row = Row(item);
        const engine::Sprite* sprites[] = {row.GetSpriteSW(), row.GetSpriteNW(), row.GetSpriteNE(),
                                           row.GetSpriteSE()};
        return sprites[digit];
    }
};

TEST_F(MyRoomTest, FirstStartStoresAndDrawsTheElevenPieces) {
    Enter("MyRoom");
    MyRoom& room = Room();

    EXPECT_EQ(Pieces().size(), 11u);
    for (const LayoutCase& c : FirstStart) {
        SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.y);
        EXPECT_EQ(StoredCell(-c.x, -c.y), c.value);
        EXPECT_EQ(room.furnitureMap[-c.x][-c.y], c.value);
        engine::SceneObject* piece = PieceAt(c.x, c.y);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(SpriteOf(piece), Facing(c.value / 10, c.value % 10));
        // Drawn by row + column: a piece further forward draws over one behind it.
        EXPECT_EQ(piece->GetComponent<engine::SpriteRenderer>()->sortingOrder, -(c.x + c.y));
        // It stands on the middle of its cell's diamond.
        const engine::Vec2 centre = CellPoint(c.x, c.y);
        EXPECT_FLOAT_EQ(piece->Position().x, centre.x);
        EXPECT_FLOAT_EQ(piece->Position().y, centre.y);
    }
    EXPECT_EQ(room.furnitureNumber, 11);
    EXPECT_EQ(Log().Count("RoomData Saved!"), 1);
    // Nobody bought them.
    for (int32_t n : Data().furnitureNum)
        EXPECT_EQ(n, 0);
    // Every other map cell was written as 0.
    int stored = 0;
    for (int r = 0; r < MyRoom::MapSize; ++r) {
        for (int c = 0; c < MyRoom::MapSize; ++c)
            stored += store->HasKey(MyRoom::MapKey(r, c)) ? 1 : 0;
    }
    EXPECT_EQ(stored, 400);
    EXPECT_TRUE(store->HasKey("furture2,3"));
}

// The first-start layout goes only into a room that was never stored, before the room
// tutorial: written again over a room whose pieces were erased into the owned counts, it would
// make pieces out of nothing.
TEST_F(MyRoomTest, FirstStartLayoutGoesOnlyIntoARoomNeverStored) {
    struct Case {
        bool stored;
        int tutorialRoom;
        size_t pieces;
    };
    const Case cases[] = {{false, 0, 11}, {false, 1, 11}, {false, 2, 0}, {false, 13, 0},
                          {true, 0, 1},   {true, 1, 1},   {true, 13, 1}};
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << (c.stored ? "stored" : "never stored")
                                        << ", tutorialRoom " << c.tutorialRoom);
        store->DeleteAll();
        // The player erased the back bookshelf and put a stool in the middle.
        if (c.stored)
            StoreMap({{3, 3, 10}});
        Data().tutorialRoom = c.tutorialRoom;
        Data().seeds = 0;
        Enter("MyRoom");
        EXPECT_EQ(Pieces().size(), c.pieces);
        EXPECT_EQ(StoredCell(2, 2), c.pieces == 11 ? 40 : c.pieces == 1 ? 0 : -999);
        Enter("Lobby");
    }
}

TEST_F(MyRoomTest, FloorCellsMapToRowsAndColumnsAndOthersAreIgnored) {
    struct Case {
        int x, y;
        bool floor;
    };
    const Case cases[] = {{-2, -2, true},  {-6, -6, true},  {-2, -6, true},  {-6, -2, true},
                          {-4, -3, true},  {-1, -3, false}, {-7, -3, false}, {-3, -1, false},
                          {-3, -7, false}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.y);
        Data().furnitureNum[1] = 1;
        OpenRoom({}, 1);
        TapCell(c.x, c.y);
        MyRoom& room = Room();
        EXPECT_EQ(room.isSetting, c.floor);
        if (c.floor) {
            EXPECT_EQ(room.furnitureMap[-c.x][-c.y], 10);
            EXPECT_EQ(room.currentFurniturePos, (engine::Vec3i{c.x, c.y, 0}));
            EXPECT_EQ(NewLog(), std::vector<std::string>{"currentPos:" + std::to_string(c.x) +
                                                         std::to_string(c.y) + "0"});
            EXPECT_EQ(Sounds(), std::vector<std::string>{Tap});
        } else {
            EXPECT_TRUE(NewLog().empty());
            EXPECT_TRUE(Sounds().empty());
            EXPECT_NE(Cursor(), nullptr);
        }
        // Nothing is saved before done.
        for (int r = 0; r < MyRoom::MapSize; ++r) {
            for (int col = 0; col < MyRoom::MapSize; ++col)
                ASSERT_EQ(StoredCell(r, col), 0);
        }
        Enter("Lobby");
    }
}

TEST_F(MyRoomTest, LogLineNamesTheReleasedCellAndItsValue) {
    OpenRoom({{3, 4, 50}});
    TapCell(-3, -4);
    EXPECT_EQ(NewLog(), std::vector<std::string>{"currentPos:-3-450"});
}

TEST_F(MyRoomTest, FourTurnsBringThePieceBackToSouthWest) {
    Data().furnitureNum[6] = 1;
    OpenRoom({}, 6);
    PutDown(-4, -3);
    NewLog();
    MyRoom& room = Room();
    engine::SceneObject* piece = room.furniture;
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(SpriteOf(piece), Facing(6, 0));
    EXPECT_EQ(room.furnitureMap[4][3], 60);

    const int values[] = {61, 62, 63, 60};
    const int digits[] = {1, 2, 3, 0};  // NW, NE, SE, SW
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "turn " << i + 1);
        Sounds();
        TapHandler("MyRoom.TapTurnButton");
        EXPECT_EQ(room.furnitureMap[4][3], values[i]);
        EXPECT_EQ(SpriteOf(piece), Facing(6, digits[i]));
        EXPECT_EQ(Sounds(), std::vector<std::string>{Tap});
        EXPECT_TRUE(NewLog().empty()) << "the turn button is off the floor";
    }
    EXPECT_TRUE(room.isSetting);
}

TEST_F(MyRoomTest, ConfirmingAPieceSavesTheMapAndSpendsTheOwnedPiece) {
    Data().furnitureNum[3] = 2;
    OpenRoom({}, 3);
    PutDown(-5, -5);
    TapHandler("MyRoom.TapTurnButton");
    Sounds();
    NewLog();
    TapHandler("MyRoom.TapDoneSetFurnitureButton");

    MyRoom& room = Room();
    EXPECT_FALSE(room.isSetting);
    EXPECT_EQ(Data().currentFurniture, 0);
    EXPECT_EQ(Owned(3), 1);
    EXPECT_EQ(StoredCell(5, 5), 31);
    EXPECT_EQ(NewLog(), std::vector<std::string>{"RoomData Saved!"});
    EXPECT_EQ(Sounds(), std::vector<std::string>{RmSet});
    // The room stays open in the viewing state, the piece where it was put.
    Step();
    EXPECT_EQ(Scene().Name(), "MyRoom");
    EXPECT_EQ(&Room(), &room);
    EXPECT_FALSE(Bar().isPaused);
    EXPECT_EQ(SpriteOf(PieceAt(-5, -5)), Facing(3, 1));
}

TEST_F(MyRoomTest, DroppingAPieceOnAStandingOneReplacesItOnDone) {
    Data().furnitureNum[2] = 1;
    OpenRoom({{3, 4, 53}}, 2);
    engine::SceneObject* standing = PieceAt(-3, -4);
    ASSERT_NE(standing, nullptr);

    // The press lands on the standing piece's tap target; the release over its (now taken) cell
    // places nothing more.
    PutDown(-3, -4);
    MyRoom& room = Room();
    EXPECT_TRUE(room.isSetting);
    EXPECT_EQ(room.furniture, standing);
    EXPECT_EQ(room.furnitureOld, 53);
    EXPECT_EQ(room.furnitureMap[3][4], 20);
    EXPECT_EQ(SpriteOf(standing), Facing(2, 0));
    EXPECT_EQ(Cursor(), nullptr);
    EXPECT_EQ(Pieces().size(), 1u);
    EXPECT_EQ(Sounds(), std::vector<std::string>{RmSet});

    TapHandler("MyRoom.TapDoneSetFurnitureButton");
    EXPECT_EQ(Owned(2), 0);
    EXPECT_EQ(Owned(5), 1);
    EXPECT_EQ(StoredCell(3, 4), 20);
}

TEST_F(MyRoomTest, CancelKeepsThePieceInHandAndTheFloorAsSaved) {
    Data().furnitureNum[4] = 1;
    OpenRoom({{6, 6, 10}}, 4);
    PutDown(-2, -2);
    ASSERT_TRUE(Room().isSetting);
    Sounds();
    MyRoom* before = &Room();

    TapHandler("MyRoom.TapCancelSetButton");
    EXPECT_EQ(Sounds(), std::vector<std::string>{Tap});
    Step();
    ASSERT_EQ(Scene().Name(), "MyRoom");
    EXPECT_NE(&Room(), before);
    EXPECT_EQ(Data().currentFurniture, 4);
    EXPECT_EQ(Owned(4), 1);
    EXPECT_EQ(Room().furnitureMap[2][2], 0);
    EXPECT_EQ(StoredCell(2, 2), 0);
    EXPECT_EQ(Pieces().size(), 1u);
    ASSERT_NE(Cursor(), nullptr);
    EXPECT_EQ(SpriteOf(Cursor()), Row(4).GetSpriteSW());
    EXPECT_FALSE(Room().isSetting);
}

TEST_F(MyRoomTest, ErasingReturnsThePieceStoresTheCellAndReloads) {
    OpenRoom({{4, 5, 53}, {2, 2, 40}});
    MyRoom* before = &Room();
    TapHandler("MyRoom.TapEraserButton");
    EXPECT_EQ(Data().currentFurniture, -1);
    ASSERT_NE(Cursor(), nullptr);
    EXPECT_EQ(SpriteOf(Cursor()), Row(0).GetSpriteSW());
    EXPECT_EQ(Sounds(), std::vector<std::string>{Tap});

    // A release on an empty cell while erasing does nothing.
    TapCell(-5, -5);
    EXPECT_EQ(Data().currentFurniture, -1);

    TapCell(-4, -5);
    EXPECT_EQ(Owned(5), 1);
    EXPECT_EQ(StoredCell(4, 5), 0);
    EXPECT_EQ(StoredCell(2, 2), 40);
    EXPECT_EQ(Data().currentFurniture, 0);
    EXPECT_EQ(Sounds(), std::vector<std::string>{RmRemove});
    Step();
    EXPECT_NE(&Room(), before);
    EXPECT_EQ(PieceAt(-4, -5), nullptr);
    EXPECT_EQ(Pieces().size(), 1u);
    EXPECT_EQ(Cursor(), nullptr);
}

TEST_F(MyRoomTest, ErasingPassesTheShopCeilingOfOneHundred) {
    Data().furnitureNum[1] = 100;
    OpenRoom({{2, 4, 13}, {3, 2, 13}});
    for (int x : {-2, -3}) {
        TapHandler("MyRoom.TapEraserButton");
        TapCell(x, x == -2 ? -4 : -2);
        Step();
    }
    EXPECT_EQ(Owned(1), 102);
}

TEST_F(MyRoomTest, EraserButtonPutsBackWhatIsInHand) {
    struct Case {
        int held;
        int tutorialBefore, tutorialAfter;
    };
    // From 7 to 10 the tutorial goes back to 4, which the same frame's tutorial step turns into
    // 5, the prompt to pick the piece again.
    for (const Case c : {Case{5, 13, 13}, Case{-1, 13, 13}, Case{5, 7, 5}, Case{5, 10, 5}}) {
        SCOPED_TRACE(testing::Message() << "held " << c.held << " tutorial " << c.tutorialBefore);
        Data().furnitureNum[5] = 1;
        OpenRoom({}, c.held, 13);
        if (c.held > 0)
            PutDown(-4, -4);  // the eraser also cancels a piece being set
        Data().tutorialRoom = c.tutorialBefore;
        Sounds();
        TapHandler("MyRoom.TapEraserButton");
        EXPECT_EQ(Data().currentFurniture, 0);
        EXPECT_EQ(Data().tutorialRoom, c.tutorialAfter);
        EXPECT_EQ(Sounds(), std::vector<std::string>{RmRemove});
        Step();
        EXPECT_EQ(Cursor(), nullptr);
        EXPECT_TRUE(Pieces().empty());
        EXPECT_EQ(Owned(5), 1);
        Enter("Lobby");
    }
}

TEST_F(MyRoomTest, MenuBarIsPausedWhileAnythingIsInHand) {
    Data().furnitureNum[1] = 1;
    OpenRoom({}, 1);
    Step();
    EXPECT_TRUE(Bar().isPaused);  // placing
    TapHandler("Menu.TapMine");
    EXPECT_EQ(Sounds(), std::vector<std::string>{TapCancel});
    Step();
    EXPECT_EQ(Scene().Name(), "MyRoom");

    PutDown(-3, -3);
    EXPECT_TRUE(Bar().isPaused);  // setting
    TapHandler("MyRoom.TapDoneSetFurnitureButton");
    Step();
    EXPECT_FALSE(Bar().isPaused);  // viewing

    TapHandler("MyRoom.TapEraserButton");
    Step();
    EXPECT_TRUE(Bar().isPaused);  // erasing
}

TEST_F(MyRoomTest, ButtonsShowForTheStateAndTheTutorial) {
    Data().furnitureNum[1] = 1;
    // At the tutorial's start the eraser is hidden and stays hidden for the visit.
    OpenRoom({}, 0, 1);
    MyRoom* room = &Room();
    EXPECT_FALSE(room->eraserButton->ActiveSelf());
    Enter("Lobby");

    OpenRoom({}, 0, 2);
    room = &Room();
    EXPECT_TRUE(room->eraserButton->ActiveSelf());
    for (engine::SceneObject* b : {room->turnButton, room->doneButton, room->cancelButton})
        EXPECT_FALSE(b->ActiveSelf());
    auto eraserSprite = [&] {
        return room->eraserButton->GetComponent<engine::UIImage>()->sprite->path;
    };
    EXPECT_EQ(eraserSprite(), MyRoom::EraserSprite);
    Enter("Lobby");

    OpenRoom({}, 1, 8);
    room = &Room();
    EXPECT_EQ(eraserSprite(), MyRoom::EraserCancelSprite);
    TapCell(-3, -3);
    Step();
    for (engine::SceneObject* b : {room->turnButton, room->doneButton, room->cancelButton})
        EXPECT_TRUE(b->ActiveSelf());
    auto doneAlpha = [&] { return room->doneButton->GetComponent<engine::UIImage>()->color.a; };
    EXPECT_FLOAT_EQ(doneAlpha(), 0.3f);
    Data().tutorialRoom = 9;
    Step();
    EXPECT_FLOAT_EQ(doneAlpha(), 1.0f);
}

TEST_F(MyRoomTest, DoneIsRefusedBeforeTheTutorialAllowsIt) {
    Data().furnitureNum[1] = 1;
    OpenRoom({}, 1);
    PutDown(-3, -3);
    // A step at which the room's tutorial waits for the shop: nothing moves it on here.
    Data().tutorialRoom = 2;
    Sounds();
    TapHandler("MyRoom.TapDoneSetFurnitureButton");
    EXPECT_EQ(Sounds(), std::vector<std::string>{TapCancel});
    EXPECT_TRUE(Room().isSetting);
    EXPECT_EQ(StoredCell(3, 3), 0);
    EXPECT_EQ(Owned(1), 1);
}

// Every room button and menu button lies off the floor, so that no tap on one can also be a
// release on a floor cell; and a tap on each leaves the floor alone.
TEST_F(MyRoomTest, ButtonsLieOffTheFloor) {
    Data().furnitureNum[1] = 1;
    OpenRoom({}, 1);
    PutDown(-4, -4);
    NewLog();
    MyRoom& room = Room();
    std::vector<engine::SceneObject*> buttons{room.turnButton,   room.doneButton, room.cancelButton,
                                              room.eraserButton, Bar().button1,   Bar().button2,
                                              Bar().button3,     Bar().button4};
    for (engine::SceneObject* b : buttons) {
        SCOPED_TRACE(b->Name());
        const engine::Vec2 size = b->GetComponent<engine::UIButton>()->WorldSize();
        const engine::Vec3 c = b->Position();
        for (float fx = -0.5f; fx <= 0.5f; fx += 0.125f) {
            for (float fy = -0.5f; fy <= 0.5f; fy += 0.125f) {
                const engine::Vec3i cell =
                    room.roomGrid.WorldToCell(engine::Vec2{c.x + fx * size.x, c.y + fy * size.y});
                ASSERT_FALSE(MyRoom::IsFloorCell(cell)) << fx << " " << fy;
            }
        }
    }
    TapHandler("MyRoom.TapTurnButton");
    EXPECT_TRUE(NewLog().empty());
}

TEST_F(MyRoomTest, EachTapTargetSitsInsideItsPiecesCell) {
    Enter("MyRoom");
    Step();
    for (const LayoutCase& c : FirstStart) {
        SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.y);
        engine::SceneObject* piece = PieceAt(c.x, c.y);
        ASSERT_NE(piece, nullptr);
        auto* sub = piece->GetComponentInChildren<FurnitureSubCollider>();
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->currentPos, (engine::Vec3i{c.x, c.y, 0}));
        auto* area = sub->Object().GetComponent<engine::PolygonCollider2D>();
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->tapHandler.Name(), "FurnitureSubCollider.TapFurniture");
        // Its whole area lies within the cell: points just inside its corners map to the cell.
        const engine::Vec2 centre = CellPoint(c.x, c.y);
        EXPECT_TRUE(area->OverlapPoint(centre));
        const engine::Vec2 inset[] = {{0, -15}, {31, 0}, {0, 15}, {-31, 0}};
        for (engine::Vec2 d : inset) {
            const engine::Vec2 p{centre.x + d.x, centre.y + d.y};
            EXPECT_TRUE(area->OverlapPoint(p));
            EXPECT_EQ(Room().roomGrid.WorldToCell(p), (engine::Vec3i{c.x, c.y, 0}));
        }
        // And it reaches no neighbour's middle.
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const engine::Vec2 n = CellPoint(c.x + dx, c.y + dy);
            EXPECT_FALSE(area->OverlapPoint(n));
        }
    }
}

TEST_F(MyRoomTest, CursorFollowsThePointerAboveEveryPiece) {
    Data().furnitureNum[1] = 1;
    OpenRoom({{2, 2, 40}}, 1);
    engine::SceneObject* cursor = Cursor();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetComponent<engine::SpriteRenderer>()->sortingOrder, 20);
    EXPECT_EQ(SpriteOf(cursor), Row(1).GetSpriteSW());
    runner->Move(37, 101);
    Step();
    EXPECT_FLOAT_EQ(cursor->Position().x, 37);
    EXPECT_FLOAT_EQ(cursor->Position().y, 101);
    // The cursor cannot be tapped: its tap target dropped its hit area.
    EXPECT_EQ(cursor->GetComponentInChildren<engine::PolygonCollider2D>(), nullptr);
}

// Stored data the room cannot draw: the piece is skipped, one log line says so, the cell is
// empty for the room and the hamster, and nothing crashes.
TEST_F(MyRoomTest, UnknownItemsAreTreatedAsEmpty) {
    const int rows = Catalogue().GetFLNumber();
    OpenRoom({{3, 3, rows * 10 + 1}, {4, 4, -7}, {5, 5, 20}});
    const int unknownLines =
        Log().Count("MyRoom: furture3,3 holds " + std::to_string(rows * 10 + 1) +
                    ", no piece of the catalogue; the cell is left empty") +
        Log().Count(
            "MyRoom: furture4,4 holds -7, no piece of the catalogue; "
            "the cell is left empty");
    EXPECT_EQ(unknownLines, 2);
    EXPECT_EQ(Pieces().size(), 1u);
    EXPECT_EQ(Room().CellValue({-3, -3, 0}), 0);
    EXPECT_EQ(Room().CellValue({-4, -4, 0}), 0);
    EXPECT_EQ(Room().furnitureNumber, 1);

    // A piece can be put there, and done stores the cleaned map.
    Enter("Lobby");
    Data().furnitureNum[1] = 1;
    OpenRoom({{3, 3, rows * 10 + 1}}, 1);
    PutDown(-3, -3);
    TapHandler("MyRoom.TapDoneSetFurnitureButton");
    EXPECT_EQ(StoredCell(3, 3), 10);
}

// Cells a piece cannot stand on: outside the 5 x 5 floor, or a facing digit above 3. Each is
// logged, drawn nowhere (not over the wall or the menu) and kept in the save as it was.
TEST_F(MyRoomTest, CellsOffTheFloorOrWithAnUnknownFacingAreKeptButNotDrawn) {
    const std::vector<Cell> odd = {{0, 0, 21}, {10, 3, 40}, {19, 19, 11}, {1, 4, 13}, {3, 3, 25}};
    Data().furnitureNum[1] = 1;
    std::vector<Cell> cells = odd;
    cells.push_back({4, 4, 20});
    OpenRoom(cells, 1);
    EXPECT_EQ(Pieces().size(), 1u);
    EXPECT_NE(PieceAt(-4, -4), nullptr);
    for (const Cell& c : odd) {
        const bool onFloor = MyRoom::IsFloorCell({-c.row, -c.column, 0});
        EXPECT_EQ(Log().Count("MyRoom: " + MyRoom::MapKey(c.row, c.column) + " holds " +
                              std::to_string(c.value) +
                              (onFloor ? ", a facing no piece has" : ", outside the floor") +
                              "; kept in the save, not drawn"),
                  1)
            << c.row << "," << c.column;
    }

    PutDown(-5, -5);
    TapHandler("MyRoom.TapDoneSetFurnitureButton");
    EXPECT_EQ(StoredCell(5, 5), 10) << "the map was saved";
    for (const Cell& c : odd)
        EXPECT_EQ(StoredCell(c.row, c.column), c.value) << c.row << "," << c.column;
}

// Only the room writes its cells, as integers; a damaged save may hold one as text. A number is
// that piece (and is saved back as an integer); anything else is an empty cell, logged.
TEST_F(MyRoomTest, ACellStoredAsTextIsReadAsTheNumberItHolds) {
    StoreMap({});
    store->SetString(MyRoom::MapKey(3, 3), "40");
    store->SetString(MyRoom::MapKey(4, 4), "a sofa");
    store->Flush();
    Data().tutorialRoom = 13;
    Data().furnitureNum[1] = 1;
    Data().currentFurniture = 1;
    Enter("MyRoom");
    ASSERT_NE(PieceAt(-3, -3), nullptr) << "the piece in the text cell is drawn";
    EXPECT_EQ(SpriteOf(PieceAt(-3, -3)), Facing(4, 0));
    EXPECT_EQ(Room().CellValue({-3, -3, 0}), 40);
    EXPECT_EQ(PieceAt(-4, -4), nullptr);
    EXPECT_EQ(Log().Count("MyRoom: furture4,4 holds \"a sofa\", not a number; the cell is left "
                          "empty"),
              1);

    PutDown(-5, -5);
    TapHandler("MyRoom.TapDoneSetFurnitureButton");
    EXPECT_EQ(store->GetInt(MyRoom::MapKey(3, 3), -1), 40) << "saved back as an integer";
}

TEST_F(MyRoomTest, ItemInHandOutsideTheCatalogueIsDropped) {
    for (int held : {Catalogue().GetFLNumber(), 999, -5}) {
        SCOPED_TRACE(held);
        OpenRoom({}, held);
        EXPECT_EQ(Data().currentFurniture, 0);
        EXPECT_EQ(Cursor(), nullptr);
        EXPECT_EQ(Log().Count("MyRoom: item " + std::to_string(held) +
                              " in hand is not in the catalogue; nothing in hand"),
                  1);
        Enter("Lobby");
    }
}

TEST_F(MyRoomTest, ShortCountListNeverIndexedOutOfRange) {
    Data().furnitureNum.assign(2, 0);
    OpenRoom({{4, 5, 53}, {3, 3, 10}});
    TapHandler("MyRoom.TapEraserButton");
    TapCell(-4, -5);
    Step();
    ASSERT_GE(Data().furnitureNum.size(), 6u);
    EXPECT_EQ(Owned(5), 1);
}

}  // namespace
}  // namespace game::test
