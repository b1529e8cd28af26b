// The form until its program arrives, written into the page with it: the first field has the
// focus with its text selected (what the core does for a field the window first hands the
// focus to), typing works, and a press on the button shows its face pressed. What came
// before the program is kept for it (how each field was entered, each press), and WebDom.js
// hands it to the core once it has taken the elements over.
'use strict';
// The form's zoom in this window, here and for WebDom.js on every resize: on a phone (a
// coarse pointer, whatever its width: a zoomed desktop window is narrow too) the form fills
// the width or the height evenly, up to four times its size; elsewhere it keeps its size
// unless it would not fit.
window.brywenZoom = function(width, height) {
  var margin = 12, across = (document.documentElement.clientWidth - 2 * margin) / width;
  return matchMedia('(pointer: coarse)').matches ? Math.min(across, (window.innerHeight - 2 * margin) / height, 4)
                                                 : Math.min(across, 1);
};
(function() {
  // The program, fetched from the start (the preload in the head) but run once the form's
  // first frame is out: run before it, it would hold that frame back. A hidden page draws no
  // frame, so there it runs at once.
  var run = function() {
    var script = document.createElement('script');
    script.src = 'brywen.js';
    document.head.appendChild(script);
  };
  if (document.visibilityState === 'hidden') run();
  else requestAnimationFrame(run);

  var form = document.querySelector('main.brywen-form');
  if (!form) return;
  var early = window.brywenEarly = {entries: [], presses: [], how: 2, listeners: []};
  var on = function(target, type, listener) {
    target.addEventListener(type, listener, true);
    early.listeners.push([target, type, listener]);
  };
  early.stop = function() {
    early.listeners.forEach(function(l) { l[0].removeEventListener(l[1], l[2], true); });
    early.listeners = [];
  };
  // How each field is entered: 0 the Tab key, 1 the pointer, 2 the window; and whether it was
  // typed in since.
  on(document, 'keydown', function(event) { if (event.key === 'Tab') early.how = 0; });
  on(document, 'pointerdown', function() { early.how = 1; });
  on(document, 'focusin', function(event) {
    if (event.target.tagName === 'INPUT' && form.contains(event.target))
      early.entries.push({field: event.target, how: early.how, edited: false});
    early.how = 2;
  });
  on(document, 'input', function(event) {
    var last = early.entries[early.entries.length - 1];
    if (last && last.field === event.target) last.edited = true;
  });
  // The button's presses with the main button, its face down while held.
  var button = null, held = null;
  var inside = function(event) {
    var r = button.getBoundingClientRect();
    return event.clientX >= r.left && event.clientX < r.right && event.clientY >= r.top && event.clientY < r.bottom;
  };
  on(document, 'mousedown', function(event) {
    if (event.target.closest('.brywen-button')) event.preventDefault();
  });
  on(document, 'pointerdown', function(event) {
    var target = event.target.closest('.brywen-button');
    if (!target || held !== null || event.button !== 0) return;
    event.preventDefault();
    button = target;
    held = event.pointerId;
    button.setPointerCapture(held);
    button.classList.add('brywen-down');
    early.presses.push({button: button, pointer: held, up: false, inside: true});
  });
  var up = function(event, over) {
    if (event.pointerId !== held) return;
    held = null;
    button.classList.remove('brywen-down');
    var press = early.presses[early.presses.length - 1];
    press.up = true;
    press.inside = over;
  };
  on(document, 'pointerup', function(event) { if (event.pointerId === held) up(event, inside(event)); });
  on(document, 'pointercancel', function(event) { up(event, false); });
  // A click on the button that no press of a pointer came before is a screen reader's. The
  // listener on the button itself is also what makes Firefox offer its action, from the start.
  var pointed = false;
  on(document, 'click', function() {
    var was = pointed;
    pointed = false;
    early.clickFromPress = was;
  });
  on(document, 'pointerdown', function() { pointed = true; });
  form.querySelectorAll('.brywen-button').forEach(function(target) {
    target.addEventListener('click', function(event) {
      if (window.brywenEarly === early && event.isTrusted && !early.clickFromPress)
        early.presses.push({button: target, accessible: true});
    });
  });
  // Scaled from the first frame, as the program keeps it: not laid out again when it comes.
  var size = [form.offsetWidth, form.offsetHeight];
  var fit = function() {
    var zoom = brywenZoom(size[0], size[1]);
    if ((parseFloat(form.style.zoom) || 1) !== zoom) form.style.zoom = String(zoom);
  };
  fit();
  on(window, 'resize', fit);
  // The window's first stop, as the program would hand it the focus when it shows.
  var first = form.querySelector('input[tabindex="0"]');
  if (first && document.activeElement === document.body) {
    first.focus({preventScroll: true});
    first.select();
  }
})();
