/*
 * Builds and runs the tiles that the shop and the selection list share. BuildFurnitureTiles copies
 * the template once per catalogue row and numbers each copy; Start turns that number into a
 * thumbnail, a name and a price or owned count. A tap runs from TapThisNode through
 * SelectFurniture to the shop or list branch, which hands the choice on through the shop's panel
 * or gameData->currentFurniture. Start has to run first, since it finds the objects the other
 * methods use.
 */
#include "room/furniture_node.h"

#include <algorithm>
#include <cassert>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "room/furniture_shop.h"
#include "state/furniture_data.h"
#include "state/game_data.h"
#include "state/sound_control.h"

namespace game {

int32_t BuildFurnitureTiles(engine::SceneObject& list, const engine::Template& node,
                            const FurnitureDataBase& catalogue, bool isShop) {
    engine::Scene& scene = list.GetScene();
    const int32_t rows = catalogue.GetFLNumber();
    for (int32_t i = 0; i < rows; ++i) {
        engine::SceneObject& tile = scene.Instantiate(node, {0, 0, 0});
        tile.SetParent(&list, false);
        auto* n = tile.GetComponent<FurnitureNode>();
        assert(n && "BuildFurnitureTiles: the tile template needs a FurnitureNode");
        n->number = i;
        if (isShop)
            n->isShop = true;
        if (auto* text = tile.GetComponentInChildren<engine::UIText>(true))
            text->SetText(std::to_string(i));
    }
    return rows;
}

// Also false until Start has loaded the catalogue, so Update and TapThisNode test it before they
// index a row.
bool FurnitureNode::InCatalogue() const {
    return furnitureDataList && number >= 0 && number < furnitureDataList->GetFLNumber();
}

int32_t FurnitureNode::OwnedCount() const {
    return gameData->OwnedCount(number);
}

void FurnitureNode::Start() {
    gameData = FindComponent<GameData>("GameData");
    soundControl = FindComponent<SoundControl>("SoundCtrl");
    assert(gameData && soundControl && "FurnitureNode: the scene needs GameData and SoundCtrl");
    furnitureDataList = FurnitureDataBase::Load(GetEngine().GetResources());
    textDescription = FindComponent<engine::UIText>("Description");

    // A number outside the catalogue leaves thumbImage empty and fName null, which is why Update
    // makes the same test before using them.
    if (!InCatalogue())
        return;
    const FurnitureData& row = furnitureDataList->GetFurnitureLists()[static_cast<size_t>(number)];

    thumbImage = Object().GetComponentsInChildren<engine::UIImage>(true);
    fName = Object().GetComponentInChildren<engine::UIText>(true);
    assert(thumbImage.size() >= 2 && fName &&
           "FurnitureNode: the tile template needs its image, a thumbnail image and a label");
    engine::UIImage& thumb = *thumbImage[1];
    thumb.color = engine::Color::White();
    thumb.sprite = row.GetSpriteSW();
    if (row.GetHeght() >= 2)
        thumb.size = TallThumbSize;

    if (nameText) {
        nameText->SetText(row.GetName());
        // A long name is set smaller, to stay inside its box (a letter is an em wide).
        const float letters = static_cast<float>(
            std::count_if(row.GetName().begin(), row.GetName().end(),
                          [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
        // Continuation bytes of UTF-8 were left out of the count, so タネ, six bytes long, counts as
        // two letters. Ten letters at size 24 need 240; in a box 180 wide the size becomes 180 /
        // 10 = 18. An empty name needs 0 and so does not reach the division.
        if (letters * nameText->fontSize > nameText->size.x)
            nameText->fontSize = nameText->size.x / letters;
    }
    if (!isShop) {
        const int32_t owned = OwnedCount();
        // The text goes in first, because LayOutCount measures it.
        fName->SetText(std::to_string(owned));
        LayOutCount();
        if (owned <= 0)
            Destroy(Object());
        return;
    }
    furnitureShop = FindComponent<FurnitureShop>("Content");
    assert(furnitureShop && "FurnitureNode: a shop tile needs the shop on \"Content\"");
    fName->SetText(number == 0 ? std::string("無料") : ToReadableString(row.GetValue()) + "タネ");
}

void FurnitureNode::LayOutCount() {
    if (!countMark)
        return;
    countMark->SetText("×");
    // The font sets a digit in half an em and the mark in a whole one.
    const float em = fName->fontSize;
    // The digits are ASCII, so bytes and characters agree. With an em of 20 and the count "12" the
    // pair is 20 + 10 * 2 = 40 wide and starts at -20: the mark is centred at -10, and the label's
    // box begins at 0, its text now aligned left.
    const float width = em + em / 2 * static_cast<float>(fName->text.size());
    const float left = -width / 2;
    engine::SceneObject& mark = countMark->Object();
    engine::SceneObject& label = fName->Object();
    const engine::Vec3 at = label.LocalPosition();
    mark.SetLocalPosition({left + em / 2, at.y, at.z});
    fName->align = engine::TextAlign::Left;
    label.SetLocalPosition({left + em + fName->size.x / 2, at.y, at.z});
}

void FurnitureNode::Update() {
    // Start sets furnitureShop after the thumbnail and the label, so once it is there both can be
    // used. Colours are redone each frame because the seeds and the panel state can change; seeds
    // equal to the price count as enough.
    if (!isShop || !furnitureShop || !InCatalogue())
        return;
    engine::UIImage& thumb = *thumbImage[1];
    if (furnitureShop->selectable) {
        const int price =
            furnitureDataList->GetFurnitureLists()[static_cast<size_t>(number)].GetValue();
        thumb.color = engine::Color::White();
        fName->color = gameData->seeds >= price ? LabelColor : ShortColor;
    } else {
        thumb.color = DimmedColor;
        fName->color = DimmedColor;
    }
    // The name dims with the rest of the tile.
    if (nameText)
        nameText->color.a = furnitureShop->selectable ? 1 : DimmedColor.a;
}

void FurnitureNode::TapThisNode() {
    if (InCatalogue()) {
        // While the panel is open the description stays with the piece being asked about; the tap
        // still sounds.
        const bool panelOpen = isShop && furnitureShop && !furnitureShop->selectable;
        if (!panelOpen && textDescription) {
            textDescription->SetText(
                furnitureDataList->GetFurnitureLists()[static_cast<size_t>(number)].GetTextDes());
        }
        SelectFurniture(number);
    }
    soundControl->SETap();
}

void FurnitureNode::SelectFurniture(int32_t num) {
    if (isShop)
        SelectInShop(num);
    else
        SelectInList(num);
}

void FurnitureNode::SelectInList(int32_t num) {
    if (OwnedCount() > 0) {
        ShakeSequence();
        // Row 0 is stored as -1 because 0 means empty hands: the hamster, for one, takes taps only
        // at 0.
        gameData->currentFurniture = num == 0 ? -1 : num;
    }
    soundControl->SETap();
    LoadScene("MyRoom");
}

void FurnitureNode::SelectInShop(int32_t num) {
    // Ignoring taps while the panel is open keeps currentNum on the piece the question names.
    if (!furnitureShop || !furnitureShop->selectable)
        return;
    ShakeSequence();
    if (num != 0) {
        furnitureShop->MoveYNPannel(num);
    } else {
        gameData->currentFurniture = -1;
        LoadScene("MyRoom");
    }
    soundControl->SETap();
}

engine::SequenceHandle FurnitureNode::ShakeSequence() {
    engine::SceneObject& tile = Object();
    engine::SequenceHandle s = GetScene().Tweens().Sequence(tile);
    // Join starts the scale punch together with the position punch, so the whole takes 0.1
    // seconds, not 0.2.
    s.Append(engine::Tween::PunchPosition(tile, {1.2f, 1.2f, 0}, 0.1f, 10, 1, false))
        .Join(engine::Tween::PunchScale(tile, {0.1f, 0.1f, 0}, 0.1f, 10, 1));
    return s;
}

}  // namespace game
