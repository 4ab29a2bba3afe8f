#pragma once
// The room tutorial: leads a player with a few seeds through buying a piece in the shop,
// putting it on the room's floor, turning it and confirming it. Its progress is the state
// record's `tutorialRoom` (0 to 13); this behaviour moves it on at the steps it watches, the
// shop and the room controller at the steps the player performs.
//
// It sits on the "GameData" object of the room and of the shop. The room's variant has the
// room prompt and the four markers, the shop's only the shop prompt; which references the scene
// set tells the behaviour where it is.
//
// Lifetime: one per scene; the counter travels in the state record.

#include "platform/component.h"
#include "platform/task.h"
#include "platform/tween.h"

namespace game {

class GameData;
class SoundControl;

class RoomTutorial : public engine::Behaviour {
  public:
    // Set by the scene builder (null where the scene has none).
    engine::SceneObject* tutorialRoomMessage = nullptr;  // its first text child holds the prompt
    engine::SceneObject* tutorialShopMessage = nullptr;
    engine::SceneObject* tutorialBuy = nullptr;     // points at the menu's shop button
    engine::SceneObject* tutorialSelect = nullptr;  // points at the menu's furniture button
    engine::SceneObject* tutorialRotate = nullptr;  // points at the turn button
    engine::SceneObject* tutorialSet = nullptr;     // points at the done button
    GameData* gameData = nullptr;
    SoundControl* soundControl = nullptr;  // found, never played: the prompts are silent

    // The room prompt's height, world units: over the walls, clear of every floor cell, so it
    // never hides the piece a step is about (the turning step's prompt stays there too).
    static constexpr float PromptY = 60;
    static constexpr int32_t SeedsToBegin = 5;
    static constexpr double CompletionSeconds = 2.0;
    static constexpr int32_t Finished = 13;

    void Start() override;
    void Update() override;

    // A one-second scale shake of a prompt's text that ends at its normal size.
    engine::SequenceHandle TextShakeEffect(engine::SceneObject& text);
    // Timed sequence: two seconds after the confirmation's praise, the tutorial is over.
    engine::Task TutorialCompletion();

  private:
    void RoomTick();
    void ShopTick();
    // Moves the room prompt to (0, y) (unless `stay`), shows it, shakes its text, sets it.
    void ShowRoomPrompt(float y, bool stay, const char* text);
    void ShowPrompt(engine::SceneObject& box, const char* text);
    void RaiseMarker(engine::SceneObject* marker);
    void HideRoomParts();
    static void SetActive(engine::SceneObject* o, bool active);
};

}  // namespace game
