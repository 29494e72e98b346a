// The page offline: every file of the page, as this build made it, in a cache named by the build's
// content (the list below, with each file's SHA-256, is written in at build time). A new build is a
// new list, so a new worker: it fetches every file afresh, checks each against its hash, and only a
// complete, matching set becomes its cache; then it takes over and the old build's cache goes. A page
// never sees a mix of two builds.
'use strict';
const kFiles = @FILES@;
const kCache = 'brisavel-@VERSION@';

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function fetchChecked(name, hash) {
  const response = await fetch(name, { cache: 'reload' });
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  const body = await response.clone().arrayBuffer();
  if (hex(await crypto.subtle.digest('SHA-256', body)) !== hash) throw new Error(`${name}: not this build's`);
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(Object.entries(kFiles).map(async ([name, hash]) => [name, await fetchChecked(name, hash)]));
    const cache = await caches.open(kCache);
    await Promise.all(responses.map(([name, response]) => cache.put(name, response)));
    // The running page has every file it needs already: the new build serves the next load.
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name !== kCache) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    const cached = request.mode === 'navigate' ? await cache.match('index.html') : await cache.match(request, { ignoreSearch: true });
    return cached || fetch(request);
  })());
});
