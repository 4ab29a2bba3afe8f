// Draws the app's home-screen icons from the game's own art: the studio emblem of the start-up
// screen over the start-up background, cut out around the emblem as the screen shows it.
//
//   gen_icons <resource-dir> <out-dir>
//
// Writes into <out-dir>:
//   icon-192.png, icon-512.png          "any" icons: the emblem nearly fills the square
//   maskable-192.png, maskable-512.png  "maskable" icons: the emblem within the middle 80 %
//                                       circle that every launcher's mask keeps
//   apple-touch-icon.png                180 px, with the maskable margins (iOS rounds the corners)
// Every icon is opaque: drawn onto a surface without an alpha channel. The SVGs are rasterised by
// SDL_image, as the game itself draws them.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The start-up screen in its own units (360 x 640, y down) and where the emblem sits on it.
constexpr double ScreenWidth = 360, ScreenHeight = 640;
constexpr double EmblemX = 180, EmblemY = 280, EmblemSize = 240;

// The side of the square cut out of the screen, in screen units: a little more than the emblem
// for "any" icons; for maskable ones the emblem takes 75 % of the side, inside the safe circle.
constexpr double AnyCrop = 264;
constexpr double MaskableCrop = EmblemSize / 0.75;

struct Icon {
    const char* file;
    int size;
    double crop;
};

constexpr Icon Icons[] = {
    {"icon-192.png", 192, AnyCrop},
    {"icon-512.png", 512, AnyCrop},
    {"maskable-192.png", 192, MaskableCrop},
    {"maskable-512.png", 512, MaskableCrop},
    {"apple-touch-icon.png", 180, MaskableCrop},
};

SDL_Surface* Rasterise(const fs::path& svg, int width, int height) {
    SDL_RWops* in = SDL_RWFromFile(svg.string().c_str(), "rb");
    if (!in) {
        std::fprintf(stderr, "gen_icons: cannot open %s: %s\n", svg.string().c_str(),
                     SDL_GetError());
        return nullptr;
    }
    SDL_Surface* s = IMG_LoadSizedSVG_RW(in, width, height);
    SDL_RWclose(in);
    if (!s)
        std::fprintf(stderr, "gen_icons: cannot draw %s: %s\n", svg.string().c_str(),
                     IMG_GetError());
    return s;
}

bool Draw(const fs::path& resources, const Icon& icon, const fs::path& out) {
    const double scale = icon.size / icon.crop;  // pixels per screen unit
    const int screenW = static_cast<int>(ScreenWidth * scale + 0.5);
    const int screenH = static_cast<int>(ScreenHeight * scale + 0.5);
    const int emblem = static_cast<int>(EmblemSize * scale + 0.5);

    SDL_Surface* background =
        Rasterise(resources / "Sprites/Title/BG_StartUp.svg", screenW, screenH);
    SDL_Surface* art = Rasterise(resources / "Sprites/Title/StartUp_Art.svg", emblem, emblem);
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, icon.size, icon.size, 32, SDL_PIXELFORMAT_RGB888);
    bool ok = background && art && target;
    if (ok) {
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 255, 244, 234));
        SDL_Rect from{static_cast<int>((EmblemX - icon.crop / 2) * scale + 0.5),
                      static_cast<int>((EmblemY - icon.crop / 2) * scale + 0.5), icon.size,
                      icon.size};
        SDL_SetSurfaceBlendMode(background, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(background, &from, target, nullptr);
        SDL_Rect to{(icon.size - emblem) / 2, (icon.size - emblem) / 2, emblem, emblem};
        SDL_SetSurfaceBlendMode(art, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(art, nullptr, target, &to);
        const std::string path = (out / icon.file).string();
        ok = IMG_SavePNG(target, path.c_str()) == 0;
        if (!ok)
            std::fprintf(stderr, "gen_icons: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    }
    SDL_FreeSurface(background);
    SDL_FreeSurface(art);
    SDL_FreeSurface(target);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_icons <resource-dir> <out-dir>\n");
        return 2;
    }
    const fs::path resources = argv[1], out = argv[2];
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "gen_icons: cannot make %s: %s\n", out.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    bool ok = true;
    for (const Icon& icon : Icons)
        ok = Draw(resources, icon, out) && ok;
    return ok ? 0 : 1;
}
