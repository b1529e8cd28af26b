// SPDX-License-Identifier: MIT
// The speed button (WebButtons.cpp): the page reports its pointer events as they come (the
// DOM's button, the place in the form's units, the pointer's id) and its assistive presses;
// the core decides the hit, the click and the face (TSpeedButton).

mergeInto(LibraryManager.library, {
  brywen_speed_button__deps: ['$Dom', 'brywen_pointer', 'brywen_assistive_press'],
  brywen_speed_button: function(name, nameLength, core) {
    var element = Dom.built(name, nameLength, 'DIV'), caption = element && element.querySelector('span');
    if (!caption) return 0;
    var form = element.closest('main'), captured = null;
    // Type: 0 down, 1 move, 2 up, 3 cancel. While the core holds the button pressed, the
    // pointer that pressed it is captured, so that its release comes here wherever it is.
    var report = function(type, event) {
      var pressed = peer.report(type, brywen.event(form, Dom.peerOf(form).width, event));
      if (pressed && captured === null && type === 0) {
        captured = event.pointerId;
        element.setPointerCapture(captured);
      } else if (!pressed && captured !== null) {
        var was = captured;
        captured = null;
        if (element.hasPointerCapture(was)) element.releasePointerCapture(was);
      }
    };
    // Never the focus: the press must not take it from the field that has it.
    element.addEventListener('mousedown', function(event) { event.preventDefault(); });
    element.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    element.addEventListener('pointerdown', function(event) {
      event.preventDefault();
      report(0, event);
    });
    // The moves of the pointer that holds the press; a second button pressed or let go while
    // one is held comes as a move with its button.
    element.addEventListener('pointermove', function(event) {
      if (event.pointerId !== captured) return;
      var bit = [1, 4, 2][event.button];
      report(bit ? (event.buttons & bit ? 0 : 2) : 1, event);
    });
    element.addEventListener('pointerup', function(event) { report(2, event); });
    // The events of the captured pointer taken away.
    var cancel = function(event) {
      if (event.pointerId === captured) report(3, event);
    };
    element.addEventListener('pointercancel', cancel);
    element.addEventListener('lostpointercapture', cancel);
    // Its assistive presses, told as the early script tells them (brywen.assistive).
    brywen.assistive(element, function() { peer.assistive(); }, function(target, type, listener) {
      target.addEventListener(type, listener, true);
    });
    var id = Dom.control(element, function() { return caption.textContent; },
                         function(text) { caption.textContent = text; }, caption.textContent);
    var peer = Dom.peers[id];
    peer.report = function(type, at) {
      return Dom.tell('pointer', _brywen_pointer, [core, type].concat(at));
    };
    peer.assistive = function() { Dom.tell('assistive', _brywen_assistive_press, [core]); };
    // A press the early script saw begin and the replay left held goes on from here, with
    // the capture the early script took.
    peer.held = function(pointer) {
      if (element.hasPointerCapture(pointer)) captured = pointer;
      else cancel({pointerId: (captured = pointer)});
    };
    return id;
  },

  brywen_set_down__deps: ['$Dom'],
  brywen_set_down: function(peer, down) {
    Dom.peers[peer].element.classList.toggle('brywen-down', !!down);
  },
});
