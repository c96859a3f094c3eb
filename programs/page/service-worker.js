// The page offline (made into service-worker.js by the build, which fills in
// the build's name and its files). Installing caches every file of the page
// under a name tied to the build; activating removes every other build's
// cache, so the cache always holds one whole build.
//
// The page asks for its own files with its build's name in the address
// (?build=...). A file of this worker's build comes from the cache at once:
// the files of one build never change. A file of another build is the
// network's alone, so a page never runs on a mix of two builds. Everything
// else, the page itself first of all, goes to the network first, so a new
// build runs as soon as it is served, and to the cache when the network
// fails.
'use strict';

const kBuild = '@BUILD@';
const kCache = `slopewright-${kBuild}`;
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
  const build = new URL(event.request.url).searchParams.get('build');
  if (build === kBuild) {
    event.respondWith((async () => {
      const cached = await caches.match(event.request, { cacheName: kCache, ignoreSearch: true });
      return cached || fetch(event.request);
    })());
    return;
  }
  if (build !== null) return;
  event.respondWith((async () => {
    try {
      return await fetch(event.request, { cache: 'no-cache' });
    } catch (error) {
      const cached = await caches.match(event.request, { cacheName: kCache, ignoreSearch: true });
      if (cached) return cached;
      throw error;
    }
  })());
});
