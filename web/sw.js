// The service worker: keeps one build of the game in the browser's cache, so that after the
// first visit the game starts with the network off. The build step (tools/web_offline.py) fills
// in the build's name (a digest of every file it ships) and the list of those files.
//
// A new build has a new name: the browser sees this file change on a visit, installs the new
// build's files beside the old ones and then drops the old cache; the visit after that runs the
// new build. The save lives in IndexedDB, which no cache change touches.

const BUILD = "@BUILD@";
const FILES = "@FILES@";
const CACHE = "hamster-mine-" + BUILD;

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      // Checked with the server, so no older copy is kept under the new build's name; the
      // files the page has just fetched come back as "not modified", not a second download.
      await cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" })));
      await self.skipWaiting();
    })()
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name.startsWith("hamster-mine-") && name !== CACHE) await caches.delete(name);
      }
      await self.clients.claim();
    })()
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      // A page address ("./", "./?seed=1") is the page itself.
      const key = request.mode === "navigate" ? "./" : request;
      const hit = await cache.match(key, { ignoreSearch: request.mode === "navigate" });
      return hit || fetch(request);
    })()
  );
});
