// The page's files kept for offline use, once the page itself has loaded. Where service
// workers are not to be had (a file: URL, say), the page works on without.
if ('serviceWorker' in navigator) {
  window.addEventListener('load', function() {
    navigator.serviceWorker.register('sw.js').catch(function() {});
  });
}
