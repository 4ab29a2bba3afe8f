#pragma once
// The state record: gem totals, seeds, upgrade level, tutorial counters, owned furniture and
// the values derived from the upgrade level. Every game scene holds one on its "GameData"
// object; other behaviours find it there and read and write its fields directly.
//
// A record lives as long as its scene. The first one created in a run reads the store; at each
// scene load the record of the scene being left saves and copies itself into the new scene's
// record (the carry), before the new scene's creation steps run.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "state/furniture_data.h"

namespace engine {
class KeyValueStore;
class Scene;
}  // namespace engine

namespace game {

class GameData : public engine::Behaviour {
  public:
    // The room hamster's last position; one array serves every record of a run (the carry
    // hands it on by reference).
    using HamsterPos = std::array<float, 2>;

    bool loaded = false;
    int32_t clickCount = 0;
    double amethyst = 0;
    double topaz = 0;
    double emerald = 0;
    double sapphire = 0;
    double ruby = 0;
    double diamond = 0;
    double seeds = 0;
    int32_t currentFurniture = 0;  // 0 nothing in hand, -1 the eraser, n > 0 item n to place
    int32_t level = 1;
    int32_t upgrade = 1;
    int32_t tutorial = 0;
    int32_t tutorialRoom = 0;
    double accumulationSeed = 0;
    double increaseAmethyst = 1;
    double increaseTopaz = 0;
    double increaseEmerald = 0;
    double increaseSapphire = 0;
    double increaseRuby = 0;
    double increaseDiamond = 0;  // never derived: tap mining pays no diamonds
    std::shared_ptr<HamsterPos> hamsterPos = NewHamsterPos();
    std::vector<int32_t> furnitureNum;
    std::shared_ptr<const FurnitureDataBase> furnitureDataList;
    // The player has been told that progress cannot be saved, and saving has not worked since.
    // Not stored; carried.
    bool toldUnsaved = false;
    // What the next room scene marks on opening, once: a sparkle on a piece just bought, a
    // puff on the cell (x, y) a piece was just erased from. Not stored; carried.
    struct RoomPayoff {
        enum class Kind { None, Bought, Erased };
        Kind kind = Kind::None;
        int x = 0;
        int y = 0;
    };
    RoomPayoff roomPayoff;
    static constexpr double MaxLimit = 1e16;
    double requiredSeed = 0;
    static constexpr float requiredBasicSeed = 1.2f;
    static constexpr int32_t requiredIncSeed = 20;

    static constexpr const char* Key_Score = "score";
    static constexpr const char* Key_Seeds = "seeds";
    static constexpr const char* Key_Accumu = "accumuSe";
    static constexpr const char* Key_Level = "level";
    static constexpr const char* Key_Upgrade = "upgrade";
    static constexpr const char* Key_Tutorial = "tutorial";
    static constexpr const char* Key_TutorialRoom = "tutorialR";
    static constexpr const char* Key_Diamond = "diamond";
    static constexpr const char* Key_Ruby = "ruby";
    static constexpr const char* Key_Sapphire = "sapphire";
    static constexpr const char* Key_Emerald = "emerald";
    static constexpr const char* Key_Topaz = "topaz";
    static constexpr const char* Key_Amethyst = "amethyst";
    std::vector<std::string> Key_FurnitureNum;

    // Last step of each counter's table; a stored value outside 0..last is repaired on load.
    static constexpr int32_t kTutorialEnd = 22;
    static constexpr int32_t kTutorialRoomEnd = 13;
    static constexpr int32_t kUpgradeMax = 17;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Writes every entry in key order, commits the store and logs "Saved!" when that worked.
    void Save();
    // Reads every entry in the same order, with the defaults of a new game; sets `loaded`.
    void Load();
    // The carry: this record saves and copies its state into `loaded`'s record.
    void GameSceneLoaded(engine::Scene& loadedScene);
    // Back to a new game (after the store has been emptied); nothing is saved here.
    void GameDataDelete();

    // requiredSeed from accumulationSeed and upgrade, and the per-tap yields from upgrade.
    void DeriveRequiredSeed();
    void DeriveYields();

    /// The owned count of catalogue item `item`. A list shorter than the catalogue (an older
    /// save, a hand-made test record) reads the missing items as none; negative items own none.
    int32_t OwnedCount(int32_t item) const;
    /// Changes item's owned count by `delta`, growing the list when needed (a one-off);
    /// negative items are never changed.
    void AddOwned(int32_t item, int32_t delta);
    /// Puts item's owned count into the store without committing it, so that the caller commits
    /// it in the same flush as whatever changed with it (the room's map). Items outside the
    /// catalogue have no entry and are left alone.
    void StoreOwnedCount(int32_t item);

  private:
    // Shows SaveNotice in `shownIn` when saving has just started to fail.
    void TellIfUnsaved(engine::Scene& shownIn);
    static std::shared_ptr<HamsterPos> NewHamsterPos() {
        return std::make_shared<HamsterPos>(HamsterPos{0, -170});
    }
    double LoadAmount(engine::KeyValueStore& store, const char* key);
    int32_t LoadCounter(engine::KeyValueStore& store, const char* key, int32_t fallback,
                        int32_t lowest, int32_t highest);
};

}  // namespace game
