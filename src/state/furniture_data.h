#pragma once
// The furniture catalogue: the fixed list of every piece the player can buy and place. A row's
// index is the piece's item number everywhere in the game; row 0 is the free eraser entry.
// It is authored data ("FurnitureData/FurnitureDataList.json"), read once per run and shared.

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/resources.h"

namespace game {

class FurnitureData {
  public:
    std::string furnitureName;
    int value = 0;                                      // price in seeds
    const engine::Sprite* furnitureSpriteSW = nullptr;  // also the thumbnail and first facing
    const engine::Sprite* furnitureSpriteSE = nullptr;
    const engine::Sprite* furnitureSpriteNE = nullptr;
    const engine::Sprite* furnitureSpriteNW = nullptr;
    int height = 1;  // 2 or more: a tall piece, shown in a 30 x 60 thumbnail frame
    std::string furnitureDes;

    const std::string& GetName() const { return furnitureName; }
    int GetValue() const { return value; }
    const engine::Sprite* GetSpriteNW() const { return furnitureSpriteNW; }
    const engine::Sprite* GetSpriteNE() const { return furnitureSpriteNE; }
    const engine::Sprite* GetSpriteSW() const { return furnitureSpriteSW; }
    const engine::Sprite* GetSpriteSE() const { return furnitureSpriteSE; }
    int GetHeght() const { return height; }
    const std::string& GetTextDes() const { return furnitureDes; }
};

class FurnitureDataBase {
  public:
    static constexpr const char* kPath = "FurnitureData/FurnitureDataList";
    // The first-start room layout uses item numbers 1 to 6.
    static constexpr int kMinimumRows = 7;

    std::vector<FurnitureData> FurnitureLists;

    const std::vector<FurnitureData>& GetFurnitureLists() const { return FurnitureLists; }
    int GetFLNumber() const { return static_cast<int>(FurnitureLists.size()); }

    // Reads a catalogue text. Every row must be complete (name, whole non-negative price, four
    // distinct sprites that exist, height of 1 or more, description); the first fault found is
    // returned as one message naming `fileName` and the row.
    static std::variant<FurnitureDataBase, std::string> Parse(std::string_view json,
                                                              engine::Resources& resources,
                                                              std::string_view fileName);
    // The catalogue at kPath, parsed once per loader and shared. A catalogue that cannot be
    // read gives an empty list and a log line; the game checks it before the first scene
    // (CheckContent) and refuses to start with a broken one.
    static std::shared_ptr<const FurnitureDataBase> Load(engine::Resources& resources);
    // Nothing, or the message that says why the authored catalogue cannot be used.
    static std::optional<std::string> Check(engine::Resources& resources);
};

}  // namespace game
