/*
 * Builds the bottom menu bar and the banner object. A single Menu component sits on the bar, and
 * the buttons' taps are bound to its methods. Slots 1 and 3 are the same everywhere, while slots 2
 * and 4 depend on whether the bar is for the room. The button whose target is the open scene gets
 * its own look.
 */
#include "scenes/menu_bar.h"

#include "navigation/ad_banner.h"
#include "navigation/menu.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace game {
namespace {

constexpr float LabelSize = 13;
constexpr float IconSize = 36;
// Measured from the button's centre: the icon spans y -10 to 26 and the label's box -28.5 to
// -11.5, inside a button that reaches from -31 to 31.
constexpr float IconY = 8;  // icon above the middle, label below
constexpr float LabelY = -20;

// The method pointer and the handler name are separate fields that nothing here checks against
// each other, so change them together.
struct ButtonEntry {
    const char* objectName;
    const char* icon;
    const char* label;
    void (Menu::*tap)();
    const char* handlerName;
    const char* scene;  // the screen it opens
};

// Slots run from 1 to 4, and the value is not checked. Slot 1 is centred on x -135 and slot 4 on
// 135, which leaves 4 units between buttons 86 wide.
engine::SceneObject& AddButton(engine::Scene& scene, engine::SceneObject& bar, Menu& menu, int slot,
                               const ButtonEntry& entry) {
    engine::Resources& res = scene.GetEngine().GetResources();
    engine::SceneObject& button = scene.CreateObject(entry.objectName, &bar);
    button.SetLocalPosition({MenuBarLayout::ButtonX(slot), 0, 0});
    const engine::Vec2 size{MenuBarLayout::ButtonWidth, MenuBarLayout::ButtonHeight};
    // The button of the screen that is open stands out in a warmer colour with a tab.
    const bool current = scene.Name() == entry.scene;
    button.AddComponent<engine::UIImage>(
        res.LoadSprite(current ? "UI/MenuButton_Current" : "UI/MenuButton"), size);
    button.AddComponent<engine::UIButton>(
        engine::Handler::Bind<Menu>(&menu, entry.tap, entry.handlerName), size);

    engine::SceneObject& icon = scene.CreateObject("Icon", &button);
    // The current button's icon sits 2 units higher, at y 10; its label does not move.
    icon.SetLocalPosition({0, IconY + (current ? 2.0f : 0.0f), 0});
    icon.AddComponent<engine::UIImage>(res.LoadSprite(entry.icon),
                                       engine::Vec2{IconSize, IconSize});

    engine::SceneObject& label = scene.CreateObject("Label", &button);
    label.SetLocalPosition({0, LabelY, 0});
    auto& text = label.AddComponent<engine::UIText>(entry.label, LabelSize, engine::kOutlineBrown);
    text.size = {MenuBarLayout::ButtonWidth, LabelSize + 4};
    return button;
}

}  // namespace

Menu& AddMenuBar(engine::Scene& scene, bool isRoom) {
    engine::Resources& res = scene.GetEngine().GetResources();
    engine::SceneObject& canvas = scene.CreateObject("MenuCanvas");
    canvas.AddComponent<engine::Canvas>();

    engine::SceneObject& bar = scene.CreateObject("MenuBar", &canvas);
    bar.SetLocalPosition({0, MenuBarLayout::CentreY, 0});
    // The backing blocks the pointer, so a tap between two buttons does not fall through to the
    // scene underneath.
    bar.AddComponent<engine::UIPanel>(
        res.LoadSprite("UI/MenuBar"),
        engine::Vec2{360, MenuBarLayout::Top - MenuBarLayout::Bottom});
    // Added before the buttons, because their handlers bind to this object.
    Menu& menu = bar.AddComponent<Menu>();
    menu.isRoom = isRoom;

    const ButtonEntry mine{"MenuMine",     "UI/Icon_Mine", "採掘",
                           &Menu::TapMine, "Menu.TapMine", "Mine"};
    const ButtonEntry level{"MenuLevel",     "UI/Icon_Level", "レベル",
                            &Menu::TapLevel, "Menu.TapLevel", "Level"};
    // The exchange is the entry that uses TapShop. The furniture shop below uses TapFuniture, so
    // the two are easy to mix up.
    const ButtonEntry exchange{"MenuExchange", "UI/Icon_Exchange", "換金",
                               &Menu::TapShop, "Menu.TapShop",     "Exchange"};
    const ButtonEntry myRoom{"MenuMyRoom",     "UI/Icon_MyRoom", "マイルーム",
                             &Menu::TapMyRoom, "Menu.TapMyRoom", "MyRoom"};
    const ButtonEntry shop{"MenuShop",         "UI/Icon_Shop",     "ショップ",
                           &Menu::TapFuniture, "Menu.TapFuniture", "FurnitureShop"};
    const ButtonEntry select{"MenuSelect",
                             "UI/Icon_Select",
                             "家具",
                             &Menu::TapFunitureSelect,
                             "Menu.TapFunitureSelect",
                             "FurnitureSelect"};

    // button3 is the exchange in both bars: the greying and the tutorial marker rely on it.
    menu.button1 = &AddButton(scene, bar, menu, 1, mine);
    // Both bars fill all four slots, so none of the four button pointers is left unset.
    menu.button2 = &AddButton(scene, bar, menu, 2, isRoom ? shop : level);
    menu.button3 = &AddButton(scene, bar, menu, 3, exchange);
    menu.button4 = &AddButton(scene, bar, menu, 4, isRoom ? select : myRoom);
    return menu;
}

// The banner is a root object of its own, outside any canvas. Callers that do not need the
// reference can ignore it, as the furniture screens do.
AdBanner& AddBanner(engine::Scene& scene) {
    return scene.CreateObject("AdBanner").AddComponent<AdBanner>();
}

}  // namespace game
