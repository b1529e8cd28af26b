// SPDX-License-Identifier: MIT
// What came before the program (WebEarly.js's record), told the core once it has adopted
// the form, in the order it happened: the window's first entry, each field's entry with its
// cause, the button's pointer events and its assistive presses. What the core shows of it
// was shown at the time, by the early script or the browser: the field's selection is not
// made again (it may have been typed over since), the button's face is set as it ends.

mergeInto(LibraryManager.library, {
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
          else held = peer.replay(event.type, event.event) ? {peer: peer, pointer: event.event[3]} : null;
        });
      } finally {
        Dom.replaying = false;
      }
      if (held) held.peer.held(held.pointer);
    },
  },
});
