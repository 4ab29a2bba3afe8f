/*
 * Turns the catalogue's JSON text into rows of FurnitureData, or into one message about the first
 * fault. Parse walks the list and ReadRow fills one row at a time. Check and Load read the same
 * file and go through Parse: Check returns the message, and also enforces the minimum row count,
 * while Load logs the message and yields an empty list. A row's place in the list is its item
 * number, so rows are never skipped.
 */
#include "state/furniture_data.h"

#include <climits>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/log.h"

namespace game {
namespace {

using Json = nlohmann::json;

std::string RowError(std::string_view file, size_t row, const std::string& what) {
    return std::string(file) + ": row " + std::to_string(row) + ": " + what;
}

// Returns nothing when the row is complete, otherwise the message for the first bad field; out may
// then be half filled and must be dropped.
std::optional<std::string> ReadRow(const Json& j, size_t row, engine::Resources& resources,
                                   std::string_view file, FurnitureData& out) {
    if (!j.is_object())
        return RowError(file, row, "is not an object");
    auto text = [&](const char* key, std::string& field) -> std::optional<std::string> {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string()) {
            return RowError(file, row, std::string("\"") + key + "\" must be a text");
        }
        field = it->get<std::string>();
        return std::nullopt;
    };
    // The type test comes first because get would throw on a value that is not a number. Reading
    // as long long lets 3000000000 be seen and refused before the cast to int. A number written
    // 12.0 is refused too, as it parses as a float.
    auto whole = [&](const char* key, int minimum, int& field) -> std::optional<std::string> {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer() || it->get<long long>() < minimum ||
            it->get<long long>() > INT_MAX) {
            return RowError(file, row,
                            std::string("\"") + key + "\" must be a whole number of " +
                                std::to_string(minimum) + " or more");
        }
        field = static_cast<int>(it->get<long long>());
        return std::nullopt;
    };
    if (auto e = text("furnitureName", out.furnitureName))
        return e;
    if (out.furnitureName.empty())
        return RowError(file, row, "\"furnitureName\" is empty");
    if (auto e = whole("value", 0, out.value))
        return e;
    if (auto e = whole("height", 1, out.height))
        return e;
    if (auto e = text("furnitureDes", out.furnitureDes))
        return e;

    struct Facing {
        const char* key;
        const engine::Sprite** field;
    };
    const Facing facings[] = {{"furnitureSpriteSW", &out.furnitureSpriteSW},
                              {"furnitureSpriteSE", &out.furnitureSpriteSE},
                              {"furnitureSpriteNE", &out.furnitureSpriteNE},
                              {"furnitureSpriteNW", &out.furnitureSpriteNW}};
    // Holds addresses, so a sprite used for two facings counts once and leaves fewer than four.
    std::set<const engine::Sprite*> distinct;
    for (const Facing& f : facings) {
        std::string path;
        if (auto e = text(f.key, path))
            return e;
        *f.field = resources.LoadSprite(path);
        if (!*f.field)
            return RowError(file, row, "no sprite at \"" + path + "\"");
        distinct.insert(*f.field);
    }
    // Turning a piece finds its facing by the sprite it shows, so all four must differ.
    if (distinct.size() != 4)
        return RowError(file, row, "the four facings must be four sprites");
    return std::nullopt;
}

}  // namespace

std::variant<FurnitureDataBase, std::string> FurnitureDataBase::Parse(std::string_view json,
                                                                      engine::Resources& resources,
                                                                      std::string_view file) {
    // The false argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    const Json doc = Json::parse(json, nullptr, false);
    if (doc.is_discarded())
        return std::string(file) + ": not a JSON document";
    // A document that is not an object is given end(), so it gets the same message as a missing
    // list.
    auto list = doc.is_object() ? doc.find("FurnitureLists") : doc.end();
    if (list == doc.end() || !list->is_array()) {
        return std::string(file) + ": no \"FurnitureLists\" list";
    }
    FurnitureDataBase db;
    for (size_t i = 0; i < list->size(); ++i) {
        FurnitureData row;
        // One bad row rejects the whole catalogue; leaving it out would shift the item numbers of
        // the rows after it.
        if (auto e = ReadRow((*list)[i], i, resources, file, row))
            return *e;
        db.FurnitureLists.push_back(std::move(row));
    }
    return db;
}

std::optional<std::string> FurnitureDataBase::Check(engine::Resources& resources) {
    const std::string file = std::string(kPath) + ".json";
    const auto text = resources.ReadText(kPath, ".json");
    if (!text)
        return file + ": cannot be read";
    auto parsed = Parse(*text, resources, file);
    if (auto* error = std::get_if<std::string>(&parsed))
        return *error;
    const int rows = std::get<FurnitureDataBase>(parsed).GetFLNumber();
    // Six rows would pass Parse but are refused here, because they end at item 5 and the layout
    // needs item 6.
    if (rows < kMinimumRows) {
        return file + ": " + std::to_string(rows) + " rows; the room's first layout needs " +
               std::to_string(kMinimumRows);
    }
    return std::nullopt;
}

std::shared_ptr<const FurnitureDataBase> FurnitureDataBase::Load(engine::Resources& resources) {
    return resources.LoadAsset<FurnitureDataBase>(kPath, [&resources] {
        const std::string file = std::string(kPath) + ".json";
        auto db = std::make_shared<FurnitureDataBase>();
        if (const auto text = resources.ReadText(kPath, ".json")) {
            auto parsed = Parse(*text, resources, file);
            if (auto* ok = std::get_if<FurnitureDataBase>(&parsed)) {
                *db = std::move(*ok);
            } else {
                resources.GetLog().Write(std::get<std::string>(parsed));
            }
        }
        // The list is filled through a mutable pointer and handed out as const, so those who share
        // it cannot change it.
        return std::shared_ptr<const FurnitureDataBase>(std::move(db));
    });
}

}  // namespace game
