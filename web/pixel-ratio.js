// The pixel ratio the window's canvas is backed at (SDL asks for it when it sizes the canvas and on each
// resize): the device's, but at most 2, and where the browser draws WebGL in software at most 1.2
// million pixels for the whole canvas, never below one pixel per CSS pixel; CSS stretches the canvas
// over its box. Drawing in software, Chromium also copies each frame of the canvas back for its
// software compositor; both grow with the canvas's pixels and the page waits for them. A phone's ratio
// of 2.625 (2401×1081, 2.6 million pixels) held a race to every second frame; at 2 (1830×824) it still
// missed frames now and then and slowed under load; at 1.75 (1601×721), about the pixels of a 1280×800
// window, it kept every frame like that window does (docs/web.md). 1601 pixels still cover the game's
// design width of 1536 units, so the art loses nothing; only text and line edges are softer.
mergeInto(LibraryManager.library, {
  $brisavelDrawsInSoftware: function () {
    if (Module['drawsInSoftware'] === undefined) {
      // A browser without a GPU refuses a context that must not come with a major performance caveat.
      var probe = document.createElement('canvas').getContext('webgl',
                                                              { failIfMajorPerformanceCaveat: true });
      Module['drawsInSoftware'] = !probe;
      var lose = probe && probe.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
    }
    return Module['drawsInSoftware'];
  },
  emscripten_get_device_pixel_ratio__deps: ['$brisavelDrawsInSoftware'],
  emscripten_get_device_pixel_ratio: function () {
    var device = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1;
    var canvas = Module['canvas'];
    var cssPixels = canvas ? canvas.clientWidth * canvas.clientHeight : 0;
    var cap = 2;
    if (cssPixels > 0 && brisavelDrawsInSoftware()) {
      cap = Math.min(cap, Math.max(1, Math.sqrt(1.2e6 / cssPixels)));
    }
    // In eighths, which a float holds exactly: SDL compares the ratio it keeps with this one on each
    // resize and would take any difference for a change of screen.
    return Math.min(device, Math.floor(cap * 8) / 8);
  },
});
