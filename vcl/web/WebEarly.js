// The form until its program arrives, written into the page with it. It shows at once what
// the core would: the first tab stop (which the page names) with the focus and its text
// selected (the window's first entry), and the button's face pressed while a press begun on
// it is held over it. It keeps what happened (how each field was entered, the button's
// pointer events, the trusted clicks) for the program, which replays it through the core
// (WebReplay.js).
'use strict';
// Whether the pointer is a phone's (a coarse one, whatever the width: a zoomed desktop
// window is narrow too), asked here only, for the whole page.
window.brywenCoarse = function() {
  return matchMedia('(pointer: coarse)').matches;
};
// The form's zoom in this window, here and for WebFit.js on every resize: on a phone the
// form fills the width or the height evenly, up to four times its size; elsewhere it keeps
// its size unless it would not fit.
window.brywenZoom = function(width, height) {
  var margin = 12, across = (document.documentElement.clientWidth - 2 * margin) / width;
  return brywenCoarse() ? Math.min(across, (window.innerHeight - 2 * margin) / height, 4) : Math.min(across, 1);
};
// A pointer event as the core takes it: the place in the form's units (its client area
// Width wide), the DOM's button, the pointer's id and kind (0 a mouse, 1 a touch, 2 a pen);
// no double-click flag, which the DOM gives no press.
window.brywenEvent = function(form, width, event) {
  var r = form.getBoundingClientRect(), scale = r.width / width;
  return [event.button, Math.floor((event.clientX - r.left) / scale), Math.floor((event.clientY - r.top) / scale),
          event.pointerId, ['mouse', 'touch', 'pen'].indexOf(event.pointerType), false];
};
// Whether a key is a screen reader's press on the button: its browse mode puts the caret on
// the button, which no field or box has the focus then, and hands the page its Enter (as the
// key goes down) or its Space (as it comes up). Nothing else puts the caret there: the
// button is no tab stop and never takes the focus. Space going down would scroll the page.
window.brywenCaretPress = function(event, button) {
  var target = event.target, selection = getSelection();
  if (event.ctrlKey || event.altKey || event.metaKey || (event.key !== 'Enter' && event.key !== ' ')) return false;
  if (target !== document.body && (target.closest('input, button, dialog') || !target.contains(button))) return false;
  if (!selection || !selection.rangeCount || !button.contains(selection.anchorNode)) return false;
  event.preventDefault();
  return !event.repeat && event.key === (event.type === 'keydown' ? 'Enter' : ' ');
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
  var early = window.brywenEarly = {events: events, stop: function() {
    listeners.forEach(function(l) { l[0].removeEventListener(l[1], l[2], true); });
  }};
  var on = function(target, type, listener) {
    target.addEventListener(type, listener, true);
    listeners.push([target, type, listener]);
  };
  // How each field is entered: 0 the Tab key, 1 a press on the field, 3 unknown; the
  // window's own entry is the first one below.
  // Shown at once by the core's rule: a field entered from the keyboard has its text
  // selected, and so has one the window or an unknown cause enters first; a press keeps the caret.
  var how = 3, showing = false, entered = [], first = document.getElementById(form.dataset.firstStop || '');
  // (keyCode: WebKitGTK names a Shift+Tab's key no key at all.)
  on(document, 'keydown', function(event) { if (event.keyCode === 9) how = 0; });
  on(document, 'focusin', function(event) {
    var field = event.target;
    if (showing && field === first) showing = false;
    else if (form.contains(field) && field.tagName === 'INPUT') {
      events.push({field: field, how: how});
      if (how === 0 || (how === 3 && entered.indexOf(field) < 0)) field.select();
      entered.push(field);
    }
    how = 3;
  });
  // The button's pointer events; the face shown by the core's rule: the main button, one
  // pointer at a time, pressed while over the button.
  var button = null, held = null, pointed = false, fromPress = false;
  var buttonOf = function(event) {
    var target = event.target.closest && event.target.closest('.brywen-button');
    return target && form.contains(target) ? target : null;
  };
  var report = function(type, event) {
    events.push({button: button, type: type, event: brywenEvent(form, size[0], event)});
  };
  var face = function(event) {
    var r = button.getBoundingClientRect();
    button.classList.toggle('brywen-down', event.clientX >= r.left && event.clientX < r.right &&
                                           event.clientY >= r.top && event.clientY < r.bottom);
  };
  on(document, 'pointerdown', function(event) {
    pointed = true;
    how = event.target.tagName === 'INPUT' ? 1 : 3;
    var target = buttonOf(event);
    if (!target || held !== null) return;
    report(0, event, button = target);
    if (event.button) return;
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
  // A trusted click on the button that no pointer press came before is an assistive press.
  // The listener on the button itself is also what makes Firefox offer its action, from the start.
  on(document, 'click', function() {
    fromPress = pointed;
    pointed = false;
  });
  // So is a screen reader's Enter or Space with the caret on the button.
  form.querySelectorAll('.brywen-button').forEach(function(target) {
    target.addEventListener('click', function(event) {
      if (window.brywenEarly === early && event.isTrusted && !fromPress) events.push({assistive: target});
    });
    ['keydown', 'keyup'].forEach(function(type) {
      on(document, type, function(event) {
        if (event.isTrusted && brywenCaretPress(event, target)) events.push({assistive: target});
      });
    });
  });
  // Scaled from the first frame, as the program keeps it: not laid out again when it comes.
  var fit = function() {
    var zoom = brywenZoom(size[0], size[1]);
    if ((parseFloat(form.style.zoom) || 1) !== zoom) form.style.zoom = String(zoom);
  };
  fit();
  on(window, 'resize', fit);
  // The window's first stop, as the core has the window hand it the focus when it shows.
  if (first && document.activeElement === document.body) {
    // The window's entry, whenever the browser tells of it (not before the window has the
    // focus): the program hears it as the window's.
    events.push({window: true});
    entered.push(first);
    showing = true;
    first.focus({preventScroll: true});
    first.select();
  }
})();
