/*
 * Deletes and flushes go to the wrapped store first; the page's write-through follows, and a
 * failed flush skips it.
 */
#include "platform/sdl/web_save.h"

extern "C" void hm_write_save_through();  // web_library.js

namespace engine {

void WebSave::WriteThrough() {
    hm_write_save_through();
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
