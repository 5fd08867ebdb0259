// Keeps the page's own files for play without a network. One cache per build, filled whole and
// checked against the build's version before it is used, so a page never runs a mix of two
// builds' files; the services' routes are never touched and always go to the network.
"use strict";
const VERSION = "@PAGE_VERSION@";
const CACHE = "kolbrisk-" + VERSION;
// In the order the build hashes them for VERSION; the scripts, the wasm and the data under the
// names this build gave them.
const FILES = [@PAGE_FILES@];

async function hex(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, b => b.toString(16).padStart(2, "0")).join("");
}

// Every file fetched afresh (an unchanged one costs a 304 from the browser's HTTP cache); a set
// that does not hash to VERSION is a build caught half written, and the install fails, to be
// tried again on the next load, while the old build keeps serving.
async function install() {
  const answers = await Promise.all(FILES.map(async path => {
    const answer = await fetch(path, {cache: "no-cache"});
    if (!answer.ok) {
      throw new Error(path + " answered " + answer.status);
    }
    return answer;
  }));
  const bodies = await Promise.all(answers.map(a => a.clone().arrayBuffer()));
  const hashes = await Promise.all(bodies.map(hex));
  const version = await hex(new TextEncoder().encode(hashes.join("")));
  if (version !== VERSION) {
    throw new Error("the page's files are not all of build " + VERSION);
  }
  await caches.delete(CACHE);
  const cache = await caches.open(CACHE);
  await Promise.all(FILES.map((path, i) => cache.put(path, answers[i])));
  await self.skipWaiting();
}

self.addEventListener("install", event => event.waitUntil(install()));

self.addEventListener("activate", event => event.waitUntil((async () => {
  for (const name of await caches.keys()) {
    if (name.startsWith("kolbrisk-") && name !== CACHE) {
      await caches.delete(name);
    }
  }
  await self.clients.claim();
})()));

// The page's own address carries the links' queries ("/?challenge=…", "/?watch=…"): it is the
// same page, whose script reads them. Any other file with a query is not one of ours.
self.addEventListener("fetch", event => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin ||
      !FILES.includes(url.pathname) || (url.search !== "" && url.pathname !== "/")) {
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(url.pathname)) || fetch(event.request);
  })());
});

// What this worker itself downloaded, for the page's byte count: its fetches are not the page's.
self.addEventListener("message", event => {
  if (event.data === "kolbrisk-transferred") {
    const bytes = performance.getEntriesByType("resource").reduce((n, e) => n + e.transferSize, 0);
    event.source.postMessage({transferred: bytes});
  }
});
