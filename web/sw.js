// The page's service worker: keeps every file of one build in a cache named
// after the build's version, serves them from there (so the game plays
// offline once it was played whole), and when a new build is deployed
// (this file changes with every build) caches the new one and drops the old.
// Of the packs of the pictures with words it keeps those of the language
// the page registered it with (sw.js?lang=CODE) and of every language the
// page fetches later.
"use strict";

const VERSION = "@VERSION@";
const FILES = ["@FILES@"];
const LANGUAGE_FILES = {"@LANGUAGE_FILES@": []};
const LANGUAGE = new URL(self.location.href).searchParams.get("lang") || "en";
const KEPT = new Set(FILES.concat(...Object.values(LANGUAGE_FILES)));
const CACHE = "joyfulday-" + VERSION;
const PREFIX = "joyfulday-";

self.addEventListener("install", (event) => {
  // A new build takes over as soon as it is cached (not awaited: the wait
  // would hold the installation up).
  self.skipWaiting();
  // Files already in the cache (a new worker of the same build) are not fetched again.
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const missing = [];
    for (const file of FILES.concat(LANGUAGE_FILES[LANGUAGE] || [])) if (!(await cache.match(file))) missing.push(file);
    await cache.addAll(missing);
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) if (key.startsWith(PREFIX) && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page opens with a query (its options): it is one file.
    const hit = request.mode === "navigate" ? await cache.match("index.html")
                                            : await cache.match(request, { ignoreSearch: true });
    if (hit) return hit;
    const response = await fetch(request);
    // Another language's pictures, fetched once it is shown, stay too.
    const file = new URL(request.url).pathname.replace(/^.*?\/(packs\/)/, "$1");
    if (response.ok && KEPT.has(file)) await cache.put(request, response.clone());
    return response;
  })());
});
