// The page's service worker: keeps the files of one build in a cache named
// after the build's version and serves them from there, so the game opens
// and plays offline what it once brought. The page puts every pack into
// that cache as it arrives; the worker brings the rest of the build (the
// page, the program, the icons) when it installs. When a new build is
// deployed (this file changes with every build) its worker caches the new
// build, takes over the packs the two builds share (a pack's name holds a
// hash of its contents) and drops the old cache.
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
// Named after their contents: the same name in an older cache is the same file.
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;
const isPack = (file) => file.startsWith("packs/");

self.addEventListener("install", (event) => {
  // A new build takes over as soon as it is cached (not awaited: the wait
  // would hold the installation up).
  self.skipWaiting();
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const older = (await caches.keys()).filter((key) => key.startsWith(PREFIX) && key !== CACHE);
    const fetched = [];
    for (const file of FILES.concat(LANGUAGE_FILES[LANGUAGE] || [])) {
      if (await cache.match(file)) continue;  // a new worker of the same build, or a pack the page kept
      let copy = null;
      if (HASHED.test(file)) {
        for (const key of older) {
          copy = await (await caches.open(key)).match(file);
          if (copy) break;
        }
      }
      if (copy) await cache.put(file, copy);
      else if (!isPack(file)) fetched.push(file);  // packs come with the game, as it plays
    }
    await cache.addAll(fetched);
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
