#pragma once
// What the furniture shop and the selection list screens share: the tile template, the header
// (back button and title) over the list, the scrolling list window and the description box
// under it.
//
// Layout in world units: the banner over y 270..320, the header below it, the list window from
// ListTop down to ListBottom, the description box from there to the bottom of the view. The
// strips above and below the window are opaque panels drawn after the list, so tiles scrolled
// out of the window are hidden under them and cannot be tapped there.

#include "platform/handler.h"
#include "platform/scene.h"

namespace engine {
class UIText;
}

namespace game {

class ListScroll;

struct FurnitureListLayout {
    static constexpr float HeaderY = 238;
    static constexpr float ListTop = 205;
    static constexpr float ListBottom = -172;
    static constexpr float DescriptionY = -268;
    static constexpr float DescriptionHeight = 96;
    // The shop's tutorial prompt, in the strip between the list and the description.
    static constexpr float PromptY = -196;
    static constexpr int Columns = 3;
    static constexpr float CellWidth = 112;
    static constexpr float CellHeight = 128;
};

// The tile template: the tile's image (the tap target, bound to FurnitureNode.TapThisNode), the
// thumbnail, the label.
const engine::Template& AddFurnitureTileTemplate(engine::Scene& scene);

// "Content" under `canvas`, at the window's top, with a ListScroll laid out for the tiles. The
// list controller goes on the same object.
engine::SceneObject& AddFurnitureListContent(engine::Scene& scene, engine::SceneObject& canvas);

// The covers above and below the window, the title and the description box ("Description").
// Call after AddFurnitureListContent, so that they draw over the tiles. Returns the header, the
// parent for the screen's own header controls.
engine::SceneObject& AddFurnitureListFrame(engine::Scene& scene, engine::SceneObject& canvas,
                                           const char* title);

// A UI button with a picture: image and button over the same rectangle, under `parent`.
engine::SceneObject& AddPictureButton(engine::Scene& scene, engine::SceneObject& parent,
                                      const char* name, const char* sprite, engine::Vec2 size,
                                      engine::Vec3 at, engine::Handler handler);

}  // namespace game
