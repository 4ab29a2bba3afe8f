// SDL_image, SDL_ttf and SDL_mixer, loaded on their first call rather than with the program.
//
// Each of them pulls in a few dozen shared libraries of its own (codecs, a font shaper, a
// synthesiser), and the dynamic loader maps every one of them before main; a headless run
// draws nothing and plays nothing and should not wait for them. The program is linked against
// SDL only; every function of the three that the game calls is defined here and forwards to
// the real one, looked up in its library the first time it is called (then one indirect call).
// A library that cannot be loaded stops the program with one line, as a failed start-up call
// does. Builds that link the libraries themselves (the browser's) leave this file out.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

enum class Library { Image, Ttf, Mixer };

void* Open(Library library) {
    static const char* const kNames[] = {"libSDL2_image-2.0.so.0", "libSDL2_ttf-2.0.so.0",
                                         "libSDL2_mixer-2.0.so.0"};
    const char* name = kNames[static_cast<int>(library)];
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "hamster-mine: cannot load %s: %s\n", name, dlerror());
        std::exit(1);
    }
    return handle;
}

// Each library is opened once, by whichever thread calls into it first.
void* Handle(Library library) {
    switch (library) {
        case Library::Image: {
            static void* const image = Open(library);
            return image;
        }
        case Library::Ttf: {
            static void* const ttf = Open(library);
            return ttf;
        }
        case Library::Mixer:
            break;
    }
    static void* const mixer = Open(Library::Mixer);
    return mixer;
}

void* Find(Library library, const char* symbol) {
    void* found = dlsym(Handle(library), symbol);
    if (!found) {
        std::fprintf(stderr, "hamster-mine: no %s in its library: %s\n", symbol, dlerror());
        std::exit(1);
    }
    return found;
}

}  // namespace

// One forwarding definition: `ret name(params)` calls the real `name` with `args`.
#define HM_LATE(library, ret, name, params, args)                                  \
    extern "C" ret SDLCALL name params {                                           \
        static const auto real =                                                   \
            reinterpret_cast<ret(SDLCALL*) params>(Find(Library::library, #name)); \
        return real args;                                                          \
    }

HM_LATE(Image, int, IMG_Init, (int flags), (flags))
HM_LATE(Image, void, IMG_Quit, (void), ())
HM_LATE(Image, SDL_Surface*, IMG_Load, (const char* file), (file))
HM_LATE(Image, SDL_Surface*, IMG_Load_RW, (SDL_RWops * src, int freesrc), (src, freesrc))
HM_LATE(Image, SDL_Surface*, IMG_LoadSizedSVG_RW, (SDL_RWops * src, int width, int height),
        (src, width, height))
HM_LATE(Image, int, IMG_SavePNG, (SDL_Surface * surface, const char* file), (surface, file))

HM_LATE(Ttf, int, TTF_Init, (void), ())
HM_LATE(Ttf, void, TTF_Quit, (void), ())
HM_LATE(Ttf, TTF_Font*, TTF_OpenFont, (const char* file, int ptsize), (file, ptsize))
HM_LATE(Ttf, TTF_Font*, TTF_OpenFontRW, (SDL_RWops * src, int freesrc, int ptsize),
        (src, freesrc, ptsize))
HM_LATE(Ttf, void, TTF_CloseFont, (TTF_Font * font), (font))
HM_LATE(Ttf, int, TTF_SetFontSize, (TTF_Font * font, int ptsize), (font, ptsize))
HM_LATE(Ttf, void, TTF_SetFontOutline, (TTF_Font * font, int outline), (font, outline))
HM_LATE(Ttf, void, TTF_SetFontWrappedAlign, (TTF_Font * font, int align), (font, align))
HM_LATE(Ttf, int, TTF_FontHeight, (const TTF_Font* font), (font))
HM_LATE(Ttf, int, TTF_FontLineSkip, (const TTF_Font* font), (font))
HM_LATE(Ttf, int, TTF_GlyphIsProvided32, (TTF_Font * font, Uint32 ch), (font, ch))
HM_LATE(Ttf, int, TTF_GlyphMetrics32,
        (TTF_Font * font, Uint32 ch, int* minx, int* maxx, int* miny, int* maxy, int* advance),
        (font, ch, minx, maxx, miny, maxy, advance))
HM_LATE(Ttf, SDL_Surface*, TTF_RenderUTF8_Blended,
        (TTF_Font * font, const char* text, SDL_Color fg), (font, text, fg))
HM_LATE(Ttf, SDL_Surface*, TTF_RenderUTF8_Blended_Wrapped,
        (TTF_Font * font, const char* text, SDL_Color fg, Uint32 wrapLength),
        (font, text, fg, wrapLength))

HM_LATE(Mixer, int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize),
        (frequency, format, channels, chunksize))
HM_LATE(Mixer, void, Mix_CloseAudio, (void), ())
HM_LATE(Mixer, int, Mix_AllocateChannels, (int numchans), (numchans))
HM_LATE(Mixer, Mix_Chunk*, Mix_LoadWAV_RW, (SDL_RWops * src, int freesrc), (src, freesrc))
HM_LATE(Mixer, Mix_Chunk*, Mix_LoadWAV, (const char* file), (file))
HM_LATE(Mixer, void, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))
HM_LATE(Mixer, int, Mix_PlayChannelTimed, (int channel, Mix_Chunk* chunk, int loops, int ticks),
        (channel, chunk, loops, ticks))
HM_LATE(Mixer, int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops),
        (channel, chunk, loops))
HM_LATE(Mixer, int, Mix_HaltChannel, (int channel), (channel))
HM_LATE(Mixer, int, Mix_Playing, (int channel), (channel))
HM_LATE(Mixer, void, Mix_Pause, (int channel), (channel))
HM_LATE(Mixer, void, Mix_Resume, (int channel), (channel))
HM_LATE(Mixer, int, Mix_Volume, (int channel, int volume), (channel, volume))
HM_LATE(Mixer, void, Mix_ChannelFinished, (void(SDLCALL * channelFinished)(int channel)),
        (channelFinished))
