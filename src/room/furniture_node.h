#pragma once
// One tile of the furniture shop or of the selection list: the piece's thumbnail, its name and a
// label (the price in the shop, the owned count in the list, shown after a "×"). Tapping it shows
// the piece's description; in the shop it then asks whether to buy (or, for the free eraser entry,
// goes straight to the room), in the list it takes the piece into the room.
//
// The list that builds the tile sets `number` (and `isShop`) before the tile's creation step.
// The template holds, depth-first: the tile's own image, the thumbnail image, the label text;
// a tap on the tile is bound to TapThisNode.
//
// Lifetime: one per tile, ends with its scene; a selection tile for a piece the player does not
// own removes itself on creation.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/tween.h"
#include "state/readable_number.h"

namespace engine {
class SceneObject;
class UIImage;
class UIText;
struct Template;
}  // namespace engine

namespace game {

class FurnitureDataBase;
class FurnitureShop;
class GameData;
class SoundControl;

class FurnitureNode : public engine::Behaviour {
  public:
    int32_t number = 0;
    bool isShop = false;
    std::vector<engine::UIImage*> thumbImage;  // [0] the tile, [1] the thumbnail
    engine::UIText* fName = nullptr;           // the label
    static constexpr std::string_view LevelToSuffix = kSuffixToTrillion;
    std::shared_ptr<const FurnitureDataBase> furnitureDataList;
    FurnitureShop* furnitureShop = nullptr;  // "Content", shop tiles only
    GameData* gameData = nullptr;
    SoundControl* soundControl = nullptr;
    engine::UIText* textDescription = nullptr;  // "Description"
    // Set by the template, when it has them: the piece's name, and the "×" set before the owned
    // count of a selection tile (the label itself stays the bare count).
    engine::UIText* nameText = nullptr;
    engine::UIText* countMark = nullptr;

    // A tall piece's thumbnail frame, world units.
    static constexpr engine::Vec2 TallThumbSize{30, 60};
    // Label colours: affordable, too dear, and both parts while the shop's panel is open.
    static constexpr engine::Color LabelColor{1, 1, 1, 1};
    static constexpr engine::Color ShortColor{1, 0, 0, 1};
    static constexpr engine::Color DimmedColor{1, 1, 1, 0.3f};

    void Start() override;
    void Update() override;

    void TapThisNode();
    void SelectFurniture(int32_t num);
    // A quick punch of the tile's position and scale; started, not waited for.
    engine::SequenceHandle ShakeSequence();
    std::string ToReadableString(double d) const {
        return game::ToReadableString(d, LevelToSuffix);
    }

  private:
    bool InCatalogue() const;
    int32_t OwnedCount() const;
    void SelectInList(int32_t num);
    void SelectInShop(int32_t num);
    // Sets "×" and the count side by side, the pair centred where the label was.
    void LayOutCount();
};

// The list building the shop and the selection list share: one copy of `node` per catalogue
// row under `list` (keeping the copy's local placement), numbered from 0, marked as a shop tile
// if `isShop`, its label showing the number until the tile sets itself up. Returns the count.
int32_t BuildFurnitureTiles(engine::SceneObject& list, const engine::Template& node,
                            const FurnitureDataBase& catalogue, bool isShop);

}  // namespace game
