// SPDX-License-Identifier: MIT
// Tab and Shift+Tab between the form's stops, in the core's order, moved by the page: the
// browser's own move would select the field's text itself, which is the core's to do. Past
// the first or the last stop the browser takes the focus on, out of the page. The key is
// known by its code: WebKitGTK names a Shift+Tab's key no key at all.

mergeInto(LibraryManager.library, {
  $Tab__deps: ['$Dom'],
  $Tab: {
    key: function(event) {
      if (event.keyCode !== 9 || event.ctrlKey || event.altKey || event.metaKey) return;
      var form = Dom.windows.find(function(peer) { return peer.element.contains(event.target); });
      var at = form ? form.stops.indexOf(event.target) : -1;
      if (at < 0) return;
      var next = form.stops[at + (event.shiftKey ? -1 : 1)];
      if (!next) return;
      event.preventDefault();
      Dom.entry = 0;
      next.focus();
    },
  },
});
