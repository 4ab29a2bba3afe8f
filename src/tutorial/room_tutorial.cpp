/*
 * Drives the room tutorial as a state machine over the record's counter, polled every frame. A
 * tick reacts to a few values, shows that step's prompt and moves the counter on at once, so each
 * prompt appears and shakes once instead of every frame. The values in between wait for the
 * player's action, which other behaviours report by advancing the same counter. The room and shop
 * ticks share the prompt helpers, and a timed sequence makes the last move to the finished value.
 */
#include "tutorial/room_tutorial.h"

#include <cassert>

#include "platform/scene.h"
#include "platform/ui.h"
#include "state/game_data.h"
#include "state/sound_control.h"

namespace game {

using engine::SceneObject;

namespace {

engine::UIText* TextOf(SceneObject& box) {
    return box.GetComponentInChildren<engine::UIText>(true);
}

}  // namespace

void RoomTutorial::SetActive(SceneObject* o, bool active) {
    if (o)
        o->SetActive(active);
}

void RoomTutorial::HideRoomParts() {
    for (SceneObject* o :
         {tutorialRoomMessage, tutorialBuy, tutorialSelect, tutorialRotate, tutorialSet})
        SetActive(o, false);
}

void RoomTutorial::Start() {
    gameData = FindComponent<GameData>("GameData");
    soundControl = FindComponent<SoundControl>("SoundCtrl");
    assert(gameData && "RoomTutorial: the scene needs a \"GameData\" object");
    // A reference, so the rewinding below changes the record itself.
    int32_t& counter = gameData->tutorialRoom;

    if (tutorialRoomMessage) {
        // Everything is hidden first, so that only the step the counter stands at shows its parts.
        // For example, leaving at 8 and returning with empty hands goes 8, 4, then 5 on the next
        // tick. Step 12 goes back to 11 because only case 11 starts the completion sequence.
        HideRoomParts();
        // Coming back to the room in the middle of a step starts that step again: the per-frame
        // step shows its prompt anew (and 4 picks 5 or 6 by what is in hand).
        if (counter == 1)
            counter = 0;
        else if (counter == 5 || counter == 6 || counter == 8 || counter == 10)
            counter = 4;
        else if (counter == 12)
            counter = 11;
    } else if (tutorialShopMessage) {
        SetActive(tutorialShopMessage, false);
    }
}

void RoomTutorial::Update() {
    if (tutorialRoomMessage)
        RoomTick();
    if (tutorialShopMessage)
        ShopTick();
}

void RoomTutorial::RoomTick() {
    GameData& d = *gameData;
    switch (d.tutorialRoom) {
        case 0:
            if (d.seeds >= SeedsToBegin) {
                d.tutorialRoom = 1;
                ShowRoomPrompt(PromptY, false, "家具を購入しよう！");
                RaiseMarker(tutorialBuy);
            }
            break;
        case 4:
            // With the eraser in hand (-1) neither branch applies, and the counter stays at 4
            // until that changes.
            if (d.currentFurniture == 0) {
                d.tutorialRoom = 5;
                ShowRoomPrompt(PromptY, false, "家具を選択しよう！");
                RaiseMarker(tutorialSelect);
            } else if (d.currentFurniture >= 1) {
                d.tutorialRoom = 6;
                ShowRoomPrompt(PromptY, false, "家具を置く床をタップしよう！");
            }
            break;
        case 7:
            d.tutorialRoom = 8;
            ShowRoomPrompt(PromptY, false, "家具を回転させよう！");
            RaiseMarker(tutorialRotate);
            break;
        case 9:
            d.tutorialRoom = 10;
            // The 0 is unused: with `stay` true the prompt keeps its position.
            ShowRoomPrompt(0, true, "家具の設置を決定しよう！");
            SetActive(tutorialRotate, false);
            RaiseMarker(tutorialSet);
            break;
        case 11:
            d.tutorialRoom = 12;
            ShowRoomPrompt(PromptY, false, "家具の設置:達成！");
            SetActive(tutorialSet, false);
            StartSequence("TutorialCompletion", TutorialCompletion());
            break;
        default:
            // Waiting steps such as 5 or 8 also land here and keep their prompt; from 13 on the
            // parts are hidden every frame.
            if (d.tutorialRoom >= Finished)
                HideRoomParts();
            break;
    }
}

void RoomTutorial::ShopTick() {
    GameData& d = *gameData;
    // One step per frame at most. Values 2 and 4 match no branch, so the prompt just shown stays
    // up while the player acts.
    if (d.tutorialRoom == 3) {
        d.tutorialRoom = 4;
        ShowPrompt(*tutorialShopMessage, "家具の購入：達成！");
    } else if (d.tutorialRoom == 1) {
        d.tutorialRoom = 2;
        ShowPrompt(*tutorialShopMessage, "家具を選ぼう！");
    } else if (d.tutorialRoom >= 5) {
        SetActive(tutorialShopMessage, false);
    }
}

void RoomTutorial::ShowPrompt(SceneObject& box, const char* text) {
    box.SetActive(true);
    if (engine::UIText* t = TextOf(box)) {
        TextShakeEffect(t->Object());
        t->SetText(text);
    }
}

void RoomTutorial::ShowRoomPrompt(float y, bool stay, const char* text) {
    if (!stay)
        tutorialRoomMessage->SetPosition({0, y, 0});
    ShowPrompt(*tutorialRoomMessage, text);
}

void RoomTutorial::RaiseMarker(SceneObject* marker) {
    if (!marker)
        return;
    marker->SetActive(true);
    GetScene().Tweens().Play(engine::Tween::ShakeScale(*marker, 0.5f, 1.0f, 10, 90, true));
}

engine::SequenceHandle RoomTutorial::TextShakeEffect(SceneObject& text) {
    engine::SequenceHandle s = GetScene().Tweens().Sequence(text);
    // The zero-length last step sets the scale to exactly 1, whatever the shake left behind.
    s.Append(engine::Tween::ShakeScale(text, 1.0f, 1.0f, 10, 90, true))
        .Append(engine::Tween::ScaleTo(text, engine::Vec3{1, 1, 1}, 0));
    return s;
}

// Started at step 12, which RoomTick leaves alone, so the increment gives 13 (Finished) and the
// next tick hides the room's parts.
engine::Task RoomTutorial::TutorialCompletion() {
    co_await engine::Wait(CompletionSeconds);
    gameData->tutorialRoom += 1;
}

}  // namespace game
