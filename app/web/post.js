// The end of brywen.js. The script loads async, to fetch and compile the wasm while the
// document is still being read; main waits for the document, which it builds on.
if (document.readyState === 'loading') {
  addRunDependency('document');
  document.addEventListener('DOMContentLoaded', function() { removeRunDependency('document'); });
}
// The page's files kept for offline use, once the page itself has loaded (which it may have
// by the time this runs) and its wasm is in hand, for the worker to take (brywen.js's
// start). Where service workers are not to be had (a file: URL, say), the page works on
// without.
if ('serviceWorker' in navigator) {
  var registerWorker = function() {
    wasmHandedOver.then(function() { return navigator.serviceWorker.register('sw.js'); }).catch(function() {});
    // A hand-over made while one worker gave way to the next has no worker left to take it:
    // once one serves and none is on its way, it goes.
    navigator.serviceWorker.ready.then(function(registration) {
      if (registration.installing || registration.waiting) return;
      var scope = new URL('./', new URL('sw.js', document.baseURI)).href;
      return caches.delete('brywen ' + scope + ' page');
    }).catch(function() {});
  };
  if (document.readyState === 'complete') registerWorker();
  else window.addEventListener('load', registerWorker);
}
