#pragma once
// The navigation furniture every game scene shares: the menu bar along the bottom of the view
// and the banner advert along the top.
//
// The bar fills y from -320 to -250 across the whole width, on a canvas of its own added as the
// last root at the time of the call: UI added to the scene afterwards (tutorial markers on a menu
// button, say) draws over it. The banner is drawn by the device over y from 270 to 320 (the
// service picks the height; the desktop's house banner is 50 high), so scenes keep that strip
// free of controls.

#include "platform/scene.h"

namespace game {

class AdBanner;
class Menu;

// The menu bar. Outside the room: 採掘 (Mine), レベル (Level), 換金 (Exchange), マイルーム
// (MyRoom). In the room (isRoom): 採掘, ショップ (FurnitureShop), 換金, 家具 (FurnitureSelect).
// The scene needs "GameData" and "SoundCtrl". The returned Menu lives as long as the scene;
// scene builders hand it to the behaviours that set isPaused.
Menu& AddMenuBar(engine::Scene& scene, bool isRoom);

// "AdBanner", which requests the banner on its creation step.
AdBanner& AddBanner(engine::Scene& scene);

// Where the bar and its buttons sit, in world units.
struct MenuBarLayout {
    static constexpr float Top = -250;
    static constexpr float Bottom = -320;
    static constexpr float CentreY = (Top + Bottom) / 2;
    static constexpr float ButtonWidth = 86;
    static constexpr float ButtonHeight = 62;
    static constexpr float ButtonSpacing = 90;  // centre to centre
    // Centre x of button n (1 to 4).
    static constexpr float ButtonX(int n) { return (static_cast<float>(n) - 2.5f) * ButtonSpacing; }
};

}  // namespace game
