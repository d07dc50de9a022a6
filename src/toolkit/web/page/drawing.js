// The drawing under a window's controls: a canvas, made with the first
// drawing, on which the C++ half fills boxes of CSS pixels and prints text.
// When the canvas must be made anew at another pixel ratio, the C++ half
// draws what it keeps again.
//
// A box that grows a strip tick by tick (a game's time bar, as the C++ half
// recognises it) is not painted each tick: an element over the canvas shows
// it, moved by the compositor at the rate seen so far, so a tick costs no
// paint at all. A tick's box more than a pixel and a half from where the
// element is puts it right; anything else drawn in the window, the timer
// stopping, or no box for a while (one watchdog) settles the strip: its last
// box is painted into the canvas, exactly, and the element goes. A read of
// the canvas paints that box too but lets the element run on: it shows the
// same pixels and more, and a reader while a game runs (a bench counting
// ticks off the bar) changes nothing of what the page does.

mergeInto(LibraryManager.library, {
  $Drawing: {
    ratio: 1, // device pixels to a CSS pixel of a client area: the screen's, times the desk's scale
    screenRatio: 1,
    scale: 1,
    measure: null, // a canvas context that measures text, for any window
    colours: null, // 0xRRGGBB -> the canvas's colour string
    fonts: null, // font -> [ascent, descent], whole CSS pixels
    growing: null, // the windows whose strip an element shows
    // Boxes a strip grew by, and its boxes painted again (settled, or read),
    // in all windows: what a bench counts as drawn.
    grows: 0,
    settles: 0,
    WATCHDOG_MS: 400, // no box for this long and the strip is settled
    // Whether the bar steps a whole pixel at a time, as the drawing grows: in
    // Chromium the compositor then makes a frame a step, not one a display
    // refresh, and each frame costs the page a task; WebKit would run a
    // stepped animation on the page's thread instead, every frame, so there
    // it glides (measured: bench/web/engines-tick.mjs). Only Chromium's
    // browsers have client hints.
    stepped: false,
    OFF_BY: 1.5, // CSS pixels the element may be from a tick's box

    init: function() {
      Drawing.stepped = 'userAgentData' in navigator;
      Drawing.screenRatio = window.devicePixelRatio || 1;
      Drawing.ratio = Drawing.screenRatio * Drawing.scale;
      Drawing.colours = new Map();
      Drawing.fonts = new Map();
      Drawing.growing = new Set();
      window.addEventListener('resize', Drawing.ratioChanged);
      Drawing.watchRatio();
    },
    // Not every way to another ratio tells the page at once: a resize may come first.
    watchRatio: function() {
      const query = window.matchMedia('(resolution: ' + Drawing.screenRatio + 'dppx)');
      if (query.addEventListener) query.addEventListener('change', Drawing.ratioChanged, {once: true});
    },
    // A zoom or another screen.
    ratioChanged: function() {
      const ratio = window.devicePixelRatio || 1;
      if (ratio === Drawing.screenRatio) return;
      Drawing.screenRatio = ratio;
      Drawing.rebuildAll();
      Drawing.watchRatio();
    },
    // The desk drawn at another size.
    setScale: function(scale) {
      if (scale === Drawing.scale) return;
      Drawing.scale = scale;
      Drawing.rebuildAll();
    },
    // Every canvas made anew at the ratio, if that changed.
    rebuildAll: function() {
      const ratio = Drawing.screenRatio * Drawing.scale;
      if (ratio === Drawing.ratio) return;
      Drawing.ratio = ratio;
      for (const element of Registry.elements.values()) {
        if (element.win && element.win.section === element && element.win.canvas) Drawing.rebuild(element.win);
      }
    },

    attach: function(win) {
      win.canvas = null;
      win.context = null;
    },
    detach: function(win) {
      Drawing.drop(win);
      win.canvas = null;
      win.context = null;
    },
    // The context to draw anything else on: a growing strip is settled first.
    drawOn: function(win) {
      Drawing.settle(win);
      return Drawing.canvasOf(win);
    },
    // The window's canvas, under everything else in its client area.
    canvasOf: function(win) {
      if (win.canvas) return win.context;
      const canvas = document.createElement('canvas');
      canvas.className = 'surface';
      canvas.style.width = win.width + 'px';
      canvas.style.height = win.height + 'px';
      canvas.setAttribute('aria-hidden', 'true');
      // Whoever reads the canvas reads the drawing as composed.
      const getContext = canvas.getContext;
      canvas.getContext = function() {
        Drawing.compose(win);
        return getContext.apply(canvas, arguments);
      };
      win.client.prepend(canvas);
      win.canvas = canvas;
      Drawing.clear(win);
      return win.context;
    },
    // The canvas at the page's pixel ratio, in the window's background.
    clear: function(win) {
      const ratio = Drawing.ratio;
      win.ratio = ratio;
      win.canvas.width = Math.round(win.width * ratio);
      win.canvas.height = Math.round(win.height * ratio);
      win.context = HTMLCanvasElement.prototype.getContext.call(win.canvas, '2d');
      win.context.fillStyle = win.background;
      win.context.fillRect(0, 0, win.canvas.width, win.canvas.height);
    },
    rebuild: function(win) {
      Drawing.drop(win);
      Drawing.clear(win);
      Bridge.tell(win.listener, PageEvent.Redraw);
    },
    // The drawing as a reader (a test, a screenshot) gets it: composed exactly
    // on the window's canvas, which the read makes if nothing was drawn yet.
    read: function(win) {
      Drawing.canvasOf(win);
      Drawing.compose(win);
      return win.canvas;
    },

    // A strip's box: the first is painted, as the canvas holds the box it
    // grows from; the rest move the element, when it is off by too much.
    grow: function(win, left, top, right, bottom, limit, colour) {
      ++Drawing.grows;
      let strip = win.strip;
      if (strip && (strip.left !== left || strip.top !== top || strip.bottom !== bottom ||
                    strip.colour !== colour || right < strip.right))
        Drawing.settle(win);
      const now = performance.now();
      strip = win.strip;
      if (!strip) {
        strip = win.strip = Drawing.showStrip(win, left, top, right, bottom, limit, colour, now);
        return;
      }
      strip.right = right;
      strip.fresh = true;
      const end = right + 1 - left; // the box's length, CSS pixels
      const rate = now > strip.firstTime ? (end - strip.firstEnd) / (now - strip.firstTime) : 0; // CSS px a ms
      const grown = strip.rate * (now - strip.time);
      const shown = Math.min(strip.width, strip.end + (Drawing.stepped ? Math.floor(grown) : grown));
      if (Math.abs(shown - end) > Drawing.OFF_BY) Drawing.anchor(strip, end, now, rate > 0 ? rate : 0);
    },
    showStrip: function(win, left, top, right, bottom, limit, colour, now) {
      const context = Drawing.canvasOf(win);
      const element = document.createElement('div');
      const width = Math.max(limit, right) + 1 - left;
      element.className = 'growth';
      element.setAttribute('aria-hidden', 'true');
      // Strict containment clips the bar (it is no scroll box: that would have
      // its scroll bars looked at each step).
      element.style.cssText = 'position:absolute;pointer-events:none;contain:strict;left:' +
          left + 'px;top:' + top + 'px;width:' + width + 'px;height:' + (bottom + 1 - top) + 'px';
      const bar = document.createElement('div');
      bar.style.cssText = 'width:100%;height:100%;will-change:transform;background:' + Drawing.colour(colour);
      element.append(bar);
      win.canvas.after(element);
      const end = right + 1 - left;
      const strip = {left: left, top: top, bottom: bottom, colour: colour, right: right, width: width,
                     element: element, bar: bar, animation: null, firstEnd: end, firstTime: now,
                     end: end, time: now, rate: 0, fresh: true, watchdog: 0, context: context, composed: null};
      Drawing.anchor(strip, end, now, 0);
      Drawing.growing.add(win);
      strip.watchdog = setTimeout(function watch() {
        if (win.strip !== strip) return;
        if (!strip.fresh) return Drawing.settle(win);
        strip.fresh = false;
        strip.watchdog = setTimeout(watch, Drawing.WATCHDOG_MS);
      }, Drawing.WATCHDOG_MS);
      return strip;
    },
    // The element shows `end` CSS pixels of the strip at `now`, growing at `rate`.
    anchor: function(strip, end, now, rate) {
      strip.end = end;
      strip.time = now;
      strip.rate = rate;
      if (strip.animation) strip.animation.cancel();
      const from = 'translateX(' + (end - strip.width) + 'px)';
      if (rate > 0 && end < strip.width) {
        strip.animation = strip.bar.animate([{transform: from}, {transform: 'translateX(0px)'}],
                                            {duration: (strip.width - end) / rate, fill: 'forwards',
                                             easing: Drawing.stepped ? 'steps(' + (strip.width - end) + ', end)' : 'linear'});
      } else {
        strip.animation = null;
        strip.bar.style.transform = from;
      }
    },
    // The strip's last box into the canvas, and the element gone.
    settle: function(win) {
      if (!win.strip) return;
      Drawing.compose(win);
      Drawing.drop(win);
    },
    // The strip's last box into the canvas, the element left as it is.
    compose: function(win) {
      const strip = win.strip;
      if (!strip || strip.composed === strip.right) return;
      strip.composed = strip.right;
      ++Drawing.settles;
      const context = win.context;
      context.fillStyle = Drawing.colour(strip.colour);
      Drawing.cell(context, win.ratio, strip.left, strip.top, strip.right, strip.bottom);
    },
    settleAll: function() {
      for (const win of Drawing.growing) Drawing.settle(win);
    },
    drop: function(win) {
      const strip = win.strip;
      if (!strip) return;
      win.strip = null;
      Drawing.growing.delete(win);
      clearTimeout(strip.watchdog);
      if (strip.animation) strip.animation.cancel();
      strip.element.remove();
    },
    colour: function(rgb) {
      let colour = Drawing.colours.get(rgb);
      if (colour === undefined) {
        colour = Bridge.colour(rgb);
        Drawing.colours.set(rgb, colour);
      }
      return colour;
    },
    // Whole CSS pixels on whole device pixels: hard edges, as designed, at any
    // ratio; on a desk drawn smaller than designed a pixel keeps one device
    // pixel, so that no line breaks up.
    cell: function(context, ratio, left, top, right, bottom) {
      const x = Math.round(left * ratio), y = Math.round(top * ratio);
      context.fillRect(x, y, Math.max(1, Math.round((right + 1) * ratio) - x),
                       Math.max(1, Math.round((bottom + 1) * ratio) - y));
    },
    metrics: function(font) {
      let metrics = Drawing.fonts.get(font);
      if (metrics) return metrics;
      if (!Drawing.measure) Drawing.measure = document.createElement('canvas').getContext('2d');
      Drawing.measure.font = font;
      const m = Drawing.measure.measureText('');
      const size = parseFloat(font) * 4 / 3;
      metrics = [Math.round(m.fontBoundingBoxAscent || size * 0.88), Math.round(m.fontBoundingBoxDescent || size * 0.12)];
      Drawing.fonts.set(font, metrics);
      return metrics;
    },
  },
  $Drawing__deps: ['$Registry', '$Bridge', '$PageEvent'],
  $Drawing__postset: 'Drawing.init();',

  page_fill__deps: ['$Drawing', '$Registry'],
  page_fill: function(id, boxes, count, colour) {
    const section = Registry.get(id);
    if (!section) return;
    const win = section.win;
    const context = Drawing.drawOn(win);
    const ratio = win.ratio;
    context.fillStyle = Drawing.colour(colour);
    for (let i = boxes >> 2, end = i + 4 * count; i < end; i += 4)
      Drawing.cell(context, ratio, HEAP32[i], HEAP32[i + 1], HEAP32[i + 2], HEAP32[i + 3]);
  },
  page_grow__deps: ['$Drawing', '$Registry'],
  page_grow: function(id, left, top, right, bottom, limit, colour) {
    const section = Registry.get(id);
    if (section) Drawing.grow(section.win, left, top, right, bottom, limit, colour);
  },
  page_print__deps: ['$Drawing', '$Registry', '$Bridge'],
  page_print: function(id, x, y, family, points, colour, text) {
    const section = Registry.get(id);
    if (!section) return;
    const win = section.win;
    const context = Drawing.drawOn(win);
    const font = Bridge.font(Bridge.text(family), points);
    context.setTransform(win.ratio, 0, 0, win.ratio, 0, 0);
    context.font = font;
    context.fillStyle = Drawing.colour(colour);
    context.fillText(Bridge.text(text), x, y + Drawing.metrics(font)[0]);
    context.setTransform(1, 0, 0, 1, 0, 0);
  },
  page_measure__deps: ['$Drawing', '$Bridge'],
  page_measure: function(family, points, text, advanceAndHeight) {
    const font = Bridge.font(Bridge.text(family), points);
    const metrics = Drawing.metrics(font);
    Drawing.measure.font = font;
    HEAP32[advanceAndHeight >> 2] = Math.ceil(Drawing.measure.measureText(Bridge.text(text)).width);
    HEAP32[(advanceAndHeight >> 2) + 1] = metrics[0] + metrics[1];
  },
});
