/*
 * Keeps the player's progress in memory, works out the upgrade price and gem yields from it, and
 * moves it to and from the key-value store. When a scene loads, the outgoing record saves itself
 * and copies its values into the new scene's record. That copy has to land before the new record's
 * Start, which reads the store only if loaded is still false. The pause, quit and scene-change
 * paths save only once loaded is set, so defaults do not overwrite a player's progress.
 */
#include "state/game_data.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/engine.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/number_text.h"
#include "platform/resources.h"
#include "state/save_notice.h"

namespace game {
namespace {

using engine::numtext::FormatGeneral;
using engine::numtext::RoundHalfEven;

// A single-precision power, widened: base, exponent and result are floats.
double PowerF(float base, float exponent) {
    return static_cast<double>(static_cast<float>(std::pow(base, exponent)));
}

// Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
double RoundedPower(float base, float exponent) {
    return RoundHalfEven(PowerF(base, exponent));
}

}  // namespace

void GameData::Start() {
    engine::Engine& engine = GetEngine();
    engine.targetFrameRate = 60;
    engine.SubscribeSceneLoaded(*this, [this](engine::Scene& s) { GameSceneLoaded(s); });
    furnitureDataList = FurnitureDataBase::Load(engine.GetResources());
    // Load sizes the owned counts from these keys, so they must be built before it runs.
    Key_FurnitureNum.clear();
    for (int i = 0; i < furnitureDataList->GetFLNumber(); ++i) {
        Key_FurnitureNum.push_back("furnitureNum" + std::to_string(i));
    }
    if (!loaded) {
        Load();
        TellIfUnsaved(GetScene());
    }
    // Gives the price a value before the first Update. Update repeats this step but not the
    // yields, so a change of upgrade needs its own DeriveYields call.
    DeriveRequiredSeed();
    DeriveYields();
}

void GameData::DeriveRequiredSeed() {
    requiredSeed = RoundHalfEven(accumulationSeed * static_cast<double>(requiredBasicSeed) +
                                 static_cast<double>(upgrade * requiredIncSeed));
    // A spent total near the largest double (a damaged save) would make the price infinite,
    // which no screen can show as an amount; the largest double is as far out of reach.
    if (!std::isfinite(requiredSeed))
        requiredSeed = std::numeric_limits<double>::max();
}

// Topaz, emerald, sapphire and ruby reach exponent 0, a yield of 1, at upgrades 4, 8, 12 and 16;
// one upgrade earlier the power is below a half and rounds to 0. At upgrade 5, amethyst gives 2^5
// = 32 and topaz 1.6^1.6, about 2.12, so 2.
void GameData::DeriveYields() {
    const float u = static_cast<float>(upgrade);
    increaseAmethyst = RoundedPower(2.0f, u);
    increaseTopaz = RoundedPower(1.6f, (u - 4) * 1.6f);
    increaseEmerald = RoundedPower(2.2f, (u - 8) * 1.1f);
    increaseSapphire = RoundedPower(3.0f, u - 12);
    increaseRuby = RoundedPower(8.0f, (u - 16) * 0.6f);
}

int32_t GameData::OwnedCount(int32_t item) const {
    if (item < 0 || static_cast<size_t>(item) >= furnitureNum.size())
        return 0;
    return furnitureNum[static_cast<size_t>(item)];
}

void GameData::AddOwned(int32_t item, int32_t delta) {
    if (item < 0)
        return;
    const size_t i = static_cast<size_t>(item);
    if (i >= furnitureNum.size())
        furnitureNum.resize(i + 1, 0);
    // Saturated: a count at the top of the range that wrapped would be saved negative and
    // read back as none.
    const int64_t sum = int64_t{furnitureNum[i]} + delta;
    furnitureNum[i] = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Sets one entry in the store without a flush. An item beyond the catalogue has no key and is
// skipped.
void GameData::StoreOwnedCount(int32_t item) {
    if (item < 0 || static_cast<size_t>(item) >= Key_FurnitureNum.size())
        return;
    GetEngine().Store().SetInt(Key_FurnitureNum[static_cast<size_t>(item)], OwnedCount(item));
}

void GameData::Update() {
    DeriveRequiredSeed();
    for (double* amount : {&seeds, &amethyst, &topaz, &emerald, &sapphire, &ruby, &diamond}) {
        if (*amount > MaxLimit)
            *amount = MaxLimit;
    }
}

// Saves on pause and on resume alike, since the flag is ignored.
void GameData::OnApplicationPause(bool) {
    if (!loaded)
        return;
    Save();
    TellIfUnsaved(GetScene());
}

void GameData::OnApplicationQuit() {
    if (loaded)
        Save();
}

// toldUnsaved mirrors the last result, so the notice comes once per spell of failure and again if
// saving worked in between. The scene is a parameter because a scene change shows the notice in
// the new scene, not the record's own.
void GameData::TellIfUnsaved(engine::Scene& shownIn) {
    const bool unsaved = !GetEngine().Store().CanSave();
    if (unsaved && !toldUnsaved) {
        SaveNotice::Show(shownIn);
        Logger().Write("the player is told that progress cannot be saved right now");
    }
    toldUnsaved = unsaved;
}

void GameData::Save() {
    engine::KeyValueStore& store = GetEngine().Store();
    store.SetInt(Key_Score, clickCount);
    store.SetInt(Key_Level, level);
    store.SetInt(Key_Upgrade, upgrade);
    store.SetString(Key_Accumu, FormatGeneral(accumulationSeed));
    store.SetInt(Key_Tutorial, tutorial);
    store.SetInt(Key_TutorialRoom, tutorialRoom);
    store.SetString(Key_Seeds, FormatGeneral(seeds));
    store.SetString(Key_Amethyst, FormatGeneral(amethyst));
    store.SetString(Key_Topaz, FormatGeneral(topaz));
    store.SetString(Key_Emerald, FormatGeneral(emerald));
    store.SetString(Key_Sapphire, FormatGeneral(sapphire));
    store.SetString(Key_Ruby, FormatGeneral(ruby));
    store.SetString(Key_Diamond, FormatGeneral(diamond));
    // AddOwned can grow furnitureNum past the catalogue, and an empty catalogue leaves no keys, so
    // the loop stops at the shorter list.
    for (size_t i = 0; i < Key_FurnitureNum.size() && i < furnitureNum.size(); ++i) {
        store.SetInt(Key_FurnitureNum[i], furnitureNum[i]);
    }
    // A failed flush is logged by the store and retried at the next one.
    if (store.Flush())
        Logger().Write("Saved!");
}

// Only Save() writes these entries, so anything but a finite, non-negative number means the
// file was damaged: the entry reads as a new game's value, and the repair is logged once.
double GameData::LoadAmount(engine::KeyValueStore& store, const char* key) {
    // An entry of the other kind reads as the fallback; two different fallbacks tell it apart.
    if (store.HasKey(key) && store.GetString(key, "0") != store.GetString(key, "1")) {
        Logger().Write(std::string("save entry \"") + key + "\" is not text: read as 0");
        return 0;
    }
    // A missing entry reads as "0", so a new game gets 0 here without a log line.
    const std::string text = store.GetString(key, "0");
    const auto value = engine::numtext::ParseDecimal(text);
    if (!value) {
        Logger().Write(std::string("save entry \"") + key + "\" is not a number (\"" + text +
                       "\"): read as 0");
        return 0;
    }
    if (*value < 0) {
        Logger().Write(std::string("save entry \"") + key + "\" is negative (" + text +
                       "): read as 0");
        return 0;
    }
    return *value;
}

int32_t GameData::LoadCounter(engine::KeyValueStore& store, const char* key, int32_t fallback,
                              int32_t lowest, int32_t highest) {
    // A stored whole number reads the same with both fallbacks; anything else gives 0 and then 1.
    if (store.HasKey(key) && store.GetInt(key, 0) != store.GetInt(key, 1)) {
        Logger().Write(std::string("save entry \"") + key + "\" is not a whole number: read as " +
                       std::to_string(fallback));
        return fallback;
    }
    const int32_t value = store.GetInt(key, fallback);
    if (value >= lowest && value <= highest)
        return value;
    // The nearer limit is used: a level of 9 becomes 5 and a level of -2 becomes 1. The fallback
    // is kept for a missing entry or one of the wrong kind.
    const int32_t repaired = value < lowest ? lowest : highest;
    Logger().Write(std::string("save entry \"") + key + "\" is out of range (" +
                   std::to_string(value) + "): read as " + std::to_string(repaired));
    return repaired;
}

void GameData::Load() {
    engine::KeyValueStore& store = GetEngine().Store();
    clickCount = store.GetInt(Key_Score, 0);
    level = LoadCounter(store, Key_Level, 1, 1, 5);
    upgrade = LoadCounter(store, Key_Upgrade, 1, 1, kUpgradeMax);
    accumulationSeed = LoadAmount(store, Key_Accumu);
    tutorial = LoadCounter(store, Key_Tutorial, 0, 0, kTutorialEnd);
    tutorialRoom = LoadCounter(store, Key_TutorialRoom, 0, 0, kTutorialRoomEnd);
    seeds = LoadAmount(store, Key_Seeds);
    amethyst = LoadAmount(store, Key_Amethyst);
    topaz = LoadAmount(store, Key_Topaz);
    emerald = LoadAmount(store, Key_Emerald);
    sapphire = LoadAmount(store, Key_Sapphire);
    ruby = LoadAmount(store, Key_Ruby);
    diamond = LoadAmount(store, Key_Diamond);
    furnitureNum.assign(Key_FurnitureNum.size(), 0);
    for (size_t i = 0; i < Key_FurnitureNum.size(); ++i) {
        furnitureNum[i] = LoadCounter(store, Key_FurnitureNum[i].c_str(), 0, 0, INT32_MAX);
    }
    // Set last, once the fields are filled, because it opens the way for saving.
    loaded = true;
}

void GameData::GameSceneLoaded(engine::Scene& loadedScene) {
    if (loaded) {
        Save();
        TellIfUnsaved(loadedScene);
    }
    // A scene without a record, such as the title, ends the handover here; a later record then
    // starts unloaded and reads the save.
    engine::SceneObject* object = loadedScene.Find("GameData");
    GameData* next = object ? object->GetComponent<GameData>() : nullptr;
    if (!next)
        return;
    // Copied as it is: if this record never loaded, the next one's Start still reads the store.
    next->loaded = loaded;
    next->clickCount = clickCount;  // else the next save writes 0 under "score"
    next->level = level;
    next->upgrade = upgrade;
    next->accumulationSeed = accumulationSeed;
    next->tutorial = tutorial;
    next->tutorialRoom = tutorialRoom;
    // Gems and seeds arrive whole: 10.5 becomes 10 and 11.5 becomes 12. The save above was written
    // before this rounding, and accumulationSeed is passed on unrounded.
    next->amethyst = RoundHalfEven(amethyst);
    next->topaz = RoundHalfEven(topaz);
    next->emerald = RoundHalfEven(emerald);
    next->sapphire = RoundHalfEven(sapphire);
    next->ruby = RoundHalfEven(ruby);
    next->diamond = RoundHalfEven(diamond);
    next->seeds = RoundHalfEven(seeds);
    // Save does not write currentFurniture, hamsterPos or roomPayoff, so this copy is what carries
    // them from scene to scene.
    next->currentFurniture = currentFurniture;
    next->hamsterPos = hamsterPos;
    next->furnitureNum = furnitureNum;
    // Without this the unsaved notice would show again in each new scene.
    next->toldUnsaved = toldUnsaved;
    next->roomPayoff = roomPayoff;
}

// Resets memory only; the store keeps the old entries until the next Save.
void GameData::GameDataDelete() {
    accumulationSeed = 0;
    seeds = amethyst = topaz = emerald = sapphire = ruby = diamond = 0;
    level = 1;
    upgrade = 1;
    tutorial = 0;
    tutorialRoom = 0;
    currentFurniture = 0;
    // Before Start there is no catalogue to size by, so the list keeps its length and is just
    // zeroed.
    furnitureNum.assign(furnitureDataList ? static_cast<size_t>(furnitureDataList->GetFLNumber())
                                          : furnitureNum.size(),
                        0);
    hamsterPos = NewHamsterPos();
    roomPayoff = {};
}

}  // namespace game
