// The page offline, filled in by the build (the build's name, its files and
// the SHA-256 of each). Installing caches every file under a name tied to
// the build, and only when every file is the one the build made: a deploy
// caught half-copied is refused, and the next visit tries again.
// Activating removes every other build's cache.
//
// The page asks for its files by its build's name (?build=...), and each is
// cached under that address: this build's come from the cache, another
// build's from the network alone, so a page never runs on a mix of two
// builds. The rest, the page first, goes to the network first (a new build
// runs as soon as it is served) and to the cache when that fails. Where the
// browser takes routes, it does this without running the script, so a
// stopped worker does not hold the page up.
'use strict';

const kBuild = '@BUILD@';
const kCache = `slopewright-${kBuild}`;
// [name, SHA-256 in hex]
const kFiles = [@FILES@];

// The file as served, or an error when it is not the one the build made.
async function FetchChecked(file, hash) {
  // Past the HTTP cache, by the plain name a server never sends as immutable.
  const response = await fetch(new Request(file, { cache: 'reload' }));
  if (!response.ok) throw new Error(`${file}: status ${response.status}`);
  const bytes = await response.clone().arrayBuffer();
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  const served = Array.from(digest, byte => byte.toString(16).padStart(2, '0')).join('');
  if (served !== hash) throw new Error(`${file} is not this build's`);
  return response;
}

// The address a file of this build is cached under, as the page asks for it.
function BuildAddress(file) {
  return new URL(`${file}?build=${kBuild}`, self.location).href;
}

// Without them, the fetch handler answers everything.
async function AddRoutes(event) {
  if (!('addRoutes' in event)) return;
  try {
    await event.addRoutes([
      { condition: { urlPattern: new URLPattern({ search: `build=${kBuild}` }) }, source: { cacheName: kCache } },
      { condition: { requestMode: 'navigate' }, source: 'race-network-and-fetch-handler' },
    ]);
  } catch {
    // As without routes.
  }
}

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    await AddRoutes(event);
    // Every file checked before any is kept, so a refused build leaves no
    // cache under its name.
    const checked = await Promise.all(kFiles.map(async ([file, hash]) => [BuildAddress(file), await FetchChecked(file, hash)]));
    const cache = await caches.open(kCache);
    try {
      for (const [address, response] of checked) await cache.put(address, response);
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
      const cached = await caches.match(event.request, { cacheName: kCache });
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
