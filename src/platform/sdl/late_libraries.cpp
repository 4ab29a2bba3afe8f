// SDL, SDL_image, SDL_ttf and SDL_mixer, loaded on their first call rather than with the
// program.
//
// Each of them pulls in a few dozen shared libraries of its own (the display, sound and input
// systems, codecs, a font shaper, a synthesiser), and the dynamic loader maps every one of
// them before main; a headless run draws nothing and plays nothing and should not wait for
// them (it calls no SDL function at all unless it takes a screenshot). Every function of the
// four that the game calls is defined here and forwards to the real one, looked up in its
// library the first time it is called (then one indirect call); the game is linked with
// --as-needed, so that SDL, whose every call it finds here, is not among its libraries. A
// function of SDL's called without its line here brings SDL back among them, which
// e2e_window_test reports. A library that cannot be loaded stops the program with one line, as
// a failed start-up call does. Builds that link the libraries themselves (the browser's) leave
// this file out.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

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
void* Handle(Library library) {
    switch (library) {
        case Library::Sdl: {
            static void* const sdl = Open(library);
            return sdl;
        }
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

HM_LATE(Sdl, SDL_Surface*, SDL_ConvertSurfaceFormat,
        (SDL_Surface * src, Uint32 pixel_format, Uint32 flags), (src, pixel_format, flags))
HM_LATE(Sdl, SDL_Surface*, SDL_CreateRGBSurfaceWithFormat,
        (Uint32 flags, int width, int height, int depth, Uint32 format),
        (flags, width, height, depth, format))
HM_LATE(Sdl, SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags),
        (window, index, flags))
HM_LATE(Sdl, SDL_Renderer*, SDL_CreateSoftwareRenderer, (SDL_Surface * surface), (surface))
HM_LATE(Sdl, SDL_Texture*, SDL_CreateTexture,
        (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
        (renderer, format, access, w, h))
HM_LATE(Sdl, SDL_Texture*, SDL_CreateTextureFromSurface,
        (SDL_Renderer * renderer, SDL_Surface* surface), (renderer, surface))
HM_LATE(Sdl, SDL_Window*, SDL_CreateWindow,
        (const char* title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags))
HM_LATE(Sdl, void, SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer))
HM_LATE(Sdl, void, SDL_DestroyTexture, (SDL_Texture * texture), (texture))
HM_LATE(Sdl, void, SDL_DestroyWindow, (SDL_Window * window), (window))
HM_LATE(Sdl, SDL_Surface*, SDL_DuplicateSurface, (SDL_Surface * surface), (surface))
HM_LATE(Sdl, int, SDL_FillRect, (SDL_Surface * dst, const SDL_Rect* rect, Uint32 color),
        (dst, rect, color))
HM_LATE(Sdl, void, SDL_FreeSurface, (SDL_Surface * surface), (surface))
HM_LATE(Sdl, const char*, SDL_GetCurrentVideoDriver, (void), ())
HM_LATE(Sdl, const char*, SDL_GetError, (void), ())
HM_LATE(Sdl, const char*, SDL_GetHint, (const char* name), (name))
HM_LATE(Sdl, Uint64, SDL_GetPerformanceCounter, (void), ())
HM_LATE(Sdl, Uint64, SDL_GetPerformanceFrequency, (void), ())
HM_LATE(Sdl, char*, SDL_GetPrefPath, (const char* org, const char* app), (org, app))
HM_LATE(Sdl, int, SDL_GetRenderDrawBlendMode, (SDL_Renderer * renderer, SDL_BlendMode* blendMode),
        (renderer, blendMode))
HM_LATE(Sdl, int, SDL_GetRenderDrawColor,
        (SDL_Renderer * renderer, Uint8* r, Uint8* g, Uint8* b, Uint8* a), (renderer, r, g, b, a))
HM_LATE(Sdl, SDL_Texture*, SDL_GetRenderTarget, (SDL_Renderer * renderer), (renderer))
HM_LATE(Sdl, int, SDL_GetRendererInfo, (SDL_Renderer * renderer, SDL_RendererInfo* info),
        (renderer, info))
HM_LATE(Sdl, int, SDL_GetRendererOutputSize, (SDL_Renderer * renderer, int* w, int* h),
        (renderer, w, h))
HM_LATE(Sdl, int, SDL_GetTextureBlendMode, (SDL_Texture * texture, SDL_BlendMode* blendMode),
        (texture, blendMode))
HM_LATE(Sdl, Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
HM_LATE(Sdl, void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
HM_LATE(Sdl, int, SDL_Init, (Uint32 flags), (flags))
HM_LATE(Sdl, int, SDL_InitSubSystem, (Uint32 flags), (flags))
HM_LATE(Sdl, int, SDL_LockSurface, (SDL_Surface * surface), (surface))
HM_LATE(Sdl, Uint32, SDL_MapRGB, (const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b),
        (format, r, g, b))
HM_LATE(Sdl, int, SDL_OpenURL, (const char* url), (url))
HM_LATE(Sdl, int, SDL_PeepEvents,
        (SDL_Event * events, int numevents, SDL_eventaction action, Uint32 minType, Uint32 maxType),
        (events, numevents, action, minType, maxType))
HM_LATE(Sdl, int, SDL_PollEvent, (SDL_Event * event), (event))
HM_LATE(Sdl, void, SDL_PumpEvents, (void), ())
HM_LATE(Sdl, int, SDL_QueryTexture,
        (SDL_Texture * texture, Uint32* format, int* access, int* w, int* h),
        (texture, format, access, w, h))
HM_LATE(Sdl, void, SDL_Quit, (void), ())
HM_LATE(Sdl, void, SDL_QuitSubSystem, (Uint32 flags), (flags))
HM_LATE(Sdl, SDL_RWops*, SDL_RWFromConstMem, (const void* mem, int size), (mem, size))
HM_LATE(Sdl, SDL_RWops*, SDL_RWFromFile, (const char* file, const char* mode), (file, mode))
HM_LATE(Sdl, int, SDL_RWclose, (SDL_RWops * context), (context))
HM_LATE(Sdl, int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer))
HM_LATE(Sdl, int, SDL_RenderCopy,
        (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
         const SDL_Rect* dstrect),
        (renderer, texture, srcrect, dstrect))
HM_LATE(Sdl, int, SDL_RenderCopyExF,
        (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
         const SDL_FRect* dstrect, const double angle, const SDL_FPoint* center,
         const SDL_RendererFlip flip),
        (renderer, texture, srcrect, dstrect, angle, center, flip))
HM_LATE(Sdl, int, SDL_RenderFillRect, (SDL_Renderer * renderer, const SDL_Rect* rect),
        (renderer, rect))
HM_LATE(Sdl, int, SDL_RenderGeometry,
        (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
         int num_vertices, const int* indices, int num_indices),
        (renderer, texture, vertices, num_vertices, indices, num_indices))
HM_LATE(Sdl, void, SDL_RenderPresent, (SDL_Renderer * renderer), (renderer))
HM_LATE(Sdl, int, SDL_RenderReadPixels,
        (SDL_Renderer * renderer, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch),
        (renderer, rect, format, pixels, pitch))
HM_LATE(Sdl, int, SDL_RenderSetClipRect, (SDL_Renderer * renderer, const SDL_Rect* rect),
        (renderer, rect))
HM_LATE(Sdl, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
HM_LATE(Sdl, int, SDL_SetRenderDrawBlendMode, (SDL_Renderer * renderer, SDL_BlendMode blendMode),
        (renderer, blendMode))
HM_LATE(Sdl, int, SDL_SetRenderDrawColor,
        (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a), (renderer, r, g, b, a))
HM_LATE(Sdl, int, SDL_SetRenderTarget, (SDL_Renderer * renderer, SDL_Texture* texture),
        (renderer, texture))
HM_LATE(Sdl, int, SDL_SetSurfaceBlendMode, (SDL_Surface * surface, SDL_BlendMode blendMode),
        (surface, blendMode))
HM_LATE(Sdl, int, SDL_SetTextureAlphaMod, (SDL_Texture * texture, Uint8 alpha), (texture, alpha))
HM_LATE(Sdl, int, SDL_SetTextureBlendMode, (SDL_Texture * texture, SDL_BlendMode blendMode),
        (texture, blendMode))
HM_LATE(Sdl, int, SDL_SetTextureColorMod, (SDL_Texture * texture, Uint8 r, Uint8 g, Uint8 b),
        (texture, r, g, b))
HM_LATE(Sdl, int, SDL_SetTextureScaleMode, (SDL_Texture * texture, SDL_ScaleMode scaleMode),
        (texture, scaleMode))
HM_LATE(Sdl, int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))
HM_LATE(Sdl, void, SDL_TLSCleanup, (void), ())
HM_LATE(Sdl, void, SDL_UnlockSurface, (SDL_Surface * surface), (surface))
HM_LATE(Sdl, int, SDL_UpperBlit,
        (SDL_Surface * src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect),
        (src, srcrect, dst, dstrect))
HM_LATE(Sdl, int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout))
HM_LATE(Sdl, void, SDL_free, (void* mem), (mem))
HM_LATE(Sdl, int, SDL_setenv, (const char* name, const char* value, int overwrite),
        (name, value, overwrite))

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
