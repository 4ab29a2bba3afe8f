// A player with five seeds furnishes the room for the first time, played on the real program
// through the automation protocol as a tool would: the room's prompt sends the player to the
// shop, the cheapest piece is bought, put on a free floor cell found with "cell" and "objects",
// turned once and confirmed, and two seconds later the tutorial is over. The save written on
// quit must hold the spent seeds, the placed piece and the finished tutorial. Every screen on the
// way is checked for layout faults (layout_check.h).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game_process.h"
#include "layout_rider.h"

namespace e2e {
namespace {

class RoomTutorialE2eTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(data.Path().empty());
        // A player back from the first exchange with five seeds, the room not yet visited.
        std::string error;
        ASSERT_TRUE(WriteSave(
            data.Path(),
            {{"tutorial", int64_t{22}}, {"tutorialR", int64_t{0}}, {"seeds", std::string("5")}},
            error))
            << error;
        GameOptions options;
        options.dataDir = data.Path();
        options.seed = 3;
        options.scene = "MyRoom";
        game = GameProcess::Start(options, error);
        ASSERT_NE(game, nullptr) << error;
        layout = std::make_unique<LayoutRider>(*game);
        layout->Ride(EveryReplyOk());
    }
    void TearDown() override {
        if (layout)
            layout->ExpectNone();
    }

    std::string SceneName() { return game->Step(0)["scene"]; }

    // A floor cell with no piece on it and the hamster well away, and its centre.
    std::optional<std::pair<int, int>> FreeCell(Json& centre) {
        const Json listing = game->Objects();
        std::vector<Json> taken;
        for (const Json& o : listing) {
            if (o["name"] == "Furniture" || o["name"] == "Hamster")
                taken.push_back(o);
        }
        for (int x = -6; x <= -2; ++x) {
            for (int y = -6; y <= -2; ++y) {
                const Json c = game->Do("cell " + std::to_string(x) + " " + std::to_string(y));
                bool free = true;
                for (const Json& o : taken) {
                    const double d = std::hypot(o["x"].get<double>() - c["x"].get<double>(),
                                                o["y"].get<double>() - c["y"].get<double>());
                    free = free && d > (o["name"] == "Hamster" ? 40 : 1);
                }
                if (free) {
                    centre = c;
                    return std::pair{x, y};
                }
            }
        }
        return std::nullopt;
    }

    // The developer log since the last look holds `line` exactly.
    bool LogHas(const std::string& line) { return CountLines(game->TakeLog(), line) > 0; }

    ScratchDir data{"hm-e2e-room"};
    std::unique_ptr<GameProcess> game;
    std::unique_ptr<LayoutRider> layout;  // every screen on the way is checked
};

TEST_F(RoomTutorialE2eTest, FromFiveSeedsToAFurnishedRoom) {
    game->Step(1);
    EXPECT_EQ(SceneName(), "MyRoom");
    EXPECT_EQ(game->State()["tutorialRoom"], 1);
    EXPECT_FALSE(game->FindUi("text", "家具を購入しよう！").is_null());
    EXPECT_TRUE(LogHas("RoomData Saved!")) << "a first start stores the starting pieces";

    // The prompt points at the shop.
    ASSERT_TRUE(game->TapButton("Menu.TapFuniture"));
    game->Step(1);
    ASSERT_EQ(SceneName(), "FurnitureShop");
    EXPECT_EQ(game->State()["tutorialRoom"], 2);
    EXPECT_FALSE(game->FindUi("text", "家具を選ぼう！").is_null());

    // The cheapest piece: its label is its price (the tiles label themselves in the list's
    // second frame).
    game->Step(1);
    ASSERT_TRUE(game->TapUi("text", "5タネ"));
    const Json question = game->FindUi("name", "Question");
    ASSERT_FALSE(question.is_null());
    EXPECT_EQ(question["text"], "木のスツールを\n5タネで\n購入しますか？");
    EXPECT_EQ(question["x"], 0);
    ASSERT_TRUE(game->TapButton("FurnitureShop.TapYesButton"));
    EXPECT_EQ(SceneName(), "MyRoom");
    Json state = game->State();
    EXPECT_EQ(state["seeds"], 0);
    EXPECT_EQ(state["furnitureNum"][1], 1);
    EXPECT_EQ(state["currentFurniture"], 1);
    EXPECT_EQ(state["tutorialRoom"], 4);

    game->Step(1);
    EXPECT_EQ(game->State()["tutorialRoom"], 6);
    EXPECT_FALSE(game->FindUi("text", "家具を置く床をタップしよう！").is_null());

    Json centre;
    const auto cell = FreeCell(centre);
    ASSERT_TRUE(cell.has_value()) << "no free floor cell";
    game->TakeLog();
    game->TapCentre(centre);
    // The line tells the cell's value as the release found it: empty.
    EXPECT_TRUE(
        LogHas("currentPos:" + std::to_string(cell->first) + std::to_string(cell->second) + "0"));
    game->Step(1);
    EXPECT_EQ(game->State()["tutorialRoom"], 8);
    EXPECT_FALSE(game->FindUi("text", "家具を回転させよう！").is_null());

    ASSERT_TRUE(game->TapButton("MyRoom.TapTurnButton"));
    EXPECT_EQ(game->State()["tutorialRoom"], 10);
    EXPECT_FALSE(game->FindUi("text", "家具の設置を決定しよう！").is_null());

    game->Sounds();
    ASSERT_TRUE(game->TapButton("MyRoom.TapDoneSetFurnitureButton"));
    EXPECT_EQ(game->State()["tutorialRoom"], 12);
    EXPECT_FALSE(game->FindUi("text", "家具の設置:達成！").is_null());
    EXPECT_TRUE(LogHas("RoomData Saved!"));
    const Json sounds = game->Sounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["clip"], "Sounds/RmSet");

    game->Step(125);
    state = game->State();
    EXPECT_EQ(state["tutorialRoom"], 13);
    EXPECT_EQ(state["currentFurniture"], 0);
    EXPECT_EQ(state["furnitureNum"][1], 0);
    EXPECT_TRUE(game->FindUi("text", "家具の設置:達成！").is_null()) << "the prompt is gone";

    EXPECT_EQ(game->Quit(), 0);

    std::string error;
    const auto saved = ReadSave(SaveFile(data.Path()), error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(IntEntry(*saved, "tutorialR"), 13);
    EXPECT_EQ(TextEntry(*saved, "seeds"), "0");
    EXPECT_EQ(IntEntry(*saved, "furnitureNum1"), 0);
    const std::string key =
        "furture" + std::to_string(-cell->first) + "," + std::to_string(-cell->second);
    EXPECT_EQ(IntEntry(*saved, key), 11) << "the stool, turned once to face north-west";
    EXPECT_EQ(IntEntry(*saved, "furture2,2"), 40) << "the starting pieces stay";
}

}  // namespace
}  // namespace e2e
