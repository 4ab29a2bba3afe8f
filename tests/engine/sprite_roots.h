#pragma once
// Two resource roots of copied test pictures, in a folder of their own, removed afterwards:
//   first/Sprites/Deep/Box.svg   60 x 40
//   first/UI/Ball.svg            40 x 40
//   first/Broken.svg             no size in its header: the loader refuses it too
//   first/Shout.SVG, notes.txt   not sprites to the loader
//   second/UI/Ball.svg           a box: hidden by the first root's Ball
//   second/Extra.svg             40 x 40

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine::test {

class SpriteRoots {
  public:
    static inline const std::filesystem::path kData =
        std::filesystem::path(HM_TEST_DATA_DIR) / "screenshot";

    SpriteRoots() {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "hm-loader-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Copy("Box.svg", first() / "Sprites/Deep/Box.svg");
        Copy("Ball.svg", first() / "UI/Ball.svg");
        Copy("Box.svg", first() / "Shout.SVG");
        Write(first() / "Broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>");
        Write(first() / "notes.txt", "not a picture");
        Copy("Box.svg", second() / "UI/Ball.svg");
        Copy("Ball.svg", second() / "Extra.svg");
    }
    ~SpriteRoots() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    SpriteRoots(const SpriteRoots&) = delete;
    SpriteRoots& operator=(const SpriteRoots&) = delete;

    std::filesystem::path first() const { return dir_ / "first"; }
    std::filesystem::path second() const { return dir_ / "second"; }
    std::vector<std::filesystem::path> Both() const { return {first(), second()}; }

  private:
    static void Copy(const char* name, const std::filesystem::path& to) {
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(kData / name, to,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    static void Write(const std::filesystem::path& to, const std::string& text) {
        std::filesystem::create_directories(to.parent_path());
        std::ofstream(to) << text;
    }
    std::filesystem::path dir_;
};

}  // namespace engine::test
