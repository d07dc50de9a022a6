// The drawing under a window's controls: a canvas, and the list of what was
// drawn on it, so it can be drawn again at a new pixel ratio.

mergeInto(LibraryManager.library, {
  $Drawing: {
    ratio: 1,
    measure: null, // a canvas context that measures text for windows gone

    init: function() {
      Drawing.ratio = window.devicePixelRatio || 1;
      Drawing.measure = document.createElement('canvas').getContext('2d');
      window.addEventListener('resize', Drawing.followRatio);
      Drawing.watchRatio();
    },
    // Not every way to another ratio tells the page at once.
    followRatio: function() {
      if ((window.devicePixelRatio || 1) !== Drawing.ratio) Drawing.ratioChanged();
    },
    watchRatio: function() {
      const query = window.matchMedia('(resolution: ' + Drawing.ratio + 'dppx)');
      if (query.addEventListener) query.addEventListener('change', Drawing.ratioChanged, {once: true});
    },
    // A zoom or another screen: every canvas is made anew at the new ratio.
    ratioChanged: function() {
      const ratio = window.devicePixelRatio || 1;
      if (ratio === Drawing.ratio) return;
      Drawing.ratio = ratio;
      for (const element of Registry.elements.values()) {
        if (element.win && element.win.section === element) Drawing.rebuild(element.win);
      }
      Drawing.watchRatio();
    },

    // The window's canvas, under its controls.
    attach: function(win) {
      const canvas = document.createElement('canvas');
      canvas.className = 'surface';
      canvas.style.width = win.width + 'px';
      canvas.style.height = win.height + 'px';
      canvas.setAttribute('aria-hidden', 'true');
      win.client.append(canvas);
      win.canvas = canvas;
      win.ops = [];
      Drawing.rebuild(win);
    },
    detach: function(win) {
      win.ops = [];
    },
    // What was drawn, kept per window as [kind, bounds, ...]; a box drops
    // everything it covers whole, so a game's bar leaves a short list.
    draw: function(win, op) {
      Drawing.followRatio();
      if (op[0] === 'box') {
        const b = op[1];
        win.ops = win.ops.filter(function(old) {
          const o = old[1];
          return !(o[0] >= b[0] && o[1] >= b[1] && o[2] <= b[2] && o[3] <= b[3]);
        });
      }
      win.ops.push(op);
      Drawing.paint(win, op);
    },
    // The canvas anew at the page's pixel ratio, and everything drawn on it again.
    rebuild: function(win) {
      const ratio = Drawing.ratio;
      win.ratio = ratio;
      win.canvas.width = Math.round(win.width * ratio);
      win.canvas.height = Math.round(win.height * ratio);
      win.context = win.canvas.getContext('2d');
      win.context.fillStyle = win.background;
      win.context.fillRect(0, 0, win.canvas.width, win.canvas.height);
      for (const op of win.ops) Drawing.paint(win, op);
    },
    // Whole CSS pixels on whole device pixels: hard edges, as designed, at any ratio.
    cells: function(win, colour) {
      const context = win.context, ratio = win.ratio;
      context.fillStyle = colour;
      return function(left, top, right, bottom) {
        const x = Math.round(left * ratio), y = Math.round(top * ratio);
        context.fillRect(x, y, Math.round((right + 1) * ratio) - x, Math.round((bottom + 1) * ratio) - y);
      };
    },
    paint: function(win, op) {
      const b = op[1];
      switch (op[0]) {
      case 'box':
        Drawing.cells(win, op[2])(b[0], b[1], b[2], b[3]);
        break;
      case 'line': {
        // Bresenham, both ends included.
        const cell = Drawing.cells(win, op[2]);
        let x = op[3], y = op[4];
        const x2 = op[5], y2 = op[6];
        const dx = Math.abs(x2 - x), dy = -Math.abs(y2 - y);
        const sx = x < x2 ? 1 : -1, sy = y < y2 ? 1 : -1;
        let error = dx + dy;
        for (;;) {
          cell(x, y, x, y);
          if (x === x2 && y === y2) break;
          const twice = 2 * error;
          if (twice >= dy) { error += dy; x += sx; }
          if (twice <= dx) { error += dx; y += sy; }
        }
        break;
      }
      case 'circle': {
        // The midpoint circle, one pixel wide.
        const cell = Drawing.cells(win, op[2]);
        const cx = op[3], cy = op[4];
        let x = op[5], y = 0, error = 1 - x;
        while (x >= y) {
          const eight = [x, y, y, x, -y, x, -x, y, -x, -y, -y, -x, y, -x, x, -y];
          for (let i = 0; i < eight.length; i += 2)
            cell(cx + eight[i], cy + eight[i + 1], cx + eight[i], cy + eight[i + 1]);
          ++y;
          if (error < 0) {
            error += 2 * y + 1;
          } else {
            --x;
            error += 2 * (y - x) + 1;
          }
        }
        break;
      }
      case 'text': {
        const context = win.context;
        context.setTransform(win.ratio, 0, 0, win.ratio, 0, 0);
        context.font = op[3];
        context.fillStyle = op[2];
        context.fillText(op[4], op[5], op[6]);
        context.setTransform(1, 0, 0, 1, 0, 0);
        break;
      }
      }
    },
  },
  $Drawing__deps: ['$Registry'],
  $Drawing__postset: 'Drawing.init();',

  page_box__deps: ['$Drawing', '$Registry', '$Bridge'],
  page_box: function(id, left, top, right, bottom, colour) {
    const section = Registry.get(id);
    if (section) Drawing.draw(section.win, ['box', [left, top, right, bottom], Bridge.colour(colour)]);
  },
  page_line__deps: ['$Drawing', '$Registry', '$Bridge'],
  page_line: function(id, x1, y1, x2, y2, colour) {
    const section = Registry.get(id);
    const bounds = [Math.min(x1, x2), Math.min(y1, y2), Math.max(x1, x2), Math.max(y1, y2)];
    if (section) Drawing.draw(section.win, ['line', bounds, Bridge.colour(colour), x1, y1, x2, y2]);
  },
  page_circle__deps: ['$Drawing', '$Registry', '$Bridge'],
  page_circle: function(id, x, y, radius, colour) {
    const section = Registry.get(id);
    const bounds = [x - radius, y - radius, x + radius, y + radius];
    if (section) Drawing.draw(section.win, ['circle', bounds, Bridge.colour(colour), x, y, radius]);
  },
  page_print__deps: ['$Drawing', '$Registry', '$Bridge'],
  page_print: function(id, x, y, family, points, colour, text) {
    const font = Bridge.font(Bridge.text(family), points);
    const line = Bridge.text(text);
    const context = Drawing.measure;
    context.font = font;
    const metrics = context.measureText(line);
    const size = points * 4 / 3;
    const ascent = Math.round(metrics.fontBoundingBoxAscent || size * 0.88);
    const descent = Math.round(metrics.fontBoundingBoxDescent || size * 0.12);
    // The ink may reach a little past the advance and the cell.
    const bounds = [x - 1, y - 1, x + Math.ceil(metrics.width) + 1, y + ascent + descent + 1];
    const section = Registry.get(id);
    if (section) Drawing.draw(section.win, ['text', bounds, Bridge.colour(colour), font, line, x, y + ascent]);
    return ascent + descent;
  },
});
