// SPDX-License-Identifier: MIT
// The page's side of the web back-end, for WebWidgetSet.cpp: the elements behind the window
// and the controls, adopted as the build wrote them (the form compiler's page: its look and
// geometry as rules, brywen.css the rest), and what the page reports of them. An element is
// known to C++ by its number in Dom.peers. Beside this file: WebFit.js (the form's zoom),
// WebTab.js (Tab), WebButtons.js (the pointer), WebBox.js (the error box), WebReplay.js
// (what came before the program) and WebEarly.js (the page's own script, until then). What
// the page sets on the fly goes through the CSSOM, which its Content-Security-Policy allows
// where it refuses style attributes.

mergeInto(LibraryManager.library, {
  $Dom: {
    peers: [null],
    windows: [],
    // How the focus that comes next comes to a field, for TEdit::Enter: 0 the page's Tab,
    // 1 a press on that field (Dom.pressed), 3 anything the page cannot attribute.
    entry: 3,
    pressed: null,
    // True while what came before the program is told to the core: what it shows was shown then.
    replaying: false,

    text: function(ptr, length) {
      var at = ptr >> 1, text = '';
      // In slices: one call with a million arguments would overflow the stack.
      for (var i = 0; i < length; i += 8192)
        text += String.fromCharCode.apply(null, HEAPU16.subarray(at + i, at + Math.min(length, i + 8192)));
      return text;
    },
    // Every live region emptied at once: what the page had announced, shown again when a box
    // closes, would be announced again.
    silence: function() {
      Dom.peers.forEach(function(p) {
        if (!p || !p.live) return;
        clearTimeout(p.quiet);
        p.live.forEach(function(region) { region.textContent = ''; });
      });
    },
    add: function(peer) {
      Dom.peers.push(peer);
      return Dom.peers.length - 1;
    },
    // The element the page was built with under this id, if it is of the tag asked for.
    built: function(name, nameLength, tag) {
      var element = document.getElementById(Dom.text(name, nameLength));
      return element && element.tagName === tag && !element.brywenPeer ? element : null;
    },
    // Every report to the core goes through here; a test that has set window.brywenTrace to
    // an array reads them there.
    tell: function(name, call, args) {
      if (window.brywenTrace) brywenTrace.push([name].concat(args.slice(1)));
      return call.apply(null, args);
    },
    peerOf: function(element) {
      return Dom.peers.find(function(other) { return other && other.element === element; });
    },
    control: function(element, get, set, builtText) {
      element.brywenPeer = true;
      // The element is the peer made with the core's first text already (the build wrote it
      // in): set again, it would wipe what was typed before the program came.
      var peer = {element: element, get: get, fresh: true};
      peer.set = function(text) {
        var fresh = peer.fresh;
        peer.fresh = false;
        if (!fresh || text !== builtText) set(text);
      };
      return Dom.add(peer);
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

  brywen_edit__deps: ['$Dom', 'brywen_enter'],
  brywen_edit: function(name, nameLength, core) {
    var element = Dom.built(name, nameLength, 'INPUT');
    if (!element) return 0;
    element.addEventListener('pointerdown', function() { Dom.pressed = element; });
    element.addEventListener('focus', function() {
      var how = Dom.pressed === element ? 1 : Dom.entry;
      Dom.entry = 3;
      Dom.pressed = null;
      Dom.tell('enter', _brywen_enter, [core, how]);
    });
    var id = Dom.control(element, function() { return element.value; },
                         function(text) { element.value = text; }, element.defaultValue);
    Dom.peers[id].core = core;
    return id;
  },

  brywen_select_all__deps: ['$Dom'],
  brywen_select_all: function(peer) {
    if (!Dom.replaying) Dom.peers[peer].element.select();
  },

  brywen_focus__deps: ['$Dom', 'brywen_enter'],
  brywen_focus: function(peer) {
    var p = Dom.peers[peer];
    // What came before the program: the focus went where it went then, and the core hears of
    // the entry its move made.
    if (Dom.replaying) Dom.tell('enter', _brywen_enter, [p.core, 3]);
    else p.element.focus({preventScroll: true});
  },

  brywen_label__deps: ['$Dom'],
  brywen_label: function(name, nameLength, live) {
    // The line is the element's own text, an anonymous flex item, which overflows at both
    // ends when centred. In a span of its own, WebKitGTK would show screen readers no text.
    var element = Dom.built(name, nameLength, 'DIV');
    if (!element) return 0;
    var id = Dom.control(element, function() { return element.textContent; },
                         function(text) { element.textContent = text; }, element.textContent);
    // Whether it is a live region is the core's to say (TLabel::LiveRegion). The line itself
    // is read as text where it stands (a status role would have Orca's browse mode read only
    // "status bar"); what it announces goes through two hidden live regions of its own.
    if (live) {
      Dom.peers[id].live = [0, 1].map(function() {
        var region = document.createElement('div');
        region.className = 'brywen-live';
        region.setAttribute('aria-live', 'polite');
        element.after(region);
        return region;
      });
      Dom.peers[id].turn = 0;
    }
    return id;
  },

  // Each announcement is written into the region left empty the time before, so that the
  // same line again is new text to the browser too, and in the second region with a
  // no-break space after it, which Orca trims from what it says: Orca drops a live region's
  // insertion of the very text it was told last. The text goes again a second later, when
  // the screen reader has it: read on in the page, the line is found once, in the label.
  brywen_announce__deps: ['$Dom'],
  brywen_announce: function(peer) {
    var p = Dom.peers[peer], regions = p.live;
    if (!regions) return;
    var region = regions[p.turn];
    regions[1 - p.turn].textContent = '';
    region.textContent = p.get() + (p.turn ? '\u00a0' : '');
    p.turn = 1 - p.turn;
    clearTimeout(p.quiet);
    p.quiet = setTimeout(function() { region.textContent = ''; }, 1000);
  },

  brywen_describe__deps: ['$Dom'],
  brywen_describe: function(peer, accessibleName, accessibleNameLength, description, descriptionLength) {
    // The build's note beside the element (in reading order already), told the core's words.
    var p = Dom.peers[peer], element = p.element;
    var given = Dom.text(accessibleName, accessibleNameLength);
    if (given) element.setAttribute('aria-label', given);
    var note = document.getElementById(element.id + '-description');
    if (note) {
      var text = Dom.text(description, descriptionLength);
      if (note.textContent !== text) note.textContent = text;
      p.note = note;
    }
  },

  brywen_set_text__deps: ['$Dom'],
  brywen_set_text: function(peer, text, length) {
    Dom.peers[peer].set(Dom.text(text, length));
  },

  brywen_text_length__deps: ['$Dom'],
  brywen_text_length: function(peer) {
    return Dom.peers[peer].get().length;
  },

  brywen_copy_text__deps: ['$Dom'],
  brywen_copy_text: function(peer, out) {
    // The heap's view held in a local: the loop then runs without looking it up each time.
    var text = Dom.peers[peer].get(), heap = HEAPU16, at = out >> 1, length = text.length;
    for (var i = 0; i < length; ++i) heap[at + i] = text.charCodeAt(i);
  },

  brywen_destroy__deps: ['$Dom'],
  brywen_destroy: function(peer) {
    var p = Dom.peers[peer];
    if (p.gone) p.gone();
    p.element.remove();
    if (p.note) p.note.remove();
    Dom.peers[peer] = null;
    var at = Dom.windows.indexOf(p);
    if (at >= 0) Dom.windows.splice(at, 1);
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

  brywen_show__deps: ['$Dom', '$Fit', '$Replay', 'brywen_window_focused'],
  brywen_show: function(form) {
    var p = Dom.peers[form];
    Fit.fit();
    var early = window.brywenEarly;
    window.brywenEarly = null;
    // Shown long ago, before the program came: the core hears of it in turn.
    if (early) Replay.run(early, p);
    else Dom.tell('window', _brywen_window_focused, [p.core]);
  },

  brywen_post__deps: ['brywen_run_posted'],
  brywen_post: function() {
    // A task of its own: it runs once the event now being dispatched is done with.
    setTimeout(_brywen_run_posted, 0);
  },
});
