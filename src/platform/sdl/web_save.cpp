#include "platform/sdl/web_save.h"

#include <emscripten.h>

namespace engine {
namespace {

// One write at a time; one more after it if anything was flushed meanwhile. The page's
// hmSaveWritten() promise resolves once nothing is left to write (tests wait on it).
EM_JS(void, StartWriteThrough, (), {
    const state = Module.hmSave || (Module.hmSave = {busy : false, again : false, waiters : []});
    if (state.busy) {
        state.again = true;
        return;
    }
    state.busy = true;
    const done = (err) = > {
        if (err)
            Module.printErr("save: could not write to the browser's storage: " + err);
        if (state.again) {
            state.again = false;
            FS.syncfs(false, done);
            return;
        }
        state.busy = false;
        state.waiters.splice(0).forEach((resolve) = > resolve(!err));
    };
    FS.syncfs(false, done);
});

}  // namespace

void WebSave::WriteThrough() {
    StartWriteThrough();
}

void WebSave::DeleteAll() {
    store_.DeleteAll();
    WriteThrough();
}

bool WebSave::Flush() {
    if (!store_.Flush())
        return false;
    WriteThrough();
    return true;
}

}  // namespace engine
