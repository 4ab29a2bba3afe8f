// The furniture catalogue: a broken row stops the game with a message naming it, and a good
// catalogue is read once and shared with the same sprite objects.

#include <gtest/gtest.h>

#include "game/game_test_kit.h"
#include "state/furniture_data.h"

namespace game::test {
namespace {

// The overrides go in just before the closing brace, so a non-empty one must start with its own
// comma. Row("") is a valid row. The text is a raw string, so the \n in furnitureDes stays a
// backslash and an n until the JSON parser decodes it.
std::string Row(const std::string& overrides) {
    std::string row =
        R"({"furnitureName":"いす","value":5,"height":1,"furnitureDes":"a\nb",)"
        R"("furnitureSpriteSW":"Sprites/Test/Item1_SW","furnitureSpriteSE":"Sprites/Test/Item1_SE",)"
        R"("furnitureSpriteNE":"Sprites/Test/Item1_NE","furnitureSpriteNW":"Sprites/Test/Item1_NW")";
    return row + overrides + "}";
}

class FurnitureDataTest : public ::testing::Test {
  protected:
    // Declared before resources, whose initializer takes it: members are built in declaration
    // order.
    engine::Log log;
    engine::Resources resources{{TestData("catalogue3")}, log};

    // Holds either the catalogue or the message of the first thing wrong. The last argument is the
    // name that the message starts with.
    std::variant<FurnitureDataBase, std::string> Parse(const std::string& json) {
        return FurnitureDataBase::Parse(json, resources, "List.json");
    }
};

TEST_F(FurnitureDataTest, BrokenRowsAreNamedInOneMessage) {
    struct Case {
        std::string json;
        std::string message;
    };
    // Rows are counted from 0: a good row followed by 7 is reported as row 1. The limits differ by
    // field, since height starts at 1 while value may be 0.
    const Case cases[] = {
        {"not json", "List.json: not a JSON document"},
        {R"({"rows":[]})", "List.json: no \"FurnitureLists\" list"},
        {"{\"FurnitureLists\":[" + Row("") + ",7]}", "List.json: row 1: is not an object"},
        {"{\"FurnitureLists\":[" + Row(R"(,"value":-1)") + "]}",
         "List.json: row 0: \"value\" must be a whole number of 0 or more"},
        {"{\"FurnitureLists\":[" + Row(R"(,"value":2.5)") + "]}",
         "List.json: row 0: \"value\" must be a whole number of 0 or more"},
        {"{\"FurnitureLists\":[" + Row(R"(,"height":0)") + "]}",
         "List.json: row 0: \"height\" must be a whole number of 1 or more"},
        {"{\"FurnitureLists\":[" + Row(R"(,"furnitureName":"")") + "]}",
         "List.json: row 0: \"furnitureName\" is empty"},
        {"{\"FurnitureLists\":[" + Row(R"(,"furnitureSpriteNW":"Sprites/Test/Item1_SW")") + "]}",
         "List.json: row 0: the four facings must be four sprites"},
        {"{\"FurnitureLists\":[" + Row(R"(,"furnitureSpriteSE":"Sprites/Test/Nope")") + "]}",
         "List.json: row 0: no sprite at \"Sprites/Test/Nope\""},
    };
    for (const Case& c : cases) {
        // Later keys win in the parser, so each override replaces the good value.
        auto result = Parse(c.json);
        // Must be an ASSERT: std::get on the wrong alternative throws.
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.json;
        EXPECT_EQ(std::get<std::string>(result), c.message);
    }
}

TEST_F(FurnitureDataTest, ASingleRowCatalogueReadsButCannotStartTheGame) {
    auto result = Parse("{\"FurnitureLists\":[" + Row("") + "]}");
    ASSERT_TRUE(std::holds_alternative<FurnitureDataBase>(result));
    const auto& db = std::get<FurnitureDataBase>(result);
    EXPECT_EQ(db.GetFLNumber(), 1);
    EXPECT_EQ(db.GetFurnitureLists()[0].GetValue(), 5);
    // The expected text holds a real newline, three characters in all, which proves the JSON
    // escape was decoded.
    EXPECT_EQ(db.GetFurnitureLists()[0].GetTextDes(), "a\nb");
    // The test catalogue has three rows: fine for the screens, too few for the first room.
    const auto problem = FurnitureDataBase::Check(resources);
    ASSERT_TRUE(problem.has_value());
    // Looks for the path alone, so the rest of the message can be reworded freely.
    EXPECT_NE(problem->find("FurnitureData/FurnitureDataList.json"), std::string::npos);
}

TEST_F(FurnitureDataTest, LoadedOnceWithTheSameSpritesEverywhere) {
    const auto a = FurnitureDataBase::Load(resources);
    const auto b = FurnitureDataBase::Load(resources);
    // Compares addresses, not contents: a second Load that parsed the file again would fail here.
    EXPECT_EQ(a.get(), b.get());
    ASSERT_EQ(a->GetFLNumber(), 3);
    EXPECT_EQ(a->GetFurnitureLists()[2].GetHeght(), 2);
    EXPECT_EQ(a->GetFurnitureLists()[1].GetSpriteSW(),
              resources.LoadSprite("Sprites/Test/Item1_SW"));
}

TEST(GameContentTest, TheShippedCatalogueIsComplete) {
    engine::Log log;
    // Reads the default roots instead of the test data, so this checks the real catalogue against
    // the start-up rules.
    engine::Resources resources(engine::Resources::DefaultRoots(), log);
    const auto problem = FurnitureDataBase::Check(resources);
    // The streamed *problem is evaluated only when the expectation fails, which is exactly when
    // the optional holds a value.
    EXPECT_FALSE(problem.has_value()) << *problem;
}

}  // namespace
}  // namespace game::test
