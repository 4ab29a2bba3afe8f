/*
 * Handles the two buttons of the start-up screen: one loads the next scene, the other opens a page
 * named in the settings. Both use the sound component that Start looks up, so Start must have run
 * before a tap arrives. The page setting is sorted by its form into web address, bundled page or
 * refusal.
 */
#include "navigation/start_up.h"

#include <cassert>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "state/sound_control.h"

namespace game {
namespace {

// Only text is folded to lower case, so prefix must be given in lower case. The folding covers
// ASCII letters and does not depend on the locale.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// A bare file name such as "privacy.html": letters, digits, '-', '_' and dots, not starting with
// a dot, so that it can only name a page at the top of the resources.
bool IsPlainFileName(std::string_view name) {
    // An empty setting fails here too and so ends in the refusal log.
    if (name.empty() || name.front() == '.')
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok)
            return false;
    }
    // Dots are allowed singly, so "a.b.html" passes but "a..html" does not.
    return name.find("..") == std::string_view::npos;
}

}  // namespace

void StartUp::Start() {
    soundControl = FindComponent<SoundControl>("SoundCtrl");
    assert(soundControl && "StartUp: the scene needs a \"SoundCtrl\" object (AddSoundCtrl)");
}

void StartUp::TapStartButton() {
    soundControl->SETap();
    LoadScene(NextScene);
}

void StartUp::TapDetailButton() {
    soundControl->SETap();
    engine::Engine& engine = GetEngine();
    const std::string& page = engine.GetSettings().privacyPolicyUrl;
    if (StartsWithNoCase(page, "http://") || StartsWithNoCase(page, "https://")) {
        engine.OpenUrl(page);
    } else if (IsPlainFileName(page)) {
        engine.OpenLocalPage(page);
    } else {
        Logger().Write("privacy page \"" + page +
                       "\" refused: neither an http(s) address nor a page of the game");
    }
}

}  // namespace game
