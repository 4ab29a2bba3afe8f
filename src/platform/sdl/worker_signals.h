#pragma once
// Worker threads of the desktop backend leave the quit signals to the frame thread.
//
// SDL turns SIGINT and SIGTERM into a quit event only when the frame thread next pumps events.
// A signal that the kernel hands to a worker thread does not interrupt the frame thread's wait,
// so a hidden window, which gets no other events, would never see it. SDL masks these signals
// in the threads it starts; threads started with std::thread must do it themselves, first thing.

#include <pthread.h>
#include <signal.h>

namespace engine {

inline void BlockQuitSignalsOnThisThread() {
    sigset_t quit;
    sigemptyset(&quit);
    sigaddset(&quit, SIGINT);
    sigaddset(&quit, SIGTERM);
    sigaddset(&quit, SIGHUP);
    sigaddset(&quit, SIGQUIT);
    pthread_sigmask(SIG_BLOCK, &quit, nullptr);
}

}  // namespace engine
