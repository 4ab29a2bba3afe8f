/*
 * Drives the tutorial as a state machine over the step counter in GameData. Start picks the
 * message for the saved step and winds interrupted steps back, Update opens the panel a step
 * needs, and the panel buttons and achievement operations move the counter on. Timed sequences
 * finish the work later: one clears a praise and usually adds one to the counter, the others make
 * a panel's button usable. Because Update runs every frame, a step that opens a panel changes the
 * counter in the same pass, so it fires once.
 */
#include "tutorial/tutorial.h"

#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "state/game_data.h"
#include "state/sound_control.h"

namespace game {

using engine::SceneObject;
using engine::Task;
using engine::Wait;

void Tutorial::SetActive(SceneObject* o, bool active) {
    if (o)
        o->SetActive(active);
}

// Returns the object that carries the box's UIText, or null. Callers can therefore fetch UIText
// from a non-null result without checking it again.
SceneObject* Tutorial::TextObjectOf(SceneObject* box) {
    if (!box)
        return nullptr;
    auto* text = box->GetComponentInChildren<engine::UIText>(true);
    return text ? &text->Object() : nullptr;
}

void Tutorial::TextShakeEffect(SceneObject& text) {
    GetScene()
        .Tweens()
        .Sequence(text)
        .Append(engine::Tween::ShakeScale(text, 1.0f, 1.0f, 10, 90, true))
        .Append(engine::Tween::ScaleTo(text, 1.0f, 0));
}

void Tutorial::PanelShake(SceneObject& panel) {
    GetScene().Tweens().Play(engine::Tween::ShakeScale(panel, 0.5f, 1.0f, 10, 90, true));
}

void Tutorial::ShowMessage(SceneObject* box, const char* text, bool shake) {
    if (!box)
        return;
    box->SetActive(true);
    SceneObject* textObject = TextObjectOf(box);
    // A box without a text child still stays visible; only the text and the shake are skipped.
    if (!textObject)
        return;
    if (shake)
        TextShakeEffect(*textObject);
    textObject->GetComponent<engine::UIText>()->SetText(text);
}

void Tutorial::ShowPanel(SceneObject* panel) {
    if (!panel)
        return;
    panel->SetActive(true);
    PanelShake(*panel);
    panel->SetPosition({0, 0, 0});
}

// Only ever switches the button on. Nothing in this class switches it off, so the delay before
// this call shows only if the button starts out not interactable.
void Tutorial::EnableButtonIn(SceneObject* panel) {
    if (!panel)
        return;
    if (auto* button = panel->GetComponentInChildren<engine::UIButton>(true)) {
        button->interactable = true;
    }
}

bool Tutorial::HasGemsForExchange() const {
    const GameData& d = *gameData;
    // The amounts are not added together: 99 amethyst with 49 topaz fails, while a single emerald
    // is enough.
    return d.amethyst >= 100 || d.topaz >= 50 || d.emerald > 0 || d.sapphire > 0 || d.ruby > 0 ||
           d.diamond > 0;
}

void Tutorial::Start() {
    // The counter is read through this pointer without a null check from here on, so the scene
    // must hold a GameData object of this name.
    gameData = FindComponent<GameData>("GameData");
    soundControl = FindComponent<SoundControl>("SoundCtrl");
    GameData& d = *gameData;

    if (tutorialMineMessage) {
        SetActive(tutorialTapExc, false);
        SetActive(tutorialTapLv, false);
        const char* message = nullptr;
        if (d.tutorial == 0) {
            message = "タップして鉱石を手に入れよう！";
        } else if (d.tutorial == 2 || d.tutorial == 3) {
            message = "結晶の付いた破片をタップしよう！";
        } else if (d.tutorial == 9 && HasGemsForExchange()) {
            SetActive(tutorialTapExc, true);
            if (tutorialTapExc)
                PanelShake(*tutorialTapExc);
            message = "加工場で換金しよう！";
        } else if (d.tutorial == 6) {
            message = "ミニゲームを成功させよう！";
        } else if (d.tutorial == 17 && d.seeds >= d.requiredSeed) {
            SetActive(tutorialTapLv, true);
            if (tutorialTapLv)
                PanelShake(*tutorialTapLv);
            message = kUpgradePrompt;
        } else {
            // Also reached at 9 without enough gems and at 17 without enough seeds. The box is
            // hidden just for the moment then, as ShowWaitingHints shows it again on the next
            // Update.
            SetActive(tutorialMineMessage, false);
        }
        if (message)
            ShowMessage(tutorialMineMessage, message, true);
    }
    if (tutorialExcMessage) {
        SetActive(tutorialExcMessage, false);
        SetActive(tutorialTapLv, false);
        if (d.seeds >= d.requiredSeed && d.tutorial == 17) {
            SetActive(tutorialTapLv, true);
            if (tutorialTapLv)
                PanelShake(*tutorialTapLv);
            ShowMessage(tutorialExcMessage, kUpgradePrompt, true);
        }
    }
    if (tutorialUpgMessage) {
        SetActive(tutorialUpgMessage, false);
        SetActive(tutorialTapUpg, false);
    }

    // Entering a scene in the middle of one of its steps resumes that step: a praise wait died
    // with the scene it was started in, and a step with a panel goes back to the value before
    // the panel so the per-frame step shows it again.
    if (tutorialMineMessage) {
        // Must stay below the message choice above, which tests the counter as saved. With 6, the
        // minigame message is chosen first and the counter then drops to 5; the other way round, 5
        // would match no message and hide the box.
        if (d.tutorial == 1 || d.tutorial == 4 || d.tutorial == 8) {
            StartSequence("TutorialCompletion", TutorialCompletion());
        } else if (d.tutorial == 3) {
            d.tutorial = 2;
        } else if (d.tutorial == 6 || d.tutorial == 7) {
            // From 5 the next Update opens the second minigame panel again, even if the player had
            // already closed it (7).
            d.tutorial = 5;
        }
    }
    if (tutorialExcMessage) {
        if (d.tutorial == 15) {
            d.tutorial = 14;
        } else if (d.tutorial == 12) {
            d.tutorial = 11;
        } else if (d.tutorial == 10 || d.tutorial == 13) {
            // After the wait 10 becomes 11 and 13 becomes 14, the two values at which Update opens
            // an exchange panel.
            StartSequence("TutorialCompletion", TutorialCompletion());
        }
    }
    if (tutorialUpgMessage && (d.tutorial == 18 || d.tutorial == 19))
        d.tutorial = 17;
}

void Tutorial::Update() {
    GameData& d = *gameData;
    if (tutorialMineMessage) {
        if (d.tutorial == 2) {
            // Changed before the panel opens; left at 2, every frame would reopen the panel and
            // start another sequence.
            d.tutorial = 3;
            ShowPanel(tutorialMinigame);
            StartSequence("TutorialCompletionMinigame", TutorialCompletionMinigame());
        }
        if (d.tutorial == 5) {
            d.tutorial = 6;
            ShowPanel(tutorialMinigame2);
            StartSequence("TutorialCompletionMinigame2", TutorialCompletionMinigame2());
        }
        if (d.tutorial == 9 && HasGemsForExchange()) {
            SetActive(tutorialTapExc, true);
            // Runs each frame while step 9 lasts, so it passes false for the shake, which would
            // otherwise restart every frame.
            ShowMessage(tutorialMineMessage, "換金をしに加工場に行こう！", false);
        }
    }
    ShowWaitingHints();
    if (tutorialExcMessage) {
        if (d.tutorial == 14) {
            d.tutorial = 15;
            ShowPanel(tutorialExcgame2);
            ShowMessage(tutorialExcMessage, "換金ゲームをクリアしよう！", true);
            StartSequence("TutorialCompletionExcgame2", TutorialCompletionExcgame2());
        } else if (d.tutorial == 11) {
            d.tutorial = 12;
            ShowPanel(tutorialExcgame);
            ShowMessage(tutorialExcMessage, "換金ゲームを始めよう！", true);
            StartSequence("TutorialCompletionExcgame", TutorialCompletionExcgame());
        }
    }
    if (tutorialUpgMessage && d.tutorial == 20) {
        SetActive(tutorialTapUpg, false);
        // Leaves 20 at once so this block runs once; the completion wait then takes 21 to 22.
        d.tutorial = 21;
        praising_ = true;
        tutorialUpgMessage->SetActive(true);
        if (SceneObject* text = TextObjectOf(tutorialUpgMessage)) {
            GetScene().Tweens().Play(
                engine::Tween::ShakeScale(*text, 1.0f, 1.0f, 10, 90, true));  // a plain shake
            text->GetComponent<engine::UIText>()->SetText("アップグレードする：達成！");
        }
        StartSequence("TutorialCompletion", TutorialCompletion());
    }
}

void Tutorial::ShowHint(SceneObject* box, const char* text) {
    SceneObject* textObject = TextObjectOf(box);
    // Called every frame, so the shake depends on a change: a box that was hidden or held other
    // text counts as new. When the seeds reach the price, the switch to the upgrade prompt shakes
    // once and later frames leave it still.
    const bool isNew = !box || !box->ActiveSelf() || !textObject ||
                       textObject->GetComponent<engine::UIText>()->text != text;
    ShowMessage(box, text, isNew);
}

// Without these a player short of gems at 9, or of seeds at 17, would see nothing at all and
// could not tell what the tutorial waits for.
void Tutorial::ShowWaitingHints() {
    const GameData& d = *gameData;
    // Matters at 17, which Tutorial_6ExcgameEnd sets while its praise is still up; without this
    // the hint would replace the praise on the next frame.
    if (praising_)
        return;
    if (d.tutorial == 9 && !HasGemsForExchange()) {
        SetActive(tutorialTapExc, false);
        ShowHint(tutorialMineMessage, kMoreGemsHint);
        ShowHint(tutorialExcMessage, kMoreGemsHint);
    }
    if (d.tutorial == 17) {
        const bool canUpgrade = d.seeds >= d.requiredSeed;
        // Evaluated each frame, so the marker follows the seeds in both directions.
        SetActive(tutorialTapLv, canUpgrade);
        const char* text = canUpgrade ? kUpgradePrompt : kMoreSeedsHint;
        ShowHint(tutorialMineMessage, text);
        ShowHint(tutorialExcMessage, text);
        // The level screen starts the upgrade step itself once the seeds suffice.
        if (!canUpgrade)
            ShowHint(tutorialUpgMessage, kMoreSeedsHint);
    }
}

// Shared by the achievement operations: show the praise, move the counter, and two seconds
// later move it on by one more (unless it stands on the next step already).
void Tutorial::Praise(SceneObject* box, const char* text, int setTo, bool showBox, bool advance) {
    // A null box skips only the display; the counter and the wait below still go ahead.
    if (box) {
        if (showBox)
            box->SetActive(true);
        if (SceneObject* textObject = TextObjectOf(box)) {
            TextShakeEffect(*textObject);
            textObject->GetComponent<engine::UIText>()->SetText(text);
        }
    }
    // A negative value leaves the counter as it is.
    if (setTo >= 0)
        gameData->tutorial = setTo;
    praising_ = true;
    StartSequence("TutorialCompletion", TutorialCompletion(advance));
}

void Tutorial::Tutorial_1miningEnd() {
    // The value passed is the praise step, not the next one: 1 holds for two seconds, then the
    // wait makes it 2 and Update opens the first panel.
    Praise(tutorialMineMessage, "鉱石を手に入れる：達成！", 1, true);
}
void Tutorial::Tutorial_2minigameEnd() {
    Praise(tutorialMineMessage, "結晶の付いた破片をタップ：達成！", 4, true);
}
void Tutorial::Tutorial_3minigameEnd() {
    Praise(tutorialMineMessage, "ミニゲームを成功させる：達成！", 8, true);
}
void Tutorial::Tutorial_4ExcgameEnd() {
    Praise(tutorialExcMessage, "加工場に行く：達成！", 10, true);
}
// The exchange message box is always showing at step 12, so it is not shown again.
void Tutorial::Tutorial_5ExcgameEnd() {
    Praise(tutorialExcMessage, "換金を始める：達成！", 13, false);
}
// The run is over once its praise shows: the counter moves on at once, so leaving the plant
// during the praise cannot send the player round the wheel again.
void Tutorial::Tutorial_6ExcgameEnd() {
    // With advance left true the wait would turn 17 into 18, the value that Tutorital7Upgrade sets
    // when it opens the upgrade panel.
    Praise(tutorialExcMessage, "換金する：達成！", 17, true, false);
}

void Tutorial::Tutorital7Upgrade() {
    // Leaving 17 also stops ShowWaitingHints from writing its own text over the message set below.
    gameData->tutorial = 18;
    SetActive(tutorialTapUpg, true);
    if (tutorialTapUpg)
        PanelShake(*tutorialTapUpg);
    if (tutorialUpgrade) {
        tutorialUpgrade->SetActive(true);
        PanelShake(*tutorialUpgrade);
        tutorialUpgrade->SetPosition({0, 0, 0});
    }
    ShowMessage(tutorialUpgMessage, "アップグレードをしよう！", true);
    StartSequence("TutorialCompletionUpgrade", TutorialCompletionUpgrade());
}

void Tutorial::TapTutorialWindow() {
    // The counter stays at 3 here, so coming back to the mine before the step is achieved shows
    // this panel again.
    SetActive(tutorialMinigame, false);
    ShowMessage(tutorialMineMessage, "結晶の付いた破片をタップしよう！", true);
    soundControl->SETap();
}

void Tutorial::TapTutorialWindow2() {
    SetActive(tutorialMinigame2, false);
    ShowMessage(tutorialMineMessage, "ミニゲームを成功させよう！", true);
    gameData->tutorial = 7;
    soundControl->SETap();
}

void Tutorial::TapExcTutorialWindow() {
    SetActive(tutorialExcgame, false);
    soundControl->SETap();
}

void Tutorial::TapExcTutorialWindow2() {
    SetActive(tutorialExcgame2, false);
    // Start winds back 15 but not 16, so once this panel is closed, re-entering the scene does not
    // reopen it.
    gameData->tutorial = 16;
    soundControl->SETap();
}

void Tutorial::TapUpgTutorialWindow() {
    SetActive(tutorialUpgrade, false);
    // Start treats 19 like 18 and returns both to 17, so leaving before the upgrade repeats the
    // whole step.
    gameData->tutorial = 19;
    soundControl->SETap();
}

Task Tutorial::TutorialCompletion(bool advance) {
    co_await Wait(kPraiseSeconds);
    // Cleared before the counter moves, so the hints for the new step can appear on the next
    // Update.
    praising_ = false;
    // Goes through all three boxes because the sequence is shared between scenes; those the scene
    // lacks are null and skipped.
    for (SceneObject* box : {tutorialMineMessage, tutorialExcMessage, tutorialUpgMessage}) {
        if (!box)
            continue;
        box->SetActive(false);
        if (SceneObject* text = TextObjectOf(box))
            text->GetComponent<engine::UIText>()->SetText("");
    }
    // Adds to the value found after the wait, not the one at its start, so a counter changed in
    // those two seconds moves on from its new value.
    if (advance)
        gameData->tutorial += 1;
}

Task Tutorial::TutorialCompletionMinigame() {
    // The panel is already visible during this half second, but its button is enabled only
    // afterwards. The three sequences below do the same for their own panels.
    co_await Wait(kPanelButtonDelay);
    EnableButtonIn(tutorialMinigame);
}

Task Tutorial::TutorialCompletionMinigame2() {
    co_await Wait(kPanelButtonDelay);
    EnableButtonIn(tutorialMinigame2);
}

Task Tutorial::TutorialCompletionExcgame() {
    co_await Wait(kPanelButtonDelay);
    EnableButtonIn(tutorialExcgame);
}

Task Tutorial::TutorialCompletionExcgame2() {
    co_await Wait(kPanelButtonDelay);
    EnableButtonIn(tutorialExcgame2);
}

Task Tutorial::TutorialCompletionUpgrade() {
    co_await Wait(kPanelButtonDelay);
    EnableButtonIn(tutorialUpgrade);
}

}  // namespace game
