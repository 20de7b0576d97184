// The service worker: the page and its files are kept on the first visit,
// so the installed game starts and plays without a network. The page is
// asked of the network first (a new version shows at once), and comes from
// the cache when there is none; the files with a hashed name never change,
// so the cache answers them. The statistics, analytics and the remote
// configuration always go to the network: they wait for it as on the desktop.
'use strict';
// ./web writes the version and the list of the page's files here.
const VERSION = 'development';
const FILES = ['./'];
const CACHE = 'cannonfall-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

function isPageFile(url) {
  return url.origin === self.location.origin && FILES.some((file) => new URL(file, self.location).pathname === url.pathname);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (request.mode === 'navigate') {
    event.respondWith(
      fetch(request).catch(() => caches.match('./', { cacheName: CACHE }).then((page) => page || Response.error())),
    );
    return;
  }
  if (!isPageFile(url)) return;
  event.respondWith(caches.match(request, { cacheName: CACHE, ignoreSearch: true }).then((kept) => kept || fetch(request)));
});
