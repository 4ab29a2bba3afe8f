#pragma once
// What the room, shop and hamster tests add to the game test kit: a plain "Lobby" scene to set
// the state record up in before walking into the room (so the room gets it by the carry, as in
// play), and ways to read the room's floor, its pieces, the store's map cells and the tiles of
// the two list screens.

#include <algorithm>
#include <string>
#include <vector>

#include "game/game_test_kit.h"
#include "navigation/menu.h"
#include "platform/sprite_renderer.h"
#include "room/furniture_node.h"
#include "room/furniture_sub_collider.h"
#include "room/hamster.h"
#include "room/list_scroll.h"
#include "room/my_room.h"
#include "scenes/scene_kit.h"
#include "state/furniture_data.h"
#include "tutorial/room_tutorial.h"

namespace game::test {

class RoomTest : public GameTest {
  public:
    // A map cell in the store: row, column and value.
    struct Cell {
        int row;
        int column;
        int value;
    };

  protected:
    explicit RoomTest(std::vector<std::filesystem::path> extraRoots = {})
        : GameTest(std::move(extraRoots)) {
        Engine().RegisterScene("Lobby", [](engine::Scene& s) {
            AddGameData(s);
            AddSoundCtrl(s);
        });
        StartScene("Lobby");
    }

    // Walks from wherever the game is into `scene` (the carry hands the record over) and runs
    // the new scene's first frame.
    void Enter(const std::string& scene) {
        GoTo(scene);
        Sounds();
    }
    // A room whose map is exactly `cells` (row, column, value) in the store, with the room
    // tutorial finished unless told otherwise.
    void StoreMap(const std::vector<Cell>& cells) {
        for (int r = 0; r < MyRoom::MapSize; ++r) {
            for (int c = 0; c < MyRoom::MapSize; ++c)
                store->SetInt(MyRoom::MapKey(r, c), 0);
        }
        for (const Cell& c : cells)
            store->SetInt(MyRoom::MapKey(c.row, c.column), c.value);
        store->Flush();
    }
    int StoredCell(int row, int column) { return store->GetInt(MyRoom::MapKey(row, column), -999); }

    MyRoom& Room() {
        MyRoom* room = FindBehaviour<MyRoom>("RoomController");
        EXPECT_NE(room, nullptr) << "not in the room but in " << Scene().Name();
        return *room;
    }
    Menu& Bar() { return *FindBehaviour<Menu>("MenuBar"); }
    Hamster& TheHamster() { return *FindBehaviour<Hamster>("Hamster"); }

    engine::Vec2 CellPoint(int x, int y) {
        const auto p = RoomCellCentre(Engine(), x, y);
        EXPECT_TRUE(p.has_value());
        return p.value_or(engine::Vec2{});
    }
    void TapCell(int x, int y) {
        const engine::Vec2 p = CellPoint(x, y);
        TapAt(p.x, p.y);
    }

    // Pieces standing on the floor (the cursor image not included), live ones only.
    std::vector<engine::SceneObject*> Pieces() {
        std::vector<engine::SceneObject*> out;
        Scene().ForEachObject([&](engine::SceneObject& o) {
            if (o.Name() != "Furniture" || o.IsPendingRemoval() || !o.ActiveInHierarchy())
                return;
            auto* r = o.GetComponent<engine::SpriteRenderer>();
            if (r && r->sortingOrder != MyRoom::CursorOrder)
                out.push_back(&o);
        });
        return out;
    }
    engine::SceneObject* PieceAt(int x, int y) {
        for (engine::SceneObject* p : Pieces()) {
            const engine::Vec3i c = Room().roomGrid.WorldToCell(p->Position());
            if (c.x == x && c.y == y)
                return p;
        }
        return nullptr;
    }
    const engine::Sprite* SpriteOf(engine::SceneObject* o) {
        auto* r = o ? o->GetComponent<engine::SpriteRenderer>() : nullptr;
        return r ? r->sprite : nullptr;
    }
    engine::SceneObject* Cursor() {
        engine::SceneObject* found = nullptr;
        Scene().ForEachObject([&](engine::SceneObject& o) {
            auto* r = o.GetComponent<engine::SpriteRenderer>();
            if (o.Name() == "Furniture" && !o.IsPendingRemoval() && r &&
                r->sortingOrder == MyRoom::CursorOrder)
                found = &o;
        });
        return found;
    }

    const FurnitureDataBase& Catalogue() {
        return *FurnitureDataBase::Load(runner->GetResources());
    }
    const FurnitureData& Row(int item) {
        return Catalogue().GetFurnitureLists()[static_cast<size_t>(item)];
    }

    // The live tiles of the shop or the selection list, by item number.
    std::vector<FurnitureNode*> Tiles() {
        std::vector<FurnitureNode*> out;
        Scene().ForEachObject([&](engine::SceneObject& o) {
            auto* n = o.GetComponent<FurnitureNode>();
            if (n && !o.IsPendingRemoval())
                out.push_back(n);
        });
        return out;
    }
    FurnitureNode* Tile(int number) {
        for (FurnitureNode* n : Tiles()) {
            if (n->number == number)
                return n;
        }
        return nullptr;
    }
    ListScroll& List() { return *FindBehaviour<ListScroll>("Content"); }
    // Scrolls the list until the tile is wholly in its window, then taps the tile's middle.
    void TapTile(int number) {
        FurnitureNode* n = Tile(number);
        ASSERT_NE(n, nullptr) << "no tile " << number;
        ListScroll& list = List();
        const float top = list.Object().Position().y - list.Scroll();
        for (int i = 0; i < 2; ++i) {
            const float y = n->Object().Position().y;
            const float tileTop = y + 60, tileBottom = y - 60;
            if (tileTop > top)
                list.SetScroll(list.Scroll() - (tileTop - top));
            else if (tileBottom < top - list.windowHeight)
                list.SetScroll(list.Scroll() + (top - list.windowHeight - tileBottom));
        }
        const engine::Vec3 p = n->Object().Position();
        TapAt(p.x, p.y);
    }

    int Owned(int item) { return Data().furnitureNum[static_cast<size_t>(item)]; }
    bool LogHas(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

}  // namespace game::test
