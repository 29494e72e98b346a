// The pixel ratio the window's canvas is backed at (SDL asks for it when it sizes the canvas and on each
// resize): the device's, but at most 2 and at most 1.6 million pixels for the whole canvas, never below
// one pixel per CSS pixel; CSS stretches the canvas over its box. Without a GPU, Chromium draws WebGL in
// software and then copies each frame of the canvas back for its software compositor. Both grow with
// the canvas's pixels, and the copy jumps from 2-3 ms to 10-15 ms somewhere past 1.8 million: a phone's
// ratio of 2.625 (a 2401×1081 canvas, 2.6 million pixels) held a race to every second frame, at 2
// (1830×824) it keeps every frame (docs/web.md). The game's art is drawn for a design 1536 units wide,
// which 1.6 million pixels cover for a 16:10 screen or anything wider: past that only the edges of text
// and lines would gain.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    var device = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1;
    var canvas = Module['canvas'];
    var cssPixels = canvas ? canvas.clientWidth * canvas.clientHeight : 0;
    var cap = 2;
    if (cssPixels > 0) cap = Math.min(cap, Math.max(1, Math.sqrt(1.6e6 / cssPixels)));
    // In eighths, which a float holds exactly: SDL compares the ratio it keeps with this one on each
    // resize and would take any difference for a change of screen.
    return Math.min(device, Math.floor(cap * 8) / 8);
  },
});
