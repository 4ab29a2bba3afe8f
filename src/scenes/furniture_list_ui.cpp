/*
 * Builds the parts that the furniture screens have in common: a tile template, a scrolling content
 * object, the frame around it and a picture button. Call order carries the design, because later
 * objects under the same canvas draw over earlier ones. The content goes in first, then the frame
 * adds the fades and scroll bar, the opaque covers, and the header and description on top. The
 * frame finds the list by the name "Content" instead of taking it as an argument. The template
 * stands apart from that order, and the screen's builder passes it to its list controller.
 */
#include "scenes/furniture_list_ui.h"

#include "platform/engine.h"
#include "platform/ui.h"
#include "room/furniture_node.h"
#include "room/list_scroll.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

constexpr engine::Color Cream{1.0f, 0.96f, 0.88f, 1};
// Smaller than the 112 by 128 cell, which leaves 12 units between columns and 8 between rows.
// Three columns take 336 of the view's 360 units.
constexpr Vec2 TileSize{100, 120};
// The tile's picture well (the thumbnail over the piece's name) and label strip, from the
// tile's centre. The longest names have eight letters: the name's font fits them in the well.
constexpr Vec3 ThumbAt{0, 21, 0};
// The three bands must not overlap: the thumbnail spans y -7 to 49, the name -21 to -9 and the
// label -49 to -29, inside a tile that reaches from -60 to 60.
constexpr Vec2 ThumbSize{56, 56};
constexpr Vec3 NameAt{0, -15, 0};
constexpr Vec2 NameSize{76, 12};
constexpr float NameFont = 10;
constexpr Vec3 LabelAt{0, -39, 0};
constexpr Vec2 LabelSize{84, 20};
constexpr float LabelFont = 14;

// Each fade is centred half this height inside the window's edge, so the top one covers y 177 to
// 205 and the bottom one -172 to -144.
constexpr float FadeHeight = 28;
constexpr engine::Color BarTrackColor{0.353f, 0.227f, 0.102f, 0.15f};
constexpr engine::Color BarThumbColor{0.353f, 0.227f, 0.102f, 0.55f};

// An opaque strip of the view between two heights.
void AddCover(engine::Scene& scene, SceneObject& canvas, const char* name, float top,
              float bottom) {
    // The height is top minus bottom, so top must be the larger value. The header cover, 320 to
    // 205, becomes a strip 115 high centred on 262.5.
    SceneObject& cover = scene.CreateObject(name, &canvas);
    cover.SetLocalPosition({0, (top + bottom) / 2, 0});
    cover.AddComponent<engine::UIPanel>(nullptr, Vec2{360, top - bottom}, Cream);
}

// The fades at the window's edges and the scroll bar, over the tiles, under the covers.
void AddScrollHint(engine::Scene& scene, SceneObject& canvas) {
    engine::Resources& res = scene.GetEngine().GetResources();
    // Looked up by name, so AddFurnitureListContent must have run on this scene. Without the
    // object or its ListScroll the screen simply gets no fades and no bar.
    SceneObject* content = scene.Find("Content");
    auto* list = content ? content->GetComponent<ListScroll>() : nullptr;
    if (!list)
        return;
    SceneObject& hint = scene.CreateObject("ScrollHint", &canvas);
    // The behaviour takes the list by reference and has its four image pointers filled in below,
    // once each child exists.
    auto& behaviour = hint.AddComponent<ListScrollHint>(*list);
    const auto fade = [&](const char* name, const char* sprite, float y) {
        SceneObject& o = scene.CreateObject(name, &hint);
        o.SetLocalPosition({0, y, 0});
        return &o.AddComponent<engine::UIImage>(res.LoadSprite(sprite), Vec2{360, FadeHeight},
                                                engine::Color::White(0));
    };
    behaviour.topFade =
        fade("ListFadeTop", "UI/ListFadeTop", FurnitureListLayout::ListTop - FadeHeight / 2);
    behaviour.bottomFade = fade("ListFadeBottom", "UI/ListFadeBottom",
                                FurnitureListLayout::ListBottom + FadeHeight / 2);
    // Track and thumb get a fixed width but zero height, and no position is set here. The track is
    // made first so that the thumb draws over it.
    const auto bar = [&](const char* name, engine::Color color) {
        SceneObject& o = scene.CreateObject(name, &hint);
        return &o.AddComponent<engine::UIImage>(nullptr, Vec2{ListScrollHint::BarWidth, 0}, color);
    };
    behaviour.track = bar("ScrollTrack", BarTrackColor);
    behaviour.thumb = bar("ScrollThumb", BarThumbColor);
}

}  // namespace

// The lambda holds the building steps for one tile. It captures the sprite pointer by value, so it
// does not depend on this function's locals, and it takes the scene from the root it is given.
const engine::Template& AddFurnitureTileTemplate(engine::Scene& scene) {
    engine::Resources& res = scene.GetEngine().GetResources();
    const engine::Sprite* tile = res.LoadSprite("UI/Tile");
    return scene.AddTemplate("FurnitureNode", [tile](SceneObject& root) {
        engine::Scene& s = root.GetScene();
        root.AddComponent<engine::UIImage>(tile, TileSize);
        auto& node = root.AddComponent<FurnitureNode>();
        // Bound to the node added just above on the same root, so a tap reaches the node of the
        // tile that was hit. The node must therefore exist before the button.
        root.AddComponent<engine::UIButton>(HM_HANDLER(&node, FurnitureNode, TapThisNode),
                                            TileSize);
        SceneObject& thumb = s.CreateObject("Thumb", &root);
        thumb.SetLocalPosition(ThumbAt);
        thumb.AddComponent<engine::UIImage>(nullptr, ThumbSize);
        SceneObject& label = s.CreateObject("Label", &root);
        label.SetLocalPosition(LabelAt);
        auto& text = label.AddComponent<engine::UIText>("", LabelFont, FurnitureNode::LabelColor);
        text.size = LabelSize;
        text.outline = true;
        // After the label, which must stay the tile's first text.
        SceneObject& mark = s.CreateObject("CountMark", &root);
        mark.SetLocalPosition(LabelAt);
        auto& markText =
            mark.AddComponent<engine::UIText>("", LabelFont, FurnitureNode::LabelColor);
        // Only one font size wide, 14 by 20, and placed at the label's centre. Both texts start
        // empty.
        markText.size = {LabelFont, LabelSize.y};
        markText.outline = true;
        node.countMark = &markText;
        SceneObject& name = s.CreateObject("Name", &root);
        name.SetLocalPosition(NameAt);
        auto& nameText = name.AddComponent<engine::UIText>("", NameFont, engine::kOutlineBrown);
        nameText.size = NameSize;
        node.nameText = &nameText;
    });
}

// The object's origin is the top edge of the window, y 205, not its centre.
SceneObject& AddFurnitureListContent(engine::Scene& scene, SceneObject& canvas) {
    SceneObject& content = scene.CreateObject("Content", &canvas);
    content.SetLocalPosition({0, FurnitureListLayout::ListTop, 0});
    auto& scroll = content.AddComponent<ListScroll>();
    scroll.columns = FurnitureListLayout::Columns;
    scroll.cellWidth = FurnitureListLayout::CellWidth;
    scroll.cellHeight = FurnitureListLayout::CellHeight;
    // 205 minus -172 gives 377, slightly less than three rows of 128, so a third row is never
    // quite whole when the first one is.
    scroll.windowHeight = FurnitureListLayout::ListTop - FurnitureListLayout::ListBottom;
    return content;
}

SceneObject& AddFurnitureListFrame(engine::Scene& scene, SceneObject& canvas, const char* title) {
    engine::Resources& res = scene.GetEngine().GetResources();
    // Must stay ahead of the covers: the hint then draws over the tiles, while the covers still
    // draw over the hint.
    AddScrollHint(scene, canvas);
    AddCover(scene, canvas, "HeaderCover", 320, FurnitureListLayout::ListTop);
    AddCover(scene, canvas, "FooterCover", FurnitureListLayout::ListBottom, -320);

    SceneObject& header = scene.CreateObject("Header", &canvas);
    header.SetLocalPosition({0, FurnitureListLayout::HeaderY, 0});
    SceneObject& titleObject = scene.CreateObject("Title", &header);
    auto& titleText = titleObject.AddComponent<engine::UIText>(title, 22, engine::kOutlineBrown);
    titleText.size = {180, 30};

    // The box spans y -316 to -220 on the footer cover, which starts at -172. The 48 units left
    // above it hold the shop's prompt.
    SceneObject& box = scene.CreateObject("DescriptionBox", &canvas);
    box.SetLocalPosition({0, FurnitureListLayout::DescriptionY, 0});
    // A window over the footer's cover: tiles scrolled under it are hidden by it.
    box.AddComponent<engine::UIPanel>(res.LoadSprite("UI/Panel"),
                                      Vec2{344, FurnitureListLayout::DescriptionHeight});
    SceneObject& description = scene.CreateObject("Description", &box);
    auto& text =
        description.AddComponent<engine::UIText>("家具をタップしてね", 16, engine::kOutlineBrown);
    // Leaves a margin of 17 units at each side and 8 above and below the text.
    text.size = {310, FurnitureListLayout::DescriptionHeight - 16};
    return header;
}

// The position is relative to the parent. The handler is taken by value and moved into the button,
// so a caller can pass a temporary or keep its own copy.
SceneObject& AddPictureButton(engine::Scene& scene, SceneObject& parent, const char* name,
                              const char* sprite, Vec2 size, Vec3 at, engine::Handler handler) {
    SceneObject& button = scene.CreateObject(name, &parent);
    button.SetLocalPosition(at);
    button.AddComponent<engine::UIImage>(scene.GetEngine().GetResources().LoadSprite(sprite), size);
    button.AddComponent<engine::UIButton>(std::move(handler), size);
    return button;
}

}  // namespace game
