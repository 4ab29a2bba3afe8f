#include "platform/sdl/x11_present.h"

#include <SDL_syswm.h>

#include <string>

#include "platform/log.h"

#if defined(HM_X11_PRESENT) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#define HM_HAS_X11_PRESENT 1
#endif

namespace engine {

#if defined(HM_HAS_X11_PRESENT)

namespace {

// X errors arrive at one handler for the whole process; while the image is set up (on the
// frame thread, SDL making no X calls meanwhile) they are caught here rather than ending it.
bool gSetUpFailed = false;
int NoteError(Display*, XErrorEvent*) {
    gSetUpFailed = true;
    return 0;
}

// Runs `calls` on `display` and waits for the server's answer; false when it raised an error.
template <typename Calls>
bool WithoutErrors(Display* display, Calls calls) {
    gSetUpFailed = false;
    XErrorHandler before = XSetErrorHandler(NoteError);
    const bool done = calls();
    XSync(display, False);
    XSetErrorHandler(before);
    return done && !gSetUpFailed;
}

// How long a picture may take to reach the server before SDL presents instead.
constexpr int kShownWithinMs = 250;

}  // namespace

struct X11Present::State {
    Display* display = nullptr;  // our own connection
    ::Window window = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    int completion = 0;  // the event type of "the server has taken the image"
    XShmSegmentInfo shm{};
    XImage* image = nullptr;
    SDL_Surface* pixels = nullptr;  // the image's pixels as a surface
    bool pending = false;           // a picture sent, its completion not yet seen
    std::vector<SDL_Rect> shown;

    ~State() {
        FreeImage();
        if (gc)
            XFreeGC(display, gc);
        if (display)
            XCloseDisplay(display);
    }

    void FreeImage() {
        if (!image)
            return;
        WaitUntilTaken();
        SDL_FreeSurface(pixels);
        pixels = nullptr;
        XShmDetach(display, &shm);
        XSync(display, False);
        XDestroyImage(image);  // the XImage only: its data is the shared segment
        shmdt(shm.shmaddr);
        image = nullptr;
        shm = {};
    }

    // An image of w × h pixels in shared memory, attached to the server; false when not.
    bool MakeImage(int w, int h) {
        image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr,
                                &shm, static_cast<unsigned>(w), static_cast<unsigned>(h));
        if (!image)
            return false;
        if (image->bits_per_pixel != 32 || image->byte_order != LSBFirst ||
            image->red_mask != 0xff0000 || image->green_mask != 0xff00 ||
            image->blue_mask != 0xff) {
            XDestroyImage(image);
            image = nullptr;
            return false;  // pixels in another layout than the window surface's
        }
        const size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(h);
        shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        shm.shmaddr = shm.shmid >= 0 ? static_cast<char*>(shmat(shm.shmid, nullptr, 0))
                                     : reinterpret_cast<char*>(-1);
        if (shm.shmaddr == reinterpret_cast<char*>(-1)) {
            if (shm.shmid >= 0)
                shmctl(shm.shmid, IPC_RMID, nullptr);
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        image->data = shm.shmaddr;
        shm.readOnly = False;
        const bool attached = WithoutErrors(display, [&] { return XShmAttach(display, &shm); });
        shmctl(shm.shmid, IPC_RMID, nullptr);  // gone once both sides let go
        pixels = attached
                     ? SDL_CreateRGBSurfaceWithFormatFrom(
                           shm.shmaddr, w, h, 32, image->bytes_per_line, SDL_PIXELFORMAT_RGB888)
                     : nullptr;
        if (!pixels) {
            if (attached) {
                XShmDetach(display, &shm);
                XSync(display, False);
            }
            XDestroyImage(image);
            shmdt(shm.shmaddr);
            image = nullptr;
            return false;
        }
        return true;
    }

    // Waits for the server to have taken the last picture sent; false when it does not.
    bool WaitUntilTaken() {
        while (pending) {
            // Often read already, along with the reply to an earlier request: then it is found
            // without asking the server. Nothing else comes on this connection.
            XEvent event;
            if (XCheckTypedEvent(display, completion, &event)) {
                pending = false;
                break;
            }
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            if (poll(&fd, 1, kShownWithinMs) <= 0)
                return false;
        }
        return true;
    }
};

std::unique_ptr<X11Present> X11Present::Start(SDL_Window* window, Log& log) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    auto state = std::make_unique<State>();
    state->display = XOpenDisplay(XDisplayString(info.info.x11.display));
    if (!state->display)
        return nullptr;
    int major = 0, minor = 0;
    Bool pixmaps = False;
    if (!XShmQueryVersion(state->display, &major, &minor, &pixmaps))
        return nullptr;
    state->completion = XShmGetEventBase(state->display) + ShmCompletion;
    state->window = info.info.x11.window;
    XWindowAttributes attributes;
    if (!WithoutErrors(state->display,
                       [&] {
                           return XGetWindowAttributes(state->display, state->window,
                                                       &attributes) != 0;
                       }) ||
        attributes.depth != 24) {
        return nullptr;
    }
    state->visual = attributes.visual;
    state->depth = attributes.depth;
    state->gc = XCreateGC(state->display, state->window, 0, nullptr);
    if (!state->gc || !state->MakeImage(attributes.width, attributes.height))
        return nullptr;
    log.Write("pictures shown through shared memory without waiting for the display");
    return std::unique_ptr<X11Present>(new X11Present(std::move(state), log));
}

SDL_Surface* X11Present::ImageFor(const SDL_Surface& surface) {
    State& s = *state_;
    if (surface.format->BytesPerPixel != 4 || surface.format->Rmask != 0xff0000 ||
        surface.format->Gmask != 0xff00 || surface.format->Bmask != 0xff) {
        return nullptr;
    }
    if (!s.WaitUntilTaken()) {
        log_.Write("the display did not take a picture in time: SDL shows them from now on");
        return nullptr;
    }
    if (!s.image || s.image->width != surface.w || s.image->height != surface.h) {
        s.FreeImage();
        if (!s.MakeImage(surface.w, surface.h)) {
            log_.Write("no shared image for the new window size: SDL shows the pictures");
            return nullptr;
        }
    }
    return s.pixels;
}

void X11Present::Show(const std::vector<SDL_Rect>& rects) {
    State& s = *state_;
    if (!s.image)
        return;
    const SDL_Rect whole{0, 0, s.image->width, s.image->height};
    s.shown.clear();
    for (const SDL_Rect& rect : rects) {
        SDL_Rect r;
        if (SDL_IntersectRect(&rect, &whole, &r))
            s.shown.push_back(r);
    }
    for (size_t i = 0; i < s.shown.size(); ++i) {
        const SDL_Rect& r = s.shown[i];
        // One event, when the server has taken the last of them (and so all before it).
        const bool last = i + 1 == s.shown.size();
        XShmPutImage(s.display, s.window, s.gc, s.image, r.x, r.y, r.x, r.y,
                     static_cast<unsigned>(r.w), static_cast<unsigned>(r.h), last ? True : False);
    }
    if (s.shown.empty())
        return;
    s.pending = true;
    XFlush(s.display);
}

X11Present::X11Present(std::unique_ptr<State> state, Log& log)
    : state_(std::move(state)), log_(log) {}

X11Present::~X11Present() = default;

#else

struct X11Present::State {};

std::unique_ptr<X11Present> X11Present::Start(SDL_Window*, Log&) {
    return nullptr;
}

SDL_Surface* X11Present::ImageFor(const SDL_Surface&) {
    return nullptr;
}

void X11Present::Show(const std::vector<SDL_Rect>&) {}

X11Present::X11Present(std::unique_ptr<State> state, Log& log)
    : state_(std::move(state)), log_(log) {}

X11Present::~X11Present() = default;

#endif

}  // namespace engine
