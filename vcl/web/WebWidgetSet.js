// SPDX-License-Identifier: MIT
// The page's side of the web back-end (WebImports.h): what every element shares, Post, and
// the replay of what came before the program. An element is known to C++ by its number in
// Dom.peers, adopted as the build wrote it (the form compiler's page: its look and geometry
// as rules, WebPage.css the rest). Beside this file, one for each unit the program's side
// has: WebForms.js (the window, Tab, the zoom), WebStdCtrls.js (the fields and the label),
// WebButtons.js (the button), WebErrorBox.js (the error box); and WebEarly.js, the page's
// own script until the program comes, whose window.brywen the others share. What the page
// sets on the fly goes through the CSSOM, which its Content-Security-Policy allows where it
// refuses style attributes.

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
    // Every report to the core goes through here; a test that has set brywen.trace to an
    // array reads them there.
    tell: function(name, call, args) {
      if (brywen.trace) brywen.trace.push([name].concat(args.slice(1)));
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

  // What came before the program (WebEarly.js's record), told the core once it has adopted
  // the form, in the order it happened: the window's first entry, each field's entry with its
  // cause, the button's pointer events and its assistive presses. What the core shows of it
  // was shown at the time, by the early script or the browser: the field's selection is not
  // made again (it may have been typed over since), the button's face is set as it ends.
  $Replay__deps: ['$Dom', 'brywen_enter', 'brywen_window_focused'],
  $Replay: {
    run: function(early, form) {
      early.stop();
      var held = null;
      Dom.replaying = true;
      try {
        early.events.forEach(function(event) {
          if (event.window) return Dom.tell('window', _brywen_window_focused, [form.core]);
          var peer = Dom.peerOf(event.field || event.button || event.assistive);
          if (!peer) return;
          if (event.field) Dom.tell('enter', _brywen_enter, [peer.core, event.how]);
          else if (event.assistive) peer.assistive();
          else held = peer.report(event.type, event.event) ? {peer: peer, pointer: event.event[3]} : null;
        });
      } finally {
        Dom.replaying = false;
      }
      if (held) held.peer.held(held.pointer);
    },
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

  brywen_post__deps: ['brywen_run_posted'],
  brywen_post: function() {
    // A task of its own: it runs once the event now being dispatched is done with.
    setTimeout(_brywen_run_posted, 0);
  },
});
