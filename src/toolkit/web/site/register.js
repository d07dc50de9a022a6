// Offline use, and a new build brought in at a moment that loses nothing.
// The worker (sw.js) takes over once every window of the site says it is at
// rest: the program ready and no timer running, so never during a game. This
// page keeps running the build it loaded, and starts the new one only when
// nothing on the screen would be lost: when the button that starts again is
// pressed, or when the page is out of sight showing just what it showed at
// its start. It ends the page's script (make_site.cmake), after the program.
(function() {
  if (!('serviceWorker' in navigator)) return;
  const HOUR = 60 * 60 * 1000;
  const body = document.body;
  const windowCount = () => document.querySelectorAll('#desk section.window').length;
  const restartButton = () => document.querySelector('#desk > button[data-name="restart"]');
  const atRest = () => body.dataset.ready === '1' && !(Number(body.dataset.timers) > 0);
  let startWindows = null; // the windows the program shows at its start
  const asStarted = () => atRest() && windowCount() === startWindows && !restartButton();

  let registration = null;
  let stale = false; // a newer build has taken over since this page loaded
  // To the new build's worker, installed or still installing.
  const tell = () => {
    const next = registration && (registration.waiting || registration.installing);
    if (next) next.postMessage({atRest: atRest()});
  };
  const startNewBuildIfSafe = () => {
    if (stale && document.visibilityState === 'hidden' && asStarted()) location.reload();
  };

  new MutationObserver(function() {
    if (startWindows === null && body.dataset.ready === '1') startWindows = windowCount();
    tell();
    startNewBuildIfSafe();
  }).observe(body, {attributes: true, attributeFilter: ['data-ready', 'data-timers']});
  // The program may be ready by now (its wasm compiled while the page loaded).
  if (body.dataset.ready === '1') startWindows = windowCount();
  // A window closed out of sight may leave just the menu.
  new MutationObserver(startNewBuildIfSafe).observe(document.getElementById('desk'), {childList: true});
  document.addEventListener('visibilitychange', startNewBuildIfSafe);
  // Starting again is a fresh start anyway: with a newer build, of that one.
  document.addEventListener('click', function(event) {
    const button = restartButton();
    if (!stale || !button || !button.contains(event.target)) return;
    event.stopImmediatePropagation();
    location.reload();
  }, true);

  const worker = navigator.serviceWorker;
  const controlled = Boolean(worker.controller);
  worker.addEventListener('controllerchange', function() {
    if (controlled) stale = true;
  });
  worker.addEventListener('message', function(event) {
    if (event.data === 'state?' && event.source) event.source.postMessage({atRest: atRest()});
  });
  addEventListener('load', function() {
    worker.register('sw.js', {updateViaCache: 'none'}).then(function(found) {
      registration = found;
      // One that began installing before this page loaded counts too.
      const watch = function(next) {
        if (next) next.addEventListener('statechange', function() { if (next.state === 'installed') tell(); });
      };
      found.addEventListener('updatefound', function() { watch(found.installing); });
      watch(found.installing);
      tell();
      // The browser looks at every start of the page; a page left open looks
      // every hour, unless a new build is on its way already (a look then can
      // hold up its take-over).
      setInterval(function() {
        if (!found.installing && !found.waiting) found.update().catch(function() {});
      }, HOUR);
    }, function() {});
  });
})();
