// SDL, SDL_image, SDL_ttf and SDL_mixer opened on their first call rather than before main
// (they bring dozens of libraries a headless run never uses). Each function the game calls is
// defined here and forwards to the real one, looked up the first time; the game links with
// --as-needed, so a call missing from the table brings SDL back among its libraries, which
// e2e_window_test reports. A library that cannot be loaded stops the program with one line.
// A line of the table: library, function, number of parameters (the types are the header's).

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_syswm.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <tuple>

namespace {

enum class Library { Sdl, Image, Ttf, Mixer };

void* Open(Library library) {
    static const char* const kNames[] = {"libSDL2-2.0.so.0", "libSDL2_image-2.0.so.0",
                                         "libSDL2_ttf-2.0.so.0", "libSDL2_mixer-2.0.so.0"};
    const char* name = kNames[static_cast<int>(library)];
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "hamster-mine: cannot load %s: %s\n", name, dlerror());
        std::exit(1);
    }
    return handle;
}

// Each library is opened once, by whichever thread calls into it first.
template <Library library>
void* Find(const char* symbol) {
    static void* const handle = Open(library);
    void* found = dlsym(handle, symbol);
    if (!found) {
        std::fprintf(stderr, "hamster-mine: no %s in its library: %s\n", symbol, dlerror());
        std::exit(1);
    }
    return found;
}

// A function's result and parameter types, from its declaration.
template <typename Function>
struct Signature;
template <typename Result_, typename... Params>
struct Signature<Result_(SDLCALL*)(Params...)> {
    using Result = Result_;
    template <size_t i>
    using Param = std::tuple_element_t<i, std::tuple<Params...>>;
};

}  // namespace

// The parameter lists of up to seven parameters, named a0, a1, ...
#define HM_PARAM(name, i) Signature<decltype(&name)>::Param<i> a##i
#define HM_PARAMS_0(name)
#define HM_PARAMS_1(name) HM_PARAM(name, 0)
#define HM_PARAMS_2(name) HM_PARAMS_1(name), HM_PARAM(name, 1)
#define HM_PARAMS_3(name) HM_PARAMS_2(name), HM_PARAM(name, 2)
#define HM_PARAMS_4(name) HM_PARAMS_3(name), HM_PARAM(name, 3)
#define HM_PARAMS_5(name) HM_PARAMS_4(name), HM_PARAM(name, 4)
#define HM_PARAMS_6(name) HM_PARAMS_5(name), HM_PARAM(name, 5)
#define HM_PARAMS_7(name) HM_PARAMS_6(name), HM_PARAM(name, 6)
#define HM_ARGS_0
#define HM_ARGS_1 a0
#define HM_ARGS_2 HM_ARGS_1, a1
#define HM_ARGS_3 HM_ARGS_2, a2
#define HM_ARGS_4 HM_ARGS_3, a3
#define HM_ARGS_5 HM_ARGS_4, a4
#define HM_ARGS_6 HM_ARGS_5, a5
#define HM_ARGS_7 HM_ARGS_6, a6

// One forwarding definition: `name` of `library`, taking `count` parameters.
#define HM_LATE(library, name, count)                                                              \
    extern "C" Signature<decltype(&name)>::Result SDLCALL name(HM_PARAMS_##count(name)) {          \
        static const auto real = reinterpret_cast<decltype(&name)>(Find<Library::library>(#name)); \
        return real(HM_ARGS_##count);                                                              \
    }

HM_LATE(Sdl, SDL_ConvertSurfaceFormat, 3)
HM_LATE(Sdl, SDL_CreateRGBSurfaceWithFormat, 5)
HM_LATE(Sdl, SDL_CreateRenderer, 3)
HM_LATE(Sdl, SDL_CreateSoftwareRenderer, 1)
HM_LATE(Sdl, SDL_CreateTexture, 5)
HM_LATE(Sdl, SDL_CreateTextureFromSurface, 2)
HM_LATE(Sdl, SDL_CreateWindow, 6)
HM_LATE(Sdl, SDL_DestroyRenderer, 1)
HM_LATE(Sdl, SDL_DestroyTexture, 1)
HM_LATE(Sdl, SDL_DestroyWindow, 1)
HM_LATE(Sdl, SDL_DuplicateSurface, 1)
HM_LATE(Sdl, SDL_FillRect, 3)
HM_LATE(Sdl, SDL_FreeSurface, 1)
HM_LATE(Sdl, SDL_GetCurrentVideoDriver, 0)
HM_LATE(Sdl, SDL_GetError, 0)
HM_LATE(Sdl, SDL_GetHint, 1)
HM_LATE(Sdl, SDL_GetPrefPath, 2)
HM_LATE(Sdl, SDL_GetRenderDrawBlendMode, 2)
HM_LATE(Sdl, SDL_GetRenderDrawColor, 5)
HM_LATE(Sdl, SDL_GetRenderTarget, 1)
HM_LATE(Sdl, SDL_GetRendererInfo, 2)
HM_LATE(Sdl, SDL_GetRendererOutputSize, 3)
HM_LATE(Sdl, SDL_GetTextureBlendMode, 2)
HM_LATE(Sdl, SDL_GetTextureScaleMode, 2)
HM_LATE(Sdl, SDL_GetWindowFlags, 1)
HM_LATE(Sdl, SDL_GetWindowSize, 3)
HM_LATE(Sdl, SDL_GetWindowWMInfo, 2)
HM_LATE(Sdl, SDL_Init, 1)
HM_LATE(Sdl, SDL_InitSubSystem, 1)
HM_LATE(Sdl, SDL_LockSurface, 1)
HM_LATE(Sdl, SDL_MapRGB, 4)
HM_LATE(Sdl, SDL_OpenURL, 1)
HM_LATE(Sdl, SDL_PeepEvents, 5)
HM_LATE(Sdl, SDL_PollEvent, 1)
HM_LATE(Sdl, SDL_PumpEvents, 0)
HM_LATE(Sdl, SDL_QueryTexture, 5)
HM_LATE(Sdl, SDL_Quit, 0)
HM_LATE(Sdl, SDL_QuitSubSystem, 1)
HM_LATE(Sdl, SDL_RWFromConstMem, 2)
HM_LATE(Sdl, SDL_RWFromFile, 2)
HM_LATE(Sdl, SDL_RWclose, 1)
HM_LATE(Sdl, SDL_RenderClear, 1)
HM_LATE(Sdl, SDL_RenderCopy, 4)
HM_LATE(Sdl, SDL_RenderCopyExF, 7)
HM_LATE(Sdl, SDL_RenderFillRect, 2)
HM_LATE(Sdl, SDL_RenderGeometry, 6)
HM_LATE(Sdl, SDL_RenderPresent, 1)
HM_LATE(Sdl, SDL_RenderReadPixels, 5)
HM_LATE(Sdl, SDL_RenderSetClipRect, 2)
HM_LATE(Sdl, SDL_SetHint, 2)
HM_LATE(Sdl, SDL_SetRenderDrawBlendMode, 2)
HM_LATE(Sdl, SDL_SetRenderDrawColor, 5)
HM_LATE(Sdl, SDL_SetRenderTarget, 2)
HM_LATE(Sdl, SDL_SetSurfaceBlendMode, 2)
HM_LATE(Sdl, SDL_SetTextureAlphaMod, 2)
HM_LATE(Sdl, SDL_SetTextureBlendMode, 2)
HM_LATE(Sdl, SDL_SetTextureColorMod, 4)
HM_LATE(Sdl, SDL_SetTextureScaleMode, 2)
HM_LATE(Sdl, SDL_SetWindowFullscreen, 2)
HM_LATE(Sdl, SDL_TLSCleanup, 0)
HM_LATE(Sdl, SDL_UnlockSurface, 1)
HM_LATE(Sdl, SDL_UpperBlit, 4)
HM_LATE(Sdl, SDL_WaitEventTimeout, 2)
HM_LATE(Sdl, SDL_free, 1)
HM_LATE(Sdl, SDL_setenv, 3)

HM_LATE(Image, IMG_Init, 1)
HM_LATE(Image, IMG_Quit, 0)
HM_LATE(Image, IMG_Load, 1)
HM_LATE(Image, IMG_Load_RW, 2)
HM_LATE(Image, IMG_LoadSizedSVG_RW, 3)
HM_LATE(Image, IMG_SavePNG, 2)

HM_LATE(Ttf, TTF_Init, 0)
HM_LATE(Ttf, TTF_Quit, 0)
HM_LATE(Ttf, TTF_OpenFont, 2)
HM_LATE(Ttf, TTF_OpenFontRW, 3)
HM_LATE(Ttf, TTF_CloseFont, 1)
HM_LATE(Ttf, TTF_SetFontSize, 2)
HM_LATE(Ttf, TTF_SetFontOutline, 2)
HM_LATE(Ttf, TTF_SetFontWrappedAlign, 2)
HM_LATE(Ttf, TTF_FontHeight, 1)
HM_LATE(Ttf, TTF_FontLineSkip, 1)
HM_LATE(Ttf, TTF_GlyphIsProvided32, 2)
HM_LATE(Ttf, TTF_GlyphMetrics32, 7)
HM_LATE(Ttf, TTF_RenderUTF8_Blended, 3)
HM_LATE(Ttf, TTF_RenderUTF8_Blended_Wrapped, 4)

HM_LATE(Mixer, Mix_OpenAudio, 4)
HM_LATE(Mixer, Mix_CloseAudio, 0)
HM_LATE(Mixer, Mix_AllocateChannels, 1)
HM_LATE(Mixer, Mix_LoadWAV, 1)
HM_LATE(Mixer, Mix_FreeChunk, 1)
HM_LATE(Mixer, Mix_PlayChannel, 3)
HM_LATE(Mixer, Mix_HaltChannel, 1)
HM_LATE(Mixer, Mix_Playing, 1)
HM_LATE(Mixer, Mix_Pause, 1)
HM_LATE(Mixer, Mix_Resume, 1)
HM_LATE(Mixer, Mix_Volume, 2)
HM_LATE(Mixer, Mix_ChannelFinished, 1)
