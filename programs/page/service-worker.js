// The page offline (made into service-worker.js by the build, which fills in
// the build's name and its files with the SHA-256 of each). Installing
// caches every file of the page under a name tied to the build, and only
// when every file is the one the build made: a deploy caught half-copied
// (a new page with an old style sheet, say) is refused, and the next
// visit tries again. Activating removes every other build's cache, so the
// cache always holds one whole build.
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
// [name, SHA-256 in hex]
const kFiles = [@FILES@];

// The file as served, or an error when it is not the one the build made.
async function FetchChecked(file, hash) {
  // Past the browser's HTTP cache, so the file is the server's.
  const request = new Request(file, { cache: 'reload' });
  const response = await fetch(request);
  if (!response.ok) throw new Error(`${file}: status ${response.status}`);
  const bytes = await response.clone().arrayBuffer();
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  const served = Array.from(digest, byte => byte.toString(16).padStart(2, '0')).join('');
  if (served !== hash) throw new Error(`${file} is not this build's`);
  return { request, response };
}

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    // Every file checked before any is kept, so a refused build leaves no
    // cache under its name.
    const checked = await Promise.all(kFiles.map(([file, hash]) => FetchChecked(file, hash)));
    const cache = await caches.open(kCache);
    try {
      for (const { request, response } of checked) await cache.put(request, response);
    } catch (error) {
      await caches.delete(kCache);
      throw error;
    }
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
