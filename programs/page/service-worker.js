// The page offline (made into service-worker.js by the build, which fills in
// the build's name and its files). Installing caches every file of the page
// under a name tied to the build; activating removes every other build's
// cache, so the cache always holds one whole build. Requests go to the
// network first, so a new build runs as soon as it is served, and to this
// build's cache when the network fails.
'use strict';

const kCache = 'slopewright-@BUILD@';
const kFiles = [@FILES@];

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    // Past the browser's HTTP cache, so the files are this build's.
    await cache.addAll(kFiles.map(file => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', event => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    try {
      return await fetch(event.request, { cache: 'no-cache' });
    } catch (error) {
      const cache = await caches.open(kCache);
      const cached = await cache.match(event.request, { ignoreSearch: true });
      if (cached) return cached;
      throw error;
    }
  })());
});
