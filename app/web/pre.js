// The start of brywen.js. The page fetches its wasm itself rather than leave it to the
// runtime: on a first visit it hands the worker to come a copy of the very response, which
// the worker keeps if it is byte for byte the build's (sw.js), instead of asking again.
var wasmHandedOver = Promise.resolve();
Module['instantiateWasm'] = function(imports, receive) {
  var url = wasmBinaryFile;
  var instantiate = function(response) {
    var bytes = function() {
      // A server that calls the wasm something else than application/wasm: compiled whole.
      return fetch(url, {credentials: 'same-origin'})
        .then(function(again) { return again.arrayBuffer(); })
        .then(function(buffer) { return WebAssembly.instantiate(buffer, imports); });
    };
    return (WebAssembly.instantiateStreaming ? WebAssembly.instantiateStreaming(response, imports).catch(bytes)
                                             : bytes());
  };
  wasmHandedOver = fetch(url, {credentials: 'same-origin'}).then(function(response) {
    if (!response.ok) throw new Error(url + ': ' + response.status);
    // Only while no worker serves the page: one that does has the file already.
    var copy = 'serviceWorker' in navigator && !navigator.serviceWorker.controller && self.caches
               ? response.clone() : null;
    instantiate(response).then(function(result) { receive(result.instance, result.module); }, abort);
    if (copy) {
      // The worker's name for the hand-over (the worker's scope is sw.js's folder); none
      // where a worker is there already, only not serving this load (a forced reload).
      var scope = new URL('./', new URL('sw.js', document.baseURI)).href;
      return navigator.serviceWorker.getRegistration().then(function(registration) {
        if (!registration || !registration.active)
          return caches.open('brywen ' + scope + ' page').then(function(c) { return c.put(url, copy); });
      }).catch(function() {}); // the worker then fetches it itself
    }
  }, abort);
  return {};
};
