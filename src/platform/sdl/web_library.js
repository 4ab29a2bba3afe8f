// The browser build's own JavaScript, linked into the program (--js-library): what its C++
// side calls on the page. Plain functions only; emscripten's JavaScript compiler reads this.
mergeInto(LibraryManager.library, {
  // One write of the save folder to IndexedDB at a time, and one more after it if anything
  // was flushed meanwhile. page.js's saveWritten() resolves once nothing is left to write.
  hm_write_save_through: function() {
    var state = Module.hmSave || (Module.hmSave = {busy: false, again: false, waiters: []});
    if (state.busy) {
      state.again = true;
      return;
    }
    state.busy = true;
    var done = function(err) {
      if (err) Module.printErr('save: could not write to the browser\'s storage: ' + err);
      if (state.again) {
        state.again = false;
        FS.syncfs(false, done);
        return;
      }
      state.busy = false;
      state.waiters.splice(0).forEach(function(resolve) { resolve(!err); });
    };
    FS.syncfs(false, done);
  },

  // The first scene's pictures page.js read from its cache storage before the program ran
  // (Module.hmKeptPictures), copied into the program's memory once.
  hm_take_kept_pictures__deps: ['malloc'],
  hm_take_kept_pictures: function(bytesOut) {
    var kept = Module.hmKeptPictures;
    Module.hmKeptPictures = null;
    if (!kept || !kept.length) return 0;
    var block = _malloc(kept.length);
    if (!block) return 0;
    HEAPU8.set(kept, block);
    HEAPU32[bytesOut >> 2] = kept.length;
    return block;
  },
  hm_keep_pictures: function(block, bytes) {
    if (Module.hmKeepPictures) Module.hmKeepPictures(HEAPU8.slice(block, block + bytes));
  },

  // The page's own hooks (page.js), which tell the player and the tests.
  hm_tell_page_started: function() {
    if (Module.hmStarted) Module.hmStarted();
  },
  hm_tell_page_cannot_start: function(why) {
    if (Module.hmCannotStart) Module.hmCannotStart(UTF8ToString(why));
  },
});
