// The page around the game: one tab owns the save, the save folder is filled from IndexedDB
// before the game starts, and the page's life (hidden, shown, left) is handed to the game.
// window.hamsterMine.automation(line) answers one automation command with one JSON line.
'use strict';

(() => {
  const kLockName = 'hamster-mine-save';
  const kSaveFolder = '/save';
  const kOtherTab = 'ハムスターマインはほかのタブで遊んでいます。\nこのタブを閉じてください。';
  const kCannotStart = 'ゲームを始められませんでした。';
  // The build's name (filled in by tools/web_offline.py): the first scene's pictures are kept
  // for this build only.
  const kBuild = "@BUILD@";
  const kPicturesPrefix = 'kept-pictures-';
  const kPictures = kPicturesPrefix + kBuild;
  const kFirstScene = 'first-scene';

  const page = {
    started: false,
    refused: false,
    startedPromise: null,
    // Resolves once this visit has kept the first scene's pictures for the next (true), or
    // had none to keep (it took them from an earlier one).
    picturesKept: null,
    automation: () => JSON.stringify({ok: false, error: 'the game has not started'}),
    // Resolves once every flush so far is in IndexedDB.
    saveWritten: () => new Promise((resolve) => {
      const state = Module.hmSave;
      if (!state || !state.busy) resolve(true);
      else state.waiters.push(resolve);
    }),
  };
  window.hamsterMine = page;

  function showMessage(text) {
    const box = document.getElementById('message');
    box.textContent = text;
    box.style.whiteSpace = 'pre-line';
    document.body.classList.add('message');
  }

  // Holds the save for as long as this tab lives, or tells that another tab does. Web Locks
  // where the page may use them (a secure context); elsewhere (a phone on the local network,
  // plain http) the tabs of the game ask each other over a BroadcastChannel.
  function ownTheSave() {
    if (navigator.locks) {
      return new Promise((resolve) => {
        navigator.locks.request(kLockName, {ifAvailable: true}, (lock) => {
          resolve(lock !== null);
          return lock ? new Promise(() => {}) : undefined;  // kept until the tab goes
        });
      });
    }
    return new Promise((resolve) => {
      const channel = new BroadcastChannel(kLockName);
      let owner = false;
      channel.onmessage = (e) => {
        if (e.data === 'who' && owner) channel.postMessage('mine');
        if (e.data === 'mine' && !owner) {
          channel.close();
          resolve(false);
        }
      };
      channel.postMessage('who');
      setTimeout(() => {
        owner = true;
        resolve(true);
      }, 300);
    });
  }

  // A few of the desktop's options, from the address: ?seed=7&scene=Mine&automation&mute.
  function argumentsFromAddress() {
    const args = [];
    const query = new URLSearchParams(location.search);
    for (const name of ['seed', 'scene']) {
      if (query.has(name)) args.push('--' + name, query.get(name));
    }
    for (const name of ['automation', 'mute']) {
      if (query.has(name)) args.push('--' + name);
    }
    return args;
  }

  // The first scene's pictures as a returning visit left them (null when none), read while
  // the game's files are fetched. Cache storage is for secure pages only (https://,
  // localhost); elsewhere the game rasterises them every time.
  const keptPictures = (async () => {
    try {
      if (!self.caches) return null;
      const kept = await caches.match(kFirstScene, {cacheName: kPictures});  // makes none
      return kept ? new Uint8Array(await kept.arrayBuffer()) : null;
    } catch (err) {
      console.log('first pictures: could not read the cache: ' + err);
      return null;
    }
  })();

  // Once the game has shown its first picture and the page is idle (keeping them would hold
  // up the frames of the start), the game hands over the first scene's pictures when it
  // rasterised them; they are kept for the next visit, and those of other builds dropped.
  async function keepPictures(block) {
    try {
      await (await caches.open(kPictures)).put(kFirstScene, new Response(block));
      for (const name of await caches.keys()) {
        if (name.startsWith(kPicturesPrefix) && name !== kPictures) await caches.delete(name);
      }
      return true;
    } catch (err) {
      console.log('first pictures: could not keep them: ' + err);
      return false;
    }
  }
  let handedOver = false;  // keepPictures' promise once the game has handed them over
  function whenIdle() {
    return new Promise((resolve) => requestAnimationFrame(() => {
      if (self.requestIdleCallback) requestIdleCallback(resolve, {timeout: 3000});
      else setTimeout(resolve, 1000);
    }));
  }

  const started = new Promise((resolveStarted) => {
    window.Module = {
      canvas: document.getElementById('canvas'),
      arguments: argumentsFromAddress(),
      print: (text) => console.log(text),
      printErr: (text) => console.log(text),
      preRun: [() => {
        FS.mkdir(kSaveFolder);
        FS.mount(IDBFS, {}, kSaveFolder);
        Module.addRunDependency('pictures');
        keptPictures.then((block) => {
          Module.hmKeptPictures = block;
          Module.removeRunDependency('pictures');
        });
        Module.addRunDependency('save');
        FS.syncfs(true, (err) => {
          if (err) console.log('save: could not read the browser\'s storage: ' + err);
          Module.removeRunDependency('save');
        });
      }],
      hmKeepPictures: (block) => {
        handedOver = keepPictures(block);
      },
      hmStarted: () => {
        page.started = true;
        page.startedAt = performance.now();  // the first picture is drawn: since navigation, ms
        // and on the screen by the next animation frame
        requestAnimationFrame(() => {
          page.shownAt = performance.now();
        });
        keepForOffline();
        page.automation = (line) => Module.ccall('hm_automation', 'string', ['string'], [line]);
        page.picturesKept = whenIdle().then(() => {
          Module.ccall('hm_keep_first_scene', null, ['number'], [self.caches ? 1 : 0]);
          return handedOver;
        });
        resolveStarted(true);
      },
      hmCannotStart: (why) => {
        showMessage(kCannotStart + '\n' + why);
        resolveStarted(false);
      },
    };
  });
  page.startedPromise = started;

  // The service worker keeps this build for the next visits, with or without the network
  // (sw.js). Registered once the game runs, so that its copying, mostly answered by the
  // browser's own cache, never competes with the first start. Secure pages only (https://,
  // localhost): elsewhere the browser has no service workers and the game simply plays online.
  function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch(
        (err) => console.log('offline copy: the service worker was refused: ' + err));
  }

  // Sound may start only from a gesture: the first touch resumes SDL's audio context.
  const resumeSound = () => {
    const context = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  };
  for (const type of ['pointerdown', 'touchend', 'keydown'])
    window.addEventListener(type, resumeSound, {capture: true, passive: true});

  document.addEventListener('visibilitychange', () => {
    if (page.started) Module.ccall('hm_page_hidden', null, ['number'], [document.hidden ? 1 : 0]);
  });
  window.addEventListener('pagehide', () => {
    if (page.started) Module.ccall('hm_page_left', null, [], []);
  });
  // No page zoom or scroll from taps and pinches on the game.
  document.addEventListener('gesturestart', (e) => e.preventDefault());
  document.addEventListener('dblclick', (e) => e.preventDefault());

  ownTheSave().then((owner) => {
    if (!owner) {
      page.refused = true;
      showMessage(kOtherTab);
      return;
    }
    const script = document.createElement('script');
    script.src = 'hamster-mine.js';
    document.body.appendChild(script);
  });
})();
