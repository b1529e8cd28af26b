// SPDX-License-Identifier: MIT
// The page's side of the web back-end: the elements behind the window, the controls and the
// error box, for WebWidgetSet.cpp. An element is known to C++ by its number in Dom.peers.
// The build wrote the form into the page (FormCompiler --page: its look and geometry as
// rules, brywen.css the rest); its elements are adopted by id as they are, and what came
// before the program (early.js) is handed to the core. What the page sets on the fly goes
// through the CSSOM, which its Content-Security-Policy allows where it refuses style
// attributes.

mergeInto(LibraryManager.library, {
  $Dom: {
    peers: [null],
    windows: [],
    // How the focus that comes next comes to a field, for TEdit::Enter: 0 the keyboard,
    // 1 the pointer, 2 the window (anything else: shown, activated again, back from the box).
    entry: 2,
    box: null,
    parked: null, // the field that gave up the focus for a box to come
    widths: null, // of the pieces of the box's text measured so far
    canvas: null,

    text: function(ptr, length) {
      var at = ptr >> 1, text = '';
      // In slices: one call with a million arguments would overflow the stack.
      for (var i = 0; i < length; i += 8192)
        text += String.fromCharCode.apply(null, HEAPU16.subarray(at + i, at + Math.min(length, i + 8192)));
      return text;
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
    control: function(element, get, set, builtText) {
      element.brywenPeer = true;
      // The element keeps its text when the core's first is the one it was built with: what
      // was typed into it meanwhile stays.
      var peer = {element: element, get: get, fresh: true};
      peer.set = function(text) {
        var fresh = peer.fresh;
        peer.fresh = false;
        if (!fresh || text !== builtText) set(text);
      };
      return Dom.add(peer);
    },

    // The form scaled to the window (early.js's brywenZoom), and its box with it on a phone,
    // where the box spans the screen.
    zoom: 1,
    phone: false,
    fit: function() {
      var phone = matchMedia('(pointer: coarse)').matches;
      Dom.phone = phone;
      Dom.windows.forEach(function(peer) {
        var zoom = brywenZoom(peer.width, peer.height);
        // Unchanged, the form is not laid out again.
        if ((parseFloat(peer.element.style.zoom) || 1) !== zoom) peer.element.style.zoom = String(zoom);
        Dom.zoom = phone ? zoom : 1;
      });
      if (Dom.box) Dom.sizeBox();
    },
    // The box at the form's scale, and within the viewport whatever its scale.
    boxMargin: 16,
    sizeBox: function() {
      var style = Dom.box.dialog.style, margin = Dom.boxMargin;
      style.zoom = String(Dom.zoom);
      style.maxWidth = (document.documentElement.clientWidth - margin) / Dom.zoom + 'px';
      style.maxHeight = (window.innerHeight - margin) / Dom.zoom + 'px';
    },

    stopIcon: function() {
      var svg = 'http://www.w3.org/2000/svg', icon = document.createElementNS(svg, 'svg');
      icon.setAttribute('viewBox', '0 0 32 32');
      icon.setAttribute('class', 'brywen-stop');
      icon.setAttribute('aria-hidden', 'true');
      var circle = document.createElementNS(svg, 'circle');
      circle.setAttribute('cx', '16');
      circle.setAttribute('cy', '16');
      circle.setAttribute('r', '15');
      var cross = document.createElementNS(svg, 'path');
      cross.setAttribute('d', 'M10.5 10.5 21.5 21.5M21.5 10.5 10.5 21.5');
      icon.appendChild(circle);
      icon.appendChild(cross);
      return icon;
    },
    // The error box: made once, on first need, closed until a message comes.
    errorBox: function() {
      if (Dom.box) return Dom.box;
      var dialog = document.createElement('dialog');
      dialog.className = 'brywen-box';
      dialog.setAttribute('role', 'alertdialog');
      dialog.setAttribute('aria-modal', 'true');
      dialog.setAttribute('aria-labelledby', 'brywen-box-caption');
      dialog.setAttribute('aria-describedby', 'brywen-box-text');
      var caption = document.createElement('div');
      caption.className = 'brywen-box-caption';
      caption.id = 'brywen-box-caption';
      var body = document.createElement('div');
      body.className = 'brywen-box-body';
      var text = document.createElement('p');
      text.id = 'brywen-box-text';
      body.appendChild(Dom.stopIcon());
      body.appendChild(text);
      var buttons = document.createElement('div');
      buttons.className = 'brywen-box-buttons';
      var ok = document.createElement('button');
      ok.type = 'button';
      ok.textContent = 'OK';
      buttons.appendChild(ok);
      dialog.appendChild(caption);
      dialog.appendChild(body);
      dialog.appendChild(buttons);
      document.body.appendChild(dialog);
      ok.addEventListener('click', function() { dialog.close(); });
      // OK keeps the focus, as in a desktop box: a press elsewhere in the box or on the form
      // behind it (which the backdrop is) would give it to the dialog, where Enter does nothing.
      dialog.addEventListener('mousedown', function(event) {
        if (event.target !== ok) event.preventDefault();
      });
      dialog.addEventListener('focusin', function(event) {
        if (event.target !== ok) ok.focus();
      });
      // Escape closes it too, as the dialog's own cancel; either way the focus goes back,
      // and the core hears of it, which shows the next box if one waits.
      dialog.addEventListener('close', function() {
        var back = Dom.box.returnTo;
        Dom.box.returnTo = null;
        if (back && back.isConnected) {
          Dom.entry = 2;
          back.focus({preventScroll: true});
        }
        _brywen_box_closed();
      });
      Dom.box = {dialog: dialog, caption: caption, text: text, ok: ok, returnTo: null};
      return Dom.box;
    },
    openBox: function(caption, text, lineWidth) {
      var box = Dom.errorBox();
      Dom.canvas = null; // the next box measures afresh
      box.caption.textContent = caption;
      box.text.textContent = text;
      // A phone's lines wrap where the core broke them; elsewhere the sheet's width holds.
      box.text.style.maxWidth = Dom.phone ? lineWidth + 'px' : '';
      Dom.sizeBox();
      if (!box.dialog.open) {
        box.returnTo = Dom.parked || document.activeElement;
        Dom.parked = null;
        box.dialog.showModal();
      }
      box.ok.focus();
    },
    // Tab and Shift+Tab between the form's stops, in the core's order, moved by the page:
    // the browser's own move would select the field's text itself, which is the core's to do.
    // Past the first or the last stop the browser takes the focus on, out of the page.
    tab: function(event) {
      if (event.key !== 'Tab' || event.ctrlKey || event.altKey || event.metaKey) return;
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

  brywen_window__deps: ['$Dom'],
  brywen_window: function(name, nameLength, caption, captionLength, width, height) {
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
                width: width, height: height, stops: []};
    Dom.windows.push(peer);
    if (Dom.windows.length === 1) {
      window.addEventListener('resize', Dom.fit);
      document.addEventListener('keydown', Dom.tab, true);
      // A press in a field is the pointer's entry; whatever comes after it is not the Tab key's.
      document.addEventListener('pointerdown', function() { Dom.entry = 1; }, true);
    }
    return Dom.add(peer);
  },

  brywen_edit__deps: ['$Dom', 'brywen_enter'],
  brywen_edit: function(name, nameLength, peer) {
    var element = Dom.built(name, nameLength, 'INPUT');
    if (!element) return 0;
    element.addEventListener('focus', function() {
      var how = Dom.entry;
      Dom.entry = 2;
      _brywen_enter(peer, how);
    });
    var id = Dom.control(element, function() { return element.value; },
                         function(text) { element.value = text; }, element.defaultValue);
    Dom.peers[id].enter = function(how) { _brywen_enter(peer, how); };
    return id;
  },

  brywen_select_all__deps: ['$Dom'],
  brywen_select_all: function(peer) {
    // What came before the program is done already: the field was selected then, or not,
    // as the core would have had it, and may have been typed in since.
    if (Dom.replaying) {
      Dom.selected = Dom.peers[peer].element;
      return;
    }
    Dom.peers[peer].element.select();
  },

  brywen_label__deps: ['$Dom'],
  brywen_label: function(name, nameLength, live) {
    // The line is the element's own text, an anonymous flex item, which overflows at both
    // ends when centred. In a span of its own, WebKitGTK would show screen readers no text.
    var element = Dom.built(name, nameLength, 'DIV');
    if (!element) return 0;
    // The core's rule, over the build's.
    if (live) {
      element.setAttribute('role', 'status');
      element.setAttribute('aria-live', 'polite');
    } else {
      element.removeAttribute('role');
      element.removeAttribute('aria-live');
    }
    return Dom.control(element, function() { return element.textContent; },
                       function(text) { element.textContent = text; }, element.textContent);
  },

  brywen_speed_button__deps: ['$Dom', 'brywen_mouse_down', 'brywen_mouse_move', 'brywen_mouse_up',
                              'brywen_mouse_cancel', 'brywen_accessible_click'],
  brywen_speed_button: function(name, nameLength, peer) {
    var element = Dom.built(name, nameLength, 'DIV'), caption = element && element.querySelector('span');
    if (!caption) return 0;
    // The pointer the core holds the button pressed by, captured meanwhile; and whether the
    // click the browser sends next is a pointer's own, already reported by its press.
    var pointer = null, pointerClick = false;
    var inside = function(event) {
      var r = element.getBoundingClientRect();
      return event.clientX >= r.left && event.clientX < r.right && event.clientY >= r.top &&
             event.clientY < r.bottom;
    };
    var pressed = function(event, now) {
      if (now && pointer === null) {
        pointer = event.pointerId;
        element.setPointerCapture(pointer);
      } else if (!now && pointer !== null) {
        var was = pointer;
        pointer = null;
        if (element.hasPointerCapture(was)) element.releasePointerCapture(was);
      }
    };
    // Never the focus: the press must not take it from the field that has it.
    element.addEventListener('mousedown', function(event) { event.preventDefault(); });
    element.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    element.addEventListener('pointerdown', function(event) {
      event.preventDefault();
      pointerClick = event.button === 0;
      if (pointer === null || event.pointerId === pointer)
        pressed(event, _brywen_mouse_down(peer, event.button));
    });
    // A second button pressed or let go while one is held comes as a move with its button.
    element.addEventListener('pointermove', function(event) {
      if (event.pointerId !== pointer) return;
      var bit = [1, 4, 2][event.button];
      if (bit && (event.buttons & bit)) pressed(event, _brywen_mouse_down(peer, event.button));
      else if (bit) pressed(event, _brywen_mouse_up(peer, event.button, inside(event)));
      else _brywen_mouse_move(peer, inside(event));
    });
    element.addEventListener('pointerup', function(event) {
      if (event.pointerId !== pointer) return;
      var over = inside(event);
      // A touch let go elsewhere is no tap: no click follows it.
      if (!over && event.pointerType === 'touch') pointerClick = false;
      pressed(event, _brywen_mouse_up(peer, event.button, over));
    });
    var cancel = function(event) {
      if (event.pointerId !== pointer) return;
      pointer = null;
      pointerClick = false;
      _brywen_mouse_cancel(peer);
    };
    element.addEventListener('pointercancel', cancel);
    element.addEventListener('lostpointercapture', cancel);
    // The click after a press on the button is the pointer's, wherever the engine sends it
    // (to the button that captured it, or to what holds both ends); a click on the button
    // that no pointer press on it came before is an assistive technology's press (a screen
    // reader's action, the browser's default action for the button).
    // The listener on the button itself is also what makes Firefox offer screen readers its
    // action.
    var fromPress = false;
    document.addEventListener('pointerdown', function() { pointerClick = false; }, true);
    document.addEventListener('click', function() {
      fromPress = pointerClick;
      pointerClick = false;
    }, true);
    element.addEventListener('click', function(event) {
      if (event.isTrusted && !fromPress) _brywen_accessible_click(peer);
    });
    var id = Dom.control(element, function() { return caption.textContent; },
                         function(text) { caption.textContent = text; }, caption.textContent);
    // A press before the program came, told the core now; one still held goes on from here.
    Dom.peers[id].replay = function(press) {
      if (press.accessible) {
        _brywen_accessible_click(peer);
        return;
      }
      if (!_brywen_mouse_down(peer, 0)) return;
      if (!press.up) {
        pointer = press.pointer;
        pointerClick = true;
        if (!element.hasPointerCapture(pointer)) cancel({pointerId: pointer});
        return;
      }
      _brywen_mouse_up(peer, 0, press.inside);
    };
    return id;
  },

  brywen_set_down__deps: ['$Dom'],
  brywen_set_down: function(peer, down) {
    Dom.peers[peer].element.classList.toggle('brywen-down', !!down);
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

  brywen_show__deps: ['$Dom'],
  brywen_show: function(form) {
    var p = Dom.peers[form];
    Dom.fit();
    var early = window.brywenEarly;
    if (early) {
      // The page was built with the form: the window handed the focus on long ago. The core
      // hears of every entry and press since, in order; where the field with the focus is
      // as it was entered, the core's selection is made for real.
      early.stop();
      window.brywenEarly = null;
      var peerOf = function(element) {
        return Dom.peers.find(function(other) { return other && other.element === element; });
      };
      var last = null;
      Dom.replaying = true;
      try {
        early.entries.forEach(function(entry) {
          var field = peerOf(entry.field);
          Dom.selected = null;
          if (field && field.enter) field.enter(entry.how);
          last = entry;
        });
      } finally {
        Dom.replaying = false;
      }
      if (last && Dom.selected === last.field && !last.edited && document.activeElement === last.field)
        last.field.select();
      Dom.selected = null;
      early.presses.forEach(function(press) {
        var button = peerOf(press.button);
        if (button && button.replay) button.replay(press);
      });
      if (early.entries.length) return;
    }
    // The window hands the focus to its first stop; the core says whether that selects.
    var first = p.stops[0];
    if (first) {
      Dom.entry = 2;
      first.focus({preventScroll: true});
    }
  },

  brywen_post__deps: ['$Dom', 'brywen_run_posted'],
  brywen_post: function() {
    // What the core posts is the error box, which takes the focus. The field loses it now,
    // inside the event: a focused field of a pasted megabyte costs the browser the caret's
    // place on every frame and hit test until then. It gets it back as it was (from the
    // window, which selects nothing anew) when the box closes, or at once if none came up.
    var field = document.activeElement;
    if (!Dom.parked && field && field.tagName === 'INPUT' && Dom.windows.some(function(peer) {
      return peer.element.contains(field);
    })) {
      Dom.parked = field;
      field.blur();
      // The document's selection too, still in the field: the box's inert backdrop would have
      // the browser place it in the megabyte. The field keeps its own, for its return.
      var selection = getSelection();
      if (selection) selection.removeAllRanges();
    }
    // A task of its own: it runs once the event now being dispatched is done with.
    setTimeout(function() {
      _brywen_run_posted();
      var parked = Dom.parked;
      Dom.parked = null;
      if (parked && parked.isConnected && !(Dom.box && Dom.box.dialog.open)) {
        Dom.entry = 2;
        parked.focus({preventScroll: true});
      }
    }, 0);
  },

  brywen_box_text_width__deps: ['$Dom'],
  brywen_box_text_width: function(text, length) {
    // The box's font, read once for the text of one box.
    if (!Dom.canvas) {
      var style = getComputedStyle(Dom.errorBox().text);
      Dom.canvas = document.createElement('canvas').getContext('2d');
      Dom.canvas.font = style.fontStyle + ' ' + style.fontWeight + ' ' + style.fontSize + ' ' + style.fontFamily;
      Dom.widths = new Map();
    }
    // The core measures the same pieces again as it looks for where the lines break.
    var piece = Dom.text(text, length), width = Dom.widths.get(piece);
    if (width === undefined) {
      width = Math.ceil(Dom.canvas.measureText(piece).width);
      Dom.widths.set(piece, width);
    }
    return width;
  },

  // In the box's pixels, which a phone scales up with the form. A phone's box spans the
  // viewport but for its margin, and its lines take what its border and padding leave.
  brywen_box_screen_width__deps: ['$Dom'],
  brywen_box_screen_width: function() {
    var width = document.documentElement.clientWidth;
    if (!Dom.phone) return Math.floor(width / Dom.zoom);
    var box = Dom.errorBox(), outer = getComputedStyle(box.dialog), inner = getComputedStyle(box.text.parentNode);
    var frame = [outer.borderLeftWidth, outer.borderRightWidth, inner.paddingLeft, inner.paddingRight]
                    .reduce(function(sum, length) { return sum + parseFloat(length); }, 0);
    return Math.floor((width - Dom.boxMargin) / Dom.zoom - frame);
  },

  brywen_box_spans_screen__deps: ['$Dom'],
  brywen_box_spans_screen: function() {
    return Dom.phone;
  },

  brywen_show_box__deps: ['$Dom', 'brywen_box_closed'],
  brywen_show_box: function(caption, captionLength, text, length, lineWidth) {
    Dom.openBox(Dom.text(caption, captionLength), Dom.text(text, length), lineWidth);
  },
});
