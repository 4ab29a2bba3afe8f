// The desktop command line: every option, both value spellings, and the one-line errors that
// send the player to the usage text.

#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Runs argument lists straight through ParseCommandLine, with no process started, and checks
// either the options that come back or the error text. Parse gives the parser an error string of
// its own and copies it out only if the caller passed one, so tests of good input can leave it
// out. An optional without a value means that the arguments were refused. Nothing is kept between
// two calls.
std::optional<CommandLine> Parse(std::vector<const char*> args, std::string* error = nullptr) {
    std::string e;
    auto parsed = ParseCommandLine(args, e);
    if (error)
        *error = e;
    return parsed;
}

TEST(CommandLineTest, DefaultsWithoutArguments) {
    const auto o = Parse({});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->windowWidth, 450);
    EXPECT_EQ(o->windowHeight, 800);
    // windowGiven stays false although a size is filled in, so a default 450 x 800 can be told
    // from the same size asked for by the player.
    EXPECT_FALSE(o->windowGiven || o->fullscreen || o->mute || o->headless || o->automation ||
                 o->stats || o->help || o->version);
    EXPECT_FALSE(o->dataDir || o->resources || o->seed || o->scene || o->frames || o->screenshot);
}

TEST(CommandLineTest, EveryOptionIsRead) {
    // --resources and --frames use the "=" spelling, the other values follow as the next argument.
    // The seed is 2^64 - 1, the largest unsigned 64-bit number, so a parser going through a signed
    // type would fail here.
    const auto o = Parse({"--window", "300x300", "--fullscreen", "--data-dir", "/tmp/save",
                          "--resources=/opt/res", "--seed", "18446744073709551615", "--scene",
                          "MyRoom", "--mute", "--headless", "--automation", "--frames=0",
                          "--screenshot", "shot.png", "--stats", "--help", "--version"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->windowWidth, 300);
    EXPECT_EQ(o->windowHeight, 300);
    EXPECT_TRUE(o->windowGiven && o->fullscreen && o->mute && o->headless && o->automation &&
                o->stats && o->help && o->version);
    EXPECT_EQ(*o->dataDir, "/tmp/save");
    EXPECT_EQ(*o->resources, "/opt/res");
    EXPECT_EQ(*o->seed, 18446744073709551615ull);
    EXPECT_EQ(*o->scene, "MyRoom");
    // Zero frames is a value that was given; an option left out has no value at all.
    EXPECT_EQ(*o->frames, 0);
    EXPECT_EQ(*o->screenshot, "shot.png");
}

TEST(CommandLineTest, TheLastOfARepeatedOptionWins) {
    // The capital X separates width from height just as the small one does.
    const auto o = Parse({"--frames", "5", "--frames", "7", "--window=1200X900"});
    ASSERT_TRUE(o);
    EXPECT_EQ(*o->frames, 7);
    EXPECT_EQ(o->windowWidth, 1200);
    EXPECT_EQ(o->windowHeight, 900);
}

TEST(CommandLineTest, BadArgumentsGiveOneLineNamingThem) {
    struct Case {
        std::vector<const char*> args;
        const char* mentions;
    };
    // The twenty nines lie above 2^64 - 1 and must be refused, not wrapped round to some other
    // seed.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"-x"}, "-x"},
        {{"extra"}, "extra"},
        {{"--window"}, "--window"},
        {{"--window", "300"}, "300"},
        {{"--window", "10x10"}, "10x10"},
        {{"--window", "300x99999"}, "300x99999"},
        {{"--window", "axb"}, "axb"},
        {{"--window", "300x300x3"}, "300x300x3"},
        {{"--seed", "-1"}, "-1"},
        {{"--seed", "12abc"}, "12abc"},
        {{"--seed", "99999999999999999999"}, "99999999999999999999"},
        {{"--frames", "-3"}, "-3"},
        {{"--frames", "1.5"}, "1.5"},
        {{"--frames="}, "--frames"},
        {{"--scene"}, "--scene"},
        {{"--scene", "--mute"}, "--scene"},  // a forgotten value, not a scene called "--mute"
        {{"--data-dir", ""}, "--data-dir"},
        {{"--mute=yes"}, "--mute"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, &error)) << c.mentions;
        // A bad value is quoted itself; where the value is missing or not wanted, the option is
        // named instead.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

TEST(CommandLineTest, UsageNamesEveryOption) {
    const std::string usage = Usage();
    // The placeholder is part of the searched text, so an option listed without its value form
    // fails too. The list is kept by hand: a new option needs a line here.
    for (const char* option :
         {"--window WxH", "--fullscreen", "--data-dir DIR", "--resources DIR", "--seed N",
          "--scene NAME", "--mute", "--headless", "--automation", "--frames N", "--screenshot FILE",
          "--stats", "--help", "--version"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace engine
