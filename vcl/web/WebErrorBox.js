// SPDX-License-Identifier: MIT
// The error box (WebErrorBox.cpp): a modal dialog, made once on first need, closed until a
// message comes; the core shows one at a time, says when one is coming and, once it has
// closed, moves the focus back itself.

mergeInto(LibraryManager.library, {
  $Box__deps: ['$Fit', 'brywen_box_closed'],
  $Box: {
    box: null,
    typedLength: 4096, // longer than anyone types into a field
    kept: null, // the field that had the focus as the box opened, and its selection
    unselect: function() {
      var selection = getSelection();
      if (selection) selection.removeAllRanges();
    },
    widths: null, // of the pieces of the box's text measured so far
    canvas: null,
    margin: 16,
    // The box at the form's scale, and within the viewport whatever its scale.
    size: function() {
      var style = Box.box.dialog.style, margin = Box.margin, zoom = Box.zoom();
      style.zoom = String(zoom);
      style.maxWidth = (document.documentElement.clientWidth - margin) / zoom + 'px';
      style.maxHeight = (window.innerHeight - margin) / zoom + 'px';
    },
    // On a phone the form's, but no more than lets the caption, the icon beside or above a
    // first line, and OK fit the viewport's height: held sideways, the form fills the
    // height, and at its scale the box would have no room left for its text. Measured on a
    // hidden copy of those parts, the closed box having no layout.
    zoom: function() {
      if (!Fit.phone) return Fit.zoom;
      var box = Box.make(), probe = document.createElement('div');
      probe.className = box.dialog.className;
      probe.style.cssText = 'position: fixed; top: 0; left: 0; visibility: hidden';
      [box.caption, box.text.parentNode, box.ok.parentNode].forEach(function(part) {
        probe.appendChild(part.cloneNode(true));
      });
      // The copies keep their ids for the sheet's rules, and leave within this task.
      probe.firstChild.textContent = probe.querySelector('#' + box.text.id).textContent = 'M';
      document.body.appendChild(probe);
      var least = probe.getBoundingClientRect().height;
      probe.remove();
      return Math.min(Fit.zoom, (window.innerHeight - Box.margin) / least);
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
    make: function() {
      if (Box.box) return Box.box;
      var dialog = document.createElement('dialog');
      dialog.className = 'brywen-box';
      dialog.setAttribute('role', 'alertdialog');
      dialog.setAttribute('aria-modal', 'true');
      dialog.setAttribute('aria-labelledby', 'brywen-box-caption');
      var caption = document.createElement('div');
      caption.className = 'brywen-box-caption';
      caption.id = 'brywen-box-caption';
      var body = document.createElement('div');
      body.className = 'brywen-box-body';
      var text = document.createElement('p');
      text.id = 'brywen-box-text';
      body.appendChild(Box.stopIcon());
      body.appendChild(text);
      var buttons = document.createElement('div');
      buttons.className = 'brywen-box-buttons';
      var ok = document.createElement('button');
      ok.type = 'button';
      ok.textContent = 'OK';
      // The message is OK's description, not the box's: a screen reader reads it with the
      // focus on OK however it came there. Orca in Firefox, as the form behind the box goes
      // inert, may take its place from the box itself and then reads no more than OK.
      ok.setAttribute('aria-describedby', 'brywen-box-text');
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
      // Tab and Shift+Tab give it to the dialog itself in Firefox and WebKitGTK, which Firefox
      // finishes after this event: OK takes it back once that is done.
      dialog.addEventListener('focusin', function(event) {
        if (event.target !== ok) setTimeout(function() { if (dialog.open) ok.focus(); }, 0);
      });
      // Escape closes it too, as the dialog's own cancel; either way the core hears of it,
      // which gives the focus back and shows the next box if one waits.
      dialog.addEventListener('close', function() {
        var kept = Box.kept;
        Box.kept = null;
        if (kept) kept[0].setSelectionRange(kept[1], kept[2], kept[3]);
        _brywen_box_closed();
      });
      window.addEventListener('resize', function() { if (dialog.open) Box.size(); });
      Box.box = {dialog: dialog, caption: caption, text: text, ok: ok};
      return Box.box;
    },
    open: function(caption, text, lineWidth) {
      var box = Box.make();
      Box.canvas = null; // the next box measures afresh
      box.caption.textContent = caption;
      box.text.textContent = text;
      // A phone's lines wrap where the core broke them; elsewhere the sheet's width holds.
      box.text.style.maxWidth = Fit.phone ? lineWidth + 'px' : '';
      Box.size();
      // The field that had the focus until now gets its own selection back as the box closes:
      // Chromium drops it as the form behind the box goes inert.
      var field = document.activeElement;
      Box.kept = field && field.tagName === 'INPUT' &&
                 [field, field.selectionStart, field.selectionEnd, field.selectionDirection];
      box.dialog.showModal();
      box.ok.focus();
      Box.unselect();
    },
  },

  // The core tells of a box on its way from inside the event that raised it. The live
  // regions fall silent, as the form behind the box leaves the accessibility tree. A field of
  // a pasted text gives up the focus now, and the document its selection, still in the
  // field, as a focused field of a megabyte costs the caret's place on every frame and hit
  // test until the box is up. Any other field keeps both until OK takes the focus, so that a
  // screen reader goes from the field into the box (after a blur, Orca in Firefox takes its
  // place from the box itself and reads nothing of it but OK); the document's selection goes
  // then, which the box's inert backdrop would have the browser place in the field's text.
  // The field keeps its own selection, for the core to give it back the focus to.
  brywen_box_coming__deps: ['$Dom', '$Box'],
  brywen_box_coming: function() {
    Dom.silence();
    var field = document.activeElement;
    if (field && field.tagName === 'INPUT' && field.value.length <= Box.typedLength) return;
    if (field && field.tagName === 'INPUT') field.blur();
    Box.unselect();
  },

  brywen_box_text_width__deps: ['$Box', '$Dom'],
  brywen_box_text_width: function(text, length) {
    // The box's font, read once for the text of one box.
    if (!Box.canvas) {
      var style = getComputedStyle(Box.make().text);
      Box.canvas = document.createElement('canvas').getContext('2d');
      Box.canvas.font = style.fontStyle + ' ' + style.fontWeight + ' ' + style.fontSize + ' ' + style.fontFamily;
      Box.widths = new Map();
    }
    // The core measures the same pieces again as it looks for where the lines break.
    var piece = Dom.text(text, length), width = Box.widths.get(piece);
    if (width === undefined) {
      width = Math.ceil(Box.canvas.measureText(piece).width);
      Box.widths.set(piece, width);
    }
    return width;
  },

  // In the box's pixels, which a phone scales up with the form. A phone's box spans the
  // viewport but for its margin, and its lines take what its border and padding leave, and
  // the icon where it stands beside them.
  brywen_box_screen_width__deps: ['$Box', '$Fit'],
  brywen_box_screen_width: function() {
    var width = document.documentElement.clientWidth;
    if (!Fit.phone) return Math.floor(width / Fit.zoom);
    var box = Box.make(), outer = getComputedStyle(box.dialog), inner = getComputedStyle(box.text.parentNode);
    var frame = [outer.borderLeftWidth, outer.borderRightWidth, inner.paddingLeft, inner.paddingRight];
    var icon = box.text.parentNode.querySelector('svg');
    if (inner.flexDirection === 'row') frame.push(getComputedStyle(icon).width, inner.columnGap);
    frame = frame.reduce(function(sum, length) { return sum + parseFloat(length); }, 0);
    return Math.floor((width - Box.margin) / Box.zoom() - frame);
  },

  brywen_box_spans_screen__deps: ['$Fit'],
  brywen_box_spans_screen: function() {
    return Fit.phone;
  },

  brywen_show_box__deps: ['$Box', '$Dom'],
  brywen_show_box: function(caption, captionLength, text, length, lineWidth) {
    Box.open(Dom.text(caption, captionLength), Dom.text(text, length), lineWidth);
  },
});
