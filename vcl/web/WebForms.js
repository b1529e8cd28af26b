// SPDX-License-Identifier: MIT
// The form's window (WebForms.cpp): the page's main element, its caption the document's
// title; Tab between its stops; the form scaled to the window (brywen.zoom, from the first
// frame on), and whether the page is a phone's, where the error box spans the screen.

mergeInto(LibraryManager.library, {
  // Tab and Shift+Tab between the form's stops, in the core's order, moved by the page: the
  // browser's own move would select the field's text itself, which is the core's to do. Past
  // the first or the last stop the browser takes the focus on, out of the page. The key is
  // known by its code: WebKitGTK names a Shift+Tab's key no key at all.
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

  $Fit__deps: ['$Dom'],
  $Fit: {
    zoom: 1, // the box's: the form's on a phone, else none
    phone: false,
    fit: function() {
      var phone = brywen.coarse();
      Fit.phone = phone;
      Dom.windows.forEach(function(peer) {
        var zoom = brywen.zoom(peer.width, peer.height);
        // Unchanged, the form is not laid out again.
        if ((parseFloat(peer.element.style.zoom) || 1) !== zoom) peer.element.style.zoom = String(zoom);
        Fit.zoom = phone ? zoom : 1;
      });
    },
  },

  brywen_window__deps: ['$Dom', '$Fit', '$Tab'],
  brywen_window: function(name, nameLength, caption, captionLength, width, height, core) {
    var element = Dom.built(name, nameLength, 'MAIN'), heading = element && element.querySelector('h1');
    if (!heading) return 0;
    element.brywenPeer = true;
    var set = function(text) {
      if (document.title !== text) document.title = text;
      if (heading.textContent !== text) heading.textContent = text;
      element.setAttribute('aria-label', text);
    };
    set(Dom.text(caption, captionLength));
    var peer = {element: element, get: function() { return document.title; }, set: set,
                width: width, height: height, stops: [], core: core};
    Dom.windows.push(peer);
    if (Dom.windows.length === 1) {
      window.addEventListener('resize', Fit.fit);
      document.addEventListener('keydown', Tab.key, true);
      // What a press anywhere else came with is no field's.
      document.addEventListener('pointerdown', function() {
        Dom.entry = 3;
        Dom.pressed = null;
      }, true);
      document.addEventListener('click', function() { Dom.pressed = null; }, true);
    }
    return Dom.add(peer);
  },

  brywen_tab_order__deps: ['$Dom'],
  brywen_tab_order: function(form, peers, count) {
    // Stops in the tab sequence without an order of their own: the page moves between them.
    var stops = [];
    for (var i = 0; i < count; ++i) {
      var element = Dom.peers[HEAP32[(peers >> 2) + i]].element;
      element.tabIndex = 0;
      stops.push(element);
    }
    Dom.peers[form].stops = stops;
  },

  // The core's one way to move the focus.
  brywen_focus__deps: ['$Dom', 'brywen_enter'],
  brywen_focus: function(peer) {
    var p = Dom.peers[peer];
    // What came before the program: the focus went where it went then, and the core hears of
    // the entry its move made.
    if (Dom.replaying) Dom.tell('enter', _brywen_enter, [p.core, 3]);
    else p.element.focus({preventScroll: true});
  },

  brywen_show__deps: ['$Dom', '$Fit', '$Replay', 'brywen_window_focused'],
  brywen_show: function(form) {
    var p = Dom.peers[form];
    Fit.fit();
    var early = brywen.early;
    brywen.early = null;
    // Shown long ago, before the program came: the core hears of it in turn.
    if (early) Replay.run(early, p);
    else Dom.tell('window', _brywen_window_focused, [p.core]);
  },
});
