// Keeps the game playable offline. Every file of the page is fetched from the network when
// there is one (so an update shows at once) and a copy kept; without a network the copies
// answer, so a second visit plays offline.
"use strict";

var CACHE = "lastseat-v1";
var FILES = ["./", "index.html", "page.js", "page.css", "manifest.webmanifest", "game.js",
             "game.wasm", "game.data", "icon-256.png", "icon-512.png"];

self.addEventListener("install", function (event) {
    event.waitUntil(caches.open(CACHE).then(function (cache) {
        return cache.addAll(FILES);
    }).then(function () {
        return self.skipWaiting();
    }));
});

self.addEventListener("activate", function (event) {
    event.waitUntil(caches.keys().then(function (names) {
        return Promise.all(names.filter(function (n) { return n !== CACHE; })
            .map(function (n) { return caches.delete(n); }));
    }).then(function () {
        return self.clients.claim();
    }));
});

self.addEventListener("fetch", function (event) {
    var request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
    event.respondWith(fetch(request).then(function (response) {
        if (response.ok) {
            var copy = response.clone();
            caches.open(CACHE).then(function (cache) { cache.put(request, copy); });
        }
        return response;
    }).catch(function () {
        return caches.match(request, {ignoreSearch: true}).then(function (hit) {
            return hit || Response.error();
        });
    }));
});
