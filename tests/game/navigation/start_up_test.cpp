// The way into the game: the start-up screen, the title and the first step into the mine, the
// privacy-policy button, and which screens carry the banner.

#include <algorithm>
#include <fstream>

#include "game/navigation/navigation_test_kit.h"
#include "navigation/start_up.h"
#include "platform/settings.h"

namespace game::test {
namespace {

// Copies bytes left to right, turning a percent sign and the two hex digits after it into one
// byte, so "%E3%83%8F" comes back as the three UTF-8 bytes of "ハ". A percent sign with fewer than
// two characters behind it is copied as it stands; one followed by a non-hex character makes
// std::stoi throw, which fails the test.
std::string PercentDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
            // Passes over the two digits; the loop's own increment passes the percent sign.
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

using StartUpTest = NavigationTest;

TEST_F(StartUpTest, StartUpThenTitleThenTheMineWithTheSavedGame) {
    // The seeds are stored as text and read back as a number below. Both values must be in the
    // store before the mine creates its record.
    store->SetString(GameData::Key_Seeds, "42");
    store->SetInt(GameData::Key_Tutorial, 9);
    ASSERT_TRUE(store->Flush());

    StartScene("StartUp");
    EXPECT_EQ(Scene().Find("GameData"), nullptr) << "no state record before the mine";
    // Each call returns the sounds since the last one, so this throws away what the start made and
    // leaves only the tap to compare.
    Sounds();
    TapHandler("StartUp.TapStartButton");
    EXPECT_EQ(Scene().Name(), "Title");
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sounds/Tap"}));
    Step();

    TapHandler("Titlte.TapStartButton");
    EXPECT_EQ(Scene().Name(), "Mine");
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sounds/Tap"}));
    Step();
    EXPECT_TRUE(Data().loaded);
    EXPECT_EQ(Data().seeds, 42) << "the mine's record is the first and reads the save";
    EXPECT_EQ(Data().tutorial, 9);
    EXPECT_EQ(Log().Count("Saved!"), 0) << "nothing to carry from the start-up or title screen";
}

TEST_F(StartUpTest, TheScreensShowTheirTextsAndFindAllTheirArt) {
    // Reads only the log lines added since the previous call, so each check covers the screens
    // opened in between.
    auto missingArt = [this] {
        std::vector<std::string> missing;
        for (const std::string& line : NewLog()) {
            // A match at position 0 means the line starts with these words; the same words further
            // in do not count.
            if (line.rfind("no sprite at", 0) == 0)
                missing.push_back(line);
        }
        return missing;
    };
    StartScene("StartUp");
    for (const char* text : {"ハムスターマイン", "スタート", "プライバシーポリシー"})
        EXPECT_NE(FindText(text), nullptr) << text;
    EXPECT_EQ(missingArt(), std::vector<std::string>{});
    TapHandler("StartUp.TapStartButton");
    Step();
    for (const char* text : {"ハムスターマイン", "はじめる"})
        EXPECT_NE(FindText(text), nullptr) << text;
    EXPECT_EQ(missingArt(), std::vector<std::string>{});
    TapHandler("Titlte.TapStartButton");
    Step();
    for (const char* text : {"採掘", "レベル", "換金", "マイルーム"})
        EXPECT_NE(FindText(text), nullptr) << text;
    GoTo("MyRoom");
    for (const char* text : {"ショップ", "家具"})
        EXPECT_NE(FindText(text), nullptr) << text;
    // The game scenes are other screens' business; the bar's own art must all be there.
    for (const std::string& line : missingArt()) {
        EXPECT_EQ(line.find("UI/Menu"), std::string::npos) << line;
        EXPECT_EQ(line.find("UI/Icon_"), std::string::npos) << line;
    }
}

TEST_F(StartUpTest, TheTitleArtFloatsGentlyAndComesBackToRest) {
    // Zero frames are run, so the height read below is the resting one, before the float has moved
    // it.
    StartScene("Title", 0);
    engine::SceneObject* art = Scene().Find("TitleArt");
    ASSERT_NE(art, nullptr);
    const float rest = art->Position().y;
    // Both extremes start at rest, so low drops only if the art ever sinks below where it was
    // placed.
    float low = rest, high = rest;
    for (int frame = 0; frame < 60 * 30; ++frame) {  // half a minute
        Step();
        low = std::min(low, art->Position().y);
        high = std::max(high, art->Position().y);
    }
    EXPECT_NEAR(low, rest, 1e-3);
    EXPECT_NEAR(high, rest + 6, 1e-3);
    EXPECT_NEAR(art->Position().x, 0, 1e-6) << "it only floats up and down";
    TapHandler("Titlte.TapStartButton");
    // Frames run on after the scene has changed in mid-float, so a movement outliving its art
    // would show up here.
    Step(2);
    EXPECT_EQ(Scene().Name(), "Mine") << "the floating ends with its scene";
}

TEST_F(StartUpTest, ThePrivacyButtonOpensOnlyTheShippedPageOrAWebAddress) {
    // Made canonical because the expected address is compared as text, where a leftover ".." or
    // symbolic link would differ.
    const std::filesystem::path shipped =
        std::filesystem::weakly_canonical(std::filesystem::path(HM_RESOURCE_DIR) / "privacy.html");
    struct Case {
        const char* setting;
        std::string opened;  // empty: nothing may be opened
    };
    // The first three rows open: a shipped file becomes a file address, and web addresses pass
    // unchanged, with the scheme in either case. The rest must open nothing: a missing file, paths
    // leading out of the resources, other schemes, shell characters, a space in the host, no host,
    // and a hidden name.
    const Case cases[] = {
        {"privacy.html", "file://" + shipped.generic_string()},
        {"https://example.com/privacy", "https://example.com/privacy"},
        {"HTTP://example.com/p?a=1", "HTTP://example.com/p?a=1"},
        {"missing.html", ""},
        {"../config.json", ""},
        {"Sprites/../../etc/passwd", ""},
        {"/etc/passwd", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"privacy.html; rm -rf ~", ""},
        {"$(reboot).html", ""},
        {"https://exa mple.com/", ""},
        {"https://", ""},
        {".hidden", ""},
    };
    StartScene("StartUp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Settings().privacyPolicyUrl = c.setting;
        // All cases share one scene and one device, so earlier addresses, sounds and log lines are
        // cleared before each tap.
        device.opened.clear();
        Sounds();
        NewLog();
        TapHandler("StartUp.TapDetailButton");
        EXPECT_EQ(Scene().Name(), "StartUp");
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sounds/Tap"})) << "never refused";
        if (c.opened.empty()) {
            EXPECT_TRUE(device.opened.empty());
            EXPECT_EQ(NewLog().size(), 1u) << "one line says why";
        } else {
            // Stops the test here if nothing was opened, since the next line reads the first
            // entry.
            ASSERT_EQ(device.opened.size(), 1u);
            EXPECT_EQ(PercentDecode(device.opened[0]), c.opened);
            EXPECT_TRUE(NewLog().empty());
        }
    }
}

// An install folder with a space and Japanese in its name must still give a well-formed address.
class OddInstallPathTest : public NavigationTest {
  protected:
    // The fixture's engine already exists when this body runs, so it is rebuilt with the new
    // folder among its resource folders once the page is in place.
    OddInstallPathTest() {
        root = pages.Path() / "ハム スター";
        std::filesystem::create_directories(root);
        // The temporary stream closes at the end of the statement, so the page is fully written
        // before the rebuild.
        std::ofstream(root / "terms.html") << "<p>ok</p>";
        Rebuild({root});
    }
    TempDir pages;
    std::filesystem::path root;
};

TEST_F(OddInstallPathTest, TheAddressOfAShippedPageIsPercentEncoded) {
    StartScene("StartUp");
    Settings().privacyPolicyUrl = "terms.html";
    TapHandler("StartUp.TapDetailButton");
    ASSERT_EQ(device.opened.size(), 1u);
    const std::string& url = device.opened[0];
    EXPECT_EQ(url.find(' '), std::string::npos) << url;
    // Unsigned matters: where char is signed, a raw UTF-8 byte would be negative and pass the
    // comparison.
    for (unsigned char c : url)
        EXPECT_LT(c, 0x80) << url;
    // Decoding must give back the exact path, which shows that the encoding lost nothing.
    EXPECT_EQ(PercentDecode(url),
              "file://" + std::filesystem::weakly_canonical(root / "terms.html").generic_string());
}

TEST_F(StartUpTest, TheBannerComesUpOnceFromTheMineOn) {
    Settings().adUnitId = "unit-under-test";
    StartScene("StartUp");
    EXPECT_TRUE(device.banners.empty());
    TapHandler("StartUp.TapStartButton");
    Step();
    EXPECT_TRUE(device.banners.empty()) << "the title has no banner";
    TapHandler("Titlte.TapStartButton");
    Step();
    ASSERT_EQ(device.banners.size(), 1u);
    EXPECT_EQ(device.banners[0].adUnitId, "unit-under-test");
    EXPECT_EQ(device.banners[0].size, engine::BannerRequest::Size::Smart);
    EXPECT_EQ(device.banners[0].position, engine::BannerRequest::Position::Top);
    // Every one of these scenes has its own banner object, yet the device must still have received
    // just the one request made in the mine.
    for (const char* next : {"Level", "Exchange", "MyRoom", "FurnitureShop", "FurnitureSelect"}) {
        GoTo(next);
        EXPECT_NE(Scene().Find("AdBanner"), nullptr) << next;
    }
    EXPECT_EQ(device.banners.size(), 1u) << "the banner stays up; it is not stacked per scene";
}

}  // namespace
}  // namespace game::test
