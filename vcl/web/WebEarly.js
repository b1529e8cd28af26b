// The form until its program arrives, written into the page with it. It shows at once what
// the core would: the first tab stop (which the page names) with the focus and its text
// selected (the window's first entry), and the button's face pressed while a press begun on
// it is held over it. It keeps what happened (how each field was entered, the button's
// pointer events, the trusted clicks) for the program, which replays it through the core
// (WebWidgetSet.js). What the running page shares with it is window.brywen's, the page's one
// name of its own: besides what follows, brywen.early (the record, until the program takes
// it) and brywen.trace (what the page tells the core, where a test has set an array).
'use strict';
var brywen = window.brywen = {
  // Whether the pointer is a phone's (a coarse one, whatever the width: a zoomed desktop
  // window is narrow too), asked here only, for the whole page.
  coarse: function() {
    return matchMedia('(pointer: coarse)').matches;
  },
  // The form's zoom in this window, here and for WebForms.js on every resize: on a phone the
  // form fills the width or the height evenly, up to four times its size; elsewhere it keeps
  // its size unless it would not fit.
  zoom: function(width, height) {
    var margin = 12, across = (document.documentElement.clientWidth - 2 * margin) / width;
    return brywen.coarse() ? Math.min(across, (innerHeight - 2 * margin) / height, 4) : Math.min(across, 1);
  },
  // A pointer event as the core takes it: the DOM's button, the place in the form's units
  // (its client area Width wide), the pointer's id.
  event: function(form, width, event) {
    var r = form.getBoundingClientRect(), scale = r.width / width;
    return [event.button, Math.floor((event.clientX - r.left) / scale), Math.floor((event.clientY - r.top) / scale),
            event.pointerId];
  },
  // Calls press on each assistive press of the button: a trusted click that no pointer press
  // came before (wherever the engine sends a press's click: to the button that captured it,
  // or to what holds both ends), or a screen reader's Enter or Space with its caret on the
  // button. Its browse mode puts the caret there, which no field or box has the focus then,
  // and hands the page its Enter (as the key goes down) or its Space (as it comes up);
  // nothing else does, the button being no tab stop. Space going down would scroll the page.
  // The document's listeners go through on; the button's own is also what makes Firefox offer
  // screen readers its action.
  assistive: function(button, press, on) {
    var pointed = false, fromPress = false;
    on(document, 'pointerdown', function() { pointed = true; });
    on(document, 'click', function() {
      fromPress = pointed;
      pointed = false;
    });
    button.addEventListener('click', function(event) {
      if (event.isTrusted && !fromPress) press();
    });
    var caret = function(event) {
      var target = event.target, selection = getSelection();
      if (!event.isTrusted || event.ctrlKey || event.altKey || event.metaKey || (event.key !== 'Enter' && event.key !== ' ')) return;
      if (target !== document.body && (target.closest('input, button, dialog') || !target.contains(button))) return;
      if (!selection || !selection.rangeCount || !button.contains(selection.anchorNode)) return;
      event.preventDefault();
      if (!event.repeat && event.key === (event.type === 'keydown' ? 'Enter' : ' ')) press();
    };
    on(document, 'keydown', caret);
    on(document, 'keyup', caret);
  },
};
(function() {
  // The program, fetched and run once the form's first frame is drawn: fetched before it (a
  // preload in the head), it holds that frame back in Chromium; asked for within the frame,
  // it still delays it. A hidden page draws no frame, so there it is fetched at once.
  var run = function() {
    var script = document.createElement('script');
    script.src = 'brywen.js';
    document.head.appendChild(script);
  };
  if (document.visibilityState === 'hidden') run();
  else requestAnimationFrame(function() { setTimeout(run); });

  var form = document.querySelector('main.brywen-form');
  if (!form) return;
  var events = [], listeners = [], size = [form.offsetWidth, form.offsetHeight];
  var early = brywen.early = {events: events, stop: function() {
    listeners.forEach(function(l) { l[0].removeEventListener(l[1], l[2], true); });
  }};
  var on = function(target, type, listener) {
    target.addEventListener(type, listener, true);
    listeners.push([target, type, listener]);
  };
  // How each field is entered: 0 the Tab key, 1 a press on the field, 3 unknown; the
  // window's own entry (2) is the first one below. What it selects is the core's table, which
  // the page writer put on the form: a first entry's, then a later one's, for each cause.
  var how = 3, showing = false, entered = [], first = document.getElementById(form.dataset.firstStop || '');
  var select = function(field, how) {
    if (form.dataset.selects.charAt(2 * how + (entered.indexOf(field) < 0 ? 0 : 1)) === '1') field.select();
    entered.push(field);
  };
  // (keyCode: WebKitGTK names a Shift+Tab's key no key at all.)
  on(document, 'keydown', function(event) { if (event.keyCode === 9) how = 0; });
  on(document, 'focusin', function(event) {
    var field = event.target;
    if (showing && field === first) showing = false;
    else if (form.contains(field) && field.tagName === 'INPUT') {
      events.push({field: field, how: how});
      select(field, how);
    }
    how = 3;
  });
  // The button's pointer events; the face shown by the core's rule: the button that presses
  // it (the form says which), one pointer at a time, pressed while over the button, whose
  // bounds in the form's units the page writer put on it.
  var button = null, held = null;
  var buttonOf = function(event) {
    var target = event.target.closest && event.target.closest('.brywen-button');
    return target && form.contains(target) ? target : null;
  };
  var report = function(type, event) {
    events.push({button: button, type: type, event: brywen.event(form, size[0], event)});
  };
  var face = function(event) {
    var at = brywen.event(form, size[0], event), b = button.dataset.bounds.split(' ').map(Number);
    button.classList.toggle('brywen-down', at[1] >= b[0] && at[1] < b[0] + b[2] && at[2] >= b[1] && at[2] < b[1] + b[3]);
  };
  on(document, 'pointerdown', function(event) {
    how = event.target.tagName === 'INPUT' ? 1 : 3;
    var target = buttonOf(event);
    if (!target || held !== null) return;
    report(0, event, button = target);
    if (event.button !== +form.dataset.pressButton) return;
    button.setPointerCapture(held = event.pointerId);
    face(event);
  });
  // Never the focus, nor a context menu: the press must not take the focus from the field.
  var keep = function(event) { if (buttonOf(event)) event.preventDefault(); };
  ['pointerdown', 'mousedown', 'contextmenu'].forEach(function(type) { on(document, type, keep); });
  on(document, 'pointermove', function(event) {
    if (event.pointerId !== held) return;
    report(1, event);
    face(event);
  });
  var end = function(event) {
    var up = event.type === 'pointerup', target = buttonOf(event);
    if (event.pointerId === held) {
      report(up ? 2 : 3, event);
      held = null;
      button.classList.remove('brywen-down');
    } else if (up && target) {
      report(2, event, button = target);
    }
  };
  ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function(type) { on(document, type, end); });
  // The assistive presses, until the program takes them over.
  form.querySelectorAll('.brywen-button').forEach(function(target) {
    brywen.assistive(target, function() {
      if (brywen.early === early) events.push({assistive: target});
    }, on);
  });
  // Scaled from the first frame, as the program keeps it: not laid out again when it comes.
  var fit = function() {
    var zoom = brywen.zoom(size[0], size[1]);
    if ((parseFloat(form.style.zoom) || 1) !== zoom) form.style.zoom = String(zoom);
  };
  fit();
  on(window, 'resize', fit);
  // The window's first stop, as the core has the window hand it the focus when it shows.
  if (first && document.activeElement === document.body) {
    // The window's entry, whenever the browser tells of it (not before the window has the
    // focus): the program hears it as the window's.
    events.push({window: true});
    showing = true;
    first.focus({preventScroll: true});
    select(first, 2);
  }
})();
