// sw.js -- Bubble Grove's service worker: the game plays offline from the second start on. When it installs it
// keeps every file of the page (the build writes their list and a version made of their content in here), so
// the first visit already leaves a whole copy; a new build is a new version, whose copy replaces the old one
// when it takes over. Requests go to the network first, so a new version is seen at once; the copy is used when
// the network fails.
'use strict';
const VERSION = 'BUILD_VERSION';
const FILES = ['BUILD_FILES'];
const PREFIX = 'bubble-grove-';
const CACHE = PREFIX + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Checked with the server, not taken from the browser's HTTP cache unasked: the copy must be this version's
    // files. What the page has just downloaded is not sent again (the server answers "not modified").
    await cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    try {
      return await fetch(request);
    } catch (error) {
      const cache = await caches.open(CACHE);
      // The page itself is asked for with its ?level= and ?seed=, the copy is kept without.
      const kept = await cache.match(request, { ignoreSearch: true });
      if (kept) return kept;
      throw error;
    }
  })());
});
