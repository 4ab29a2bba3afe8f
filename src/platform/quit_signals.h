#pragma once
// The signals a player's system sends the desktop game.
//
// Every signal that ends the game normally (SIGINT, SIGTERM, SIGHUP when the terminal it was
// started from closes, SIGQUIT) ends it the way quitting does, saving first. Under the game's
// own loop SDL turns SIGINT and SIGTERM into its quit event, and SIGHUP and SIGQUIT are passed
// on to it as SIGTERM. Under automation, which waits on its input and keeps SDL's handlers off,
// and in a run without pictures, which does not start SDL, all four set a flag (cutting the
// automation's wait short: the protocol then quits as at the end of input).
//
// SIGPIPE and SIGXFSZ are ignored: a reader that closed the reply stream, or a file-size limit,
// then comes back as a write error on the call that met it, instead of ending the game unsaved.

namespace engine::quit_signals {

// First thing at start-up, before any thread or file write.
void IgnoreWriteSignals();
// Once SDL has started. `sdlHandlesQuit`: SDL's own handlers are on (not under automation).
void Route(bool sdlHandlesQuit);
// A quit signal arrived that SDL does not handle.
bool Requested();
// First thing on a thread the game starts itself (SDL masks its own): the quit signals are left
// to the frame thread. SDL turns them into its quit event only when that thread pumps events,
// and one handed to another thread would not cut the frame thread's wait short, so a hidden
// window, which gets no other events, would never see it. Not in builds without threads.
void BlockOnThisThread();

}  // namespace engine::quit_signals
