#pragma once
// The furniture shop ("FurnitureShop"): one tile per catalogue row, the seed balance, and a
// yes/no panel that asks before buying. It sits on the scene object "Content", which is also
// the parent of the tiles. A purchase opens the room with the bought piece in hand; the free
// eraser entry opens it in eraser mode.
//
// Two states, held in `selectable`: the list (true) and the panel (false). The panel is shown
// at x = 0 and parked at x = 500; its y is the scene's.
//
// Lifetime: one per shop scene; everything is rebuilt from the catalogue and the state record
// on every visit.

#include <memory>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "state/readable_number.h"

namespace engine {
class Camera;
class SceneObject;
class UIText;
struct Template;
}  // namespace engine

namespace game {

class FurnitureDataBase;
class GameData;
class SoundControl;

class FurnitureShop : public engine::Behaviour {
  public:
    const engine::Template* node = nullptr;  // the tile template, set by the scene
    int32_t nodeMax = 0;
    int32_t currentNum = 0;
    bool selectable = true;
    static constexpr std::string_view LevelToSuffix = kSuffixToTrillion;
    GameData* gameData = nullptr;
    SoundControl* soundControl = nullptr;
    std::shared_ptr<const FurnitureDataBase> furnitureDataList;
    engine::Camera* cam = nullptr;            // not consulted
    engine::SceneObject* ynPannel = nullptr;  // its first text child holds the question
    engine::UIText* textSeed = nullptr;       // the balance

    static constexpr float PanelShownX = 0;
    static constexpr float PanelHiddenX = 500;
    // The most pieces of one kind the shop sells to a player.
    static constexpr int32_t MaxOwned = 99;

    void Start() override;
    void Update() override;

    void MoveYNPannel(int32_t num);
    void TapYesButton();
    void TapNoButton();
    void TapBackButton();
    std::string ToReadableString(double d) const {
        return game::ToReadableString(d, LevelToSuffix);
    }

  private:
    int32_t OwnedCount(int32_t num) const;
    int32_t Price(int32_t num) const;
    void MovePanelTo(float x);
};

}  // namespace game
