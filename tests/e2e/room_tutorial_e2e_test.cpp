// A player with five seeds furnishes the room for the first time, played on the real program
// through the automation protocol as a tool would: the room's prompt sends the player to the
// shop, the cheapest piece is bought, put on a free floor cell found with "cell" and "objects",
// turned once and confirmed, and two seconds later the tutorial is over. The save written on
// quit must hold the spent seeds, the placed piece and the finished tutorial.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "child_process.h"
#include "platform/log.h"
#include "platform/sqlite_store.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Stream = ChildProcess::Stream;

class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "hm-e2e-room-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty())
            fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

class RoomTutorialE2eTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(data.Path().empty());
        // A player back from the first exchange with five seeds, the room not yet visited.
        engine::Log log;
        auto store = engine::SqliteStore::Open(data.Path(), log);
        store->SetInt("tutorial", 22);
        store->SetInt("tutorialR", 0);
        store->SetString("seeds", "5");
        ASSERT_TRUE(store->Flush());
        store.reset();

        ChildProcess::Options options;
        options.args = {HM_GAME,      "--headless",         "--automation", "--seed", "3",
                        "--data-dir", data.Path().string(), "--scene",      "MyRoom"};
        options.pipeStdin = true;
        std::string error;
        game = ChildProcess::Start(options, error);
        ASSERT_NE(game, nullptr) << error;
    }

    Json Do(const std::string& command) {
        if (!game->WriteLine(command))
            return Json{{"ok", false}, {"error", "the game's input is closed"}};
        const std::optional<std::string> line = game->ReadLine(Stream::Out);
        if (!line) {
            ADD_FAILURE() << "no reply to " << command;
            return Json{{"ok", false}};
        }
        Json reply = Json::parse(*line, nullptr, false);
        EXPECT_EQ(reply.value("ok", false), true) << command << ": " << *line;
        return reply;
    }
    Json State() { return Do("state")["state"]; }
    std::string SceneName() { return Do("step 0")["scene"]; }

    // The first UI element in view whose `key` is `value`, or null.
    Json Ui(const std::string& key, const std::string& value) {
        const Json reply = Do("ui");  // kept: a range-for over a temporary's member dangles
        for (const Json& e : reply["ui"]) {
            if (e[key].is_string() && e[key] == value)
                return e;
        }
        return nullptr;
    }
    bool TapAt(const Json& element) {
        if (element.is_null())
            return false;
        Do("tap " + element["x"].dump() + " " + element["y"].dump());
        return true;
    }
    bool TapUi(const std::string& handler) { return TapAt(Ui("handler", handler)); }

    // A floor cell with no piece on it and the hamster well away, and its centre.
    std::optional<std::pair<int, int>> FreeCell(Json& centre) {
        const Json listing = Do("objects");
        std::vector<Json> taken;
        for (const Json& o : listing["objects"]) {
            if (o["name"] == "Furniture" || o["name"] == "Hamster")
                taken.push_back(o);
        }
        for (int x = -6; x <= -2; ++x) {
            for (int y = -6; y <= -2; ++y) {
                const Json c = Do("cell " + std::to_string(x) + " " + std::to_string(y));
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

    bool LogHas(const std::string& line) {
        const Json log = Do("log")["log"];
        for (const Json& l : log) {
            if (l == line)
                return true;
        }
        return false;
    }

    ScratchDir data;
    std::unique_ptr<ChildProcess> game;
};

TEST_F(RoomTutorialE2eTest, FromFiveSeedsToAFurnishedRoom) {
    Do("step 1");
    EXPECT_EQ(SceneName(), "MyRoom");
    EXPECT_EQ(State()["tutorialRoom"], 1);
    EXPECT_FALSE(Ui("text", "家具を購入しよう！").is_null());
    EXPECT_TRUE(LogHas("RoomData Saved!")) << "a first start stores the starting pieces";

    // The prompt points at the shop.
    ASSERT_TRUE(TapUi("Menu.TapFuniture"));
    Do("step 1");
    ASSERT_EQ(SceneName(), "FurnitureShop");
    EXPECT_EQ(State()["tutorialRoom"], 2);
    EXPECT_FALSE(Ui("text", "家具を選ぼう！").is_null());

    // The cheapest piece: its label is its price (the tiles label themselves in the list's
    // second frame).
    Do("step 1");
    ASSERT_TRUE(TapAt(Ui("text", "5タネ")));
    const Json question = Ui("name", "Question");
    ASSERT_FALSE(question.is_null());
    EXPECT_EQ(question["text"], "木のスツールを\n5タネで\n購入しますか？");
    EXPECT_EQ(question["x"], 0);
    ASSERT_TRUE(TapUi("FurnitureShop.TapYesButton"));
    EXPECT_EQ(SceneName(), "MyRoom");
    Json state = State();
    EXPECT_EQ(state["seeds"], 0);
    EXPECT_EQ(state["furnitureNum"][1], 1);
    EXPECT_EQ(state["currentFurniture"], 1);
    EXPECT_EQ(state["tutorialRoom"], 4);

    Do("step 1");
    EXPECT_EQ(State()["tutorialRoom"], 6);
    EXPECT_FALSE(Ui("text", "家具を置く床をタップしよう！").is_null());

    Json centre;
    const auto cell = FreeCell(centre);
    ASSERT_TRUE(cell.has_value()) << "no free floor cell";
    Do("log");
    Do("tap " + centre["x"].dump() + " " + centre["y"].dump());
    // The line tells the cell's value as the release found it: empty.
    EXPECT_TRUE(
        LogHas("currentPos:" + std::to_string(cell->first) + std::to_string(cell->second) + "0"));
    Do("step 1");
    EXPECT_EQ(State()["tutorialRoom"], 8);
    EXPECT_FALSE(Ui("text", "家具を回転させよう！").is_null());

    ASSERT_TRUE(TapUi("MyRoom.TapTurnButton"));
    EXPECT_EQ(State()["tutorialRoom"], 10);
    EXPECT_FALSE(Ui("text", "家具の設置を決定しよう！").is_null());

    Do("sounds");
    ASSERT_TRUE(TapUi("MyRoom.TapDoneSetFurnitureButton"));
    EXPECT_EQ(State()["tutorialRoom"], 12);
    EXPECT_FALSE(Ui("text", "家具の設置:達成！").is_null());
    EXPECT_TRUE(LogHas("RoomData Saved!"));
    const Json sounds = Do("sounds")["sounds"];
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["clip"], "Sounds/RmSet");

    Do("step 125");
    state = State();
    EXPECT_EQ(state["tutorialRoom"], 13);
    EXPECT_EQ(state["currentFurniture"], 0);
    EXPECT_EQ(state["furnitureNum"][1], 0);
    EXPECT_TRUE(Ui("text", "家具の設置:達成！").is_null()) << "the prompt is gone";

    Do("quit");
    EXPECT_EQ(game->Wait(), 0);

    engine::Log log;
    auto store = engine::SqliteStore::Open(data.Path(), log);
    EXPECT_EQ(store->GetInt("tutorialR", -1), 13);
    EXPECT_EQ(store->GetString("seeds", "?"), "0");
    EXPECT_EQ(store->GetInt("furnitureNum1", -1), 0);
    const std::string key =
        "furture" + std::to_string(-cell->first) + "," + std::to_string(-cell->second);
    EXPECT_EQ(store->GetInt(key, -1), 11) << "the stool, turned once to face north-west";
    EXPECT_EQ(store->GetInt("furture2,2", -1), 40) << "the starting pieces stay";
}

}  // namespace
}  // namespace e2e
