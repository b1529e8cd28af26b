// SPDX-License-Identifier: MIT
// The form scaled to the window (WebEarly.js's brywenZoom, from the first frame on), and
// whether the page is a phone's, where the error box spans the screen.

mergeInto(LibraryManager.library, {
  $Fit__deps: ['$Dom'],
  $Fit: {
    zoom: 1, // the box's: the form's on a phone, else none
    phone: false,
    fit: function() {
      var phone = brywenCoarse();
      Fit.phone = phone;
      Dom.windows.forEach(function(peer) {
        var zoom = brywenZoom(peer.width, peer.height);
        // Unchanged, the form is not laid out again.
        if ((parseFloat(peer.element.style.zoom) || 1) !== zoom) peer.element.style.zoom = String(zoom);
        Fit.zoom = phone ? zoom : 1;
      });
    },
  },
});
