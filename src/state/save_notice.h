#pragma once
// A small banner telling the player that their progress cannot be saved right now: the save is
// read-only, the disk is full, or the save could not be opened. The state record shows it once
// when saving starts to fail, and again only after saving has worked in between.
//
// It sits in the game's message box below the gem counters, over everything else, lets taps
// through, stays for kShownSeconds, fades out over kFadeSeconds and then removes itself.

#include "platform/component.h"

namespace engine {
class Scene;
class UIImage;
class UIText;
}  // namespace engine

namespace game {

class SaveNotice : public engine::Behaviour {
  public:
    static constexpr const char* kText = "いまは進行状況を保存できません";
    static constexpr const char* kObjectName = "SaveNotice";
    static constexpr float kShownSeconds = 3.5f;
    static constexpr float kFadeSeconds = 0.5f;

    // Adds the banner to `scene`, as the last root so that it draws over the scene's own canvases.
    static void Show(engine::Scene& scene);

    SaveNotice(engine::UIImage& backing, engine::UIText& text) : backing_(backing), text_(text) {}
    void Update() override;

  private:
    engine::UIImage& backing_;
    engine::UIText& text_;
    float age_ = 0;
};

}  // namespace game
