// SPDX-License-Identifier: MIT
// The fields and the label (WebStdCtrls.cpp): an input that reports how the focus came to it,
// and a line of text with the live regions that announce it.

mergeInto(LibraryManager.library, {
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
});
