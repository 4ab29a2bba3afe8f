/*
 * Installs the process's signal handlers and keeps the flag that Requested reads. Route chooses
 * between forwarding to SDL and setting that flag.
 */
#include "platform/quit_signals.h"

#include <pthread.h>
#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace engine::quit_signals {
namespace {

// A type and qualifier that a handler may write while normal code reads it; once set, it is never
// cleared.
volatile std::sig_atomic_t requested = 0;

// Does almost nothing because few calls are allowed inside a signal handler; raise is one of them.
void PassOnToSdl(int) {
    raise(SIGTERM);
}

void Note(int) {
    requested = 1;
}

void Install(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read of the automation's input is interrupted rather than resumed.
    action.sa_flags = 0;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void IgnoreWriteSignals() {
    Install(SIGPIPE, SIG_IGN);
    Install(SIGXFSZ, SIG_IGN);
}

void Route(bool sdlHandlesQuit) {
    if (sdlHandlesQuit) {
        Install(SIGHUP, PassOnToSdl);
        Install(SIGQUIT, PassOnToSdl);
        return;
    }
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        Install(signal, Note);
}

bool Requested() {
    return requested != 0;
}

void BlockOnThisThread() {
    sigset_t quit;
    sigemptyset(&quit);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&quit, signal);
    // Adds to the thread's mask, leaving signals it already blocks blocked.
    pthread_sigmask(SIG_BLOCK, &quit, nullptr);
}

}  // namespace engine::quit_signals
