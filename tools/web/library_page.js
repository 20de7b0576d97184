// The page's answers to what the program asks the browser. The pixel ratio
// is the page's own (pre.js): the screen's, capped to what a frame affords.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    if (Module.pixelRatio) return Module.pixelRatio();
    return (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
  },
});
