// The page's half of the browser backend (page.h): the desk, windows with the
// title bars drawn here, native controls, the canvases and their drawing
// lists, and the timers. The C++ half decides what happens; this only shows
// it. Lengths are CSS pixels.

mergeInto(LibraryManager.library, {
  $Page: {
    TITLE_BAR: 22, // px; with the 1 px frame the client area's top is 23 px below the window's
    ICON: 'icons/io.github.pikora.svg',
    elements: null, // number -> element
    nextId: 1,
    // Interval ids are the browser's, and a browser (or a test's fake clock) may
    // hand out ids past what a C++ int holds; C++ keeps a small number instead.
    intervals: null, // number -> interval id
    front: 0, // z-index of the window in front
    active: null,
    fitWidth: 0, // the layout the desk must show whole, grown by every window made
    fitHeight: 0,
    scale: 1,
    ratio: 1,
    measure: null, // a canvas context that measures text for windows gone

    init: function() {
      Page.elements = new Map();
      Page.intervals = new Map();
      Page.desk = document.getElementById('desk');
      Page.fitWidth = Number(Page.desk.dataset.fitWidth) || 0;
      Page.fitHeight = Number(Page.desk.dataset.fitHeight) || 0;
      Page.ratio = window.devicePixelRatio || 1;
      Page.measure = document.createElement('canvas').getContext('2d');
      window.addEventListener('resize', Page.layOut);
      Page.watchRatio();
      Page.fitDesk();
    },
    text: function(pointer) {
      return pointer ? UTF16ToString(pointer) : '';
    },
    colour: function(rgb) {
      return '#' + rgb.toString(16).padStart(6, '0');
    },
    font: function(family, points) {
      return points + 'pt ' + family;
    },
    add: function(element, win) {
      const id = Page.nextId++;
      Page.elements.set(id, element);
      if (win) win.ids.push(id);
      return id;
    },
    get: function(id) {
      return Page.elements.get(id);
    },
    tell: function(listener, event) {
      _pikora_page_event(listener, event);
    },

    // --- The desk ---------------------------------------------------------
    // Scales the desk down evenly when the viewport cannot show the layout;
    // never up, and never so that it scrolls.
    fitDesk: function() {
      const view = document.documentElement;
      const width = view.clientWidth, height = view.clientHeight;
      const scale = Math.min(1, width / (Page.fitWidth || width), height / (Page.fitHeight || height));
      Page.scale = scale;
      Page.desk.style.transform = scale < 1 ? 'scale(' + scale + ')' : '';
      Page.desk.style.width = width / scale + 'px';
      Page.desk.style.height = height / scale + 'px';
    },
    layOut: function() {
      Page.fitDesk();
      if ((window.devicePixelRatio || 1) !== Page.ratio) Page.ratioChanged();
    },
    watchRatio: function() {
      const query = window.matchMedia('(resolution: ' + Page.ratio + 'dppx)');
      if (query.addEventListener) query.addEventListener('change', Page.ratioChanged, {once: true});
    },
    // A zoom or another screen: every canvas is made anew at the new ratio.
    ratioChanged: function() {
      const ratio = window.devicePixelRatio || 1;
      if (ratio === Page.ratio) return;
      Page.ratio = ratio;
      for (const element of Page.elements.values()) {
        if (element.win && element.win.section === element) Page.rebuild(element.win);
      }
      Page.watchRatio();
    },

    // --- Windows ----------------------------------------------------------
    createWindow: function(listener, name, caption, left, top, width, height, background, family, points) {
      const section = document.createElement('section');
      section.className = 'window';
      section.setAttribute('role', 'dialog');
      section.dataset.name = name;
      const win = {section: section, ids: [], ops: [], shown: false, gone: false, lastFocus: null,
                   width: width, height: height, background: Page.colour(background)};
      section.win = win;
      const id = Page.add(section, win);
      const captionId = 'caption-' + id;
      section.setAttribute('aria-labelledby', captionId);

      const bar = document.createElement('div');
      bar.className = 'titlebar';
      const icon = document.createElement('img');
      icon.className = 'icon';
      icon.src = Page.ICON;
      icon.alt = '';
      icon.draggable = false;
      const label = document.createElement('span');
      label.className = 'caption';
      label.id = captionId;
      label.textContent = caption;
      const closeBox = document.createElement('button');
      closeBox.type = 'button';
      closeBox.className = 'close';
      closeBox.tabIndex = -1;
      closeBox.setAttribute('aria-label', 'とじる');
      closeBox.addEventListener('pointerdown', function(event) { event.preventDefault(); });
      closeBox.addEventListener('click', function() {
        if (!win.gone) Page.tell(listener, 1);
      });
      bar.append(icon, label, closeBox);
      Page.dragBy(bar, section);

      const client = document.createElement('div');
      client.className = 'client';
      client.style.width = width + 'px';
      client.style.height = height + 'px';
      client.style.background = win.background;
      client.style.font = Page.font(family, points);
      const canvas = document.createElement('canvas');
      canvas.className = 'surface';
      canvas.style.width = width + 'px';
      canvas.style.height = height + 'px';
      canvas.setAttribute('aria-hidden', 'true');
      client.append(canvas);
      win.client = client;
      win.canvas = canvas;
      section.append(bar, client);
      Page.place(section, left - 1, top - Page.TITLE_BAR - 1);
      Page.rebuild(win);

      section.addEventListener('pointerdown', function(event) {
        Page.raise(section);
        // Like a window manager: clicking where nothing takes the focus leaves it where it was.
        if (!event.target.closest('button, input, label')) {
          event.preventDefault();
          Page.focusWindow(section);
        }
      });
      section.addEventListener('focusin', function(event) {
        if (client.contains(event.target)) win.lastFocus = event.target;
        Page.raise(section);
      });
      section.addEventListener('keydown', function(event) {
        if (event.key === 'Tab' && !event.altKey && !event.ctrlKey && !event.metaKey) Page.tab(section, event);
      });

      Page.fitWidth = Math.max(Page.fitWidth, left + width + 1);
      Page.fitHeight = Math.max(Page.fitHeight, top + height + 1);
      Page.fitDesk();
      return id;
    },
    place: function(section, left, top) {
      section.style.left = Math.round(left) + 'px';
      section.style.top = Math.round(top) + 'px';
    },
    // Moves the window while its title bar is dragged, keeping the bar on the desk.
    dragBy: function(bar, section) {
      bar.addEventListener('pointerdown', function(event) {
        if (event.button !== 0 || event.target.closest('.close')) return;
        event.preventDefault();
        const startX = event.clientX, startY = event.clientY;
        const left = section.offsetLeft, top = section.offsetTop;
        bar.setPointerCapture(event.pointerId);
        const move = function(moved) {
          const desk = Page.desk;
          const x = left + (moved.clientX - startX) / Page.scale;
          const y = top + (moved.clientY - startY) / Page.scale;
          Page.place(section, Math.min(Math.max(x, 40 - section.offsetWidth), desk.clientWidth - 40),
                     Math.min(Math.max(y, 0), desk.clientHeight - Page.TITLE_BAR));
        };
        const end = function() {
          bar.removeEventListener('pointermove', move);
          bar.removeEventListener('pointerup', end);
          bar.removeEventListener('pointercancel', end);
        };
        bar.addEventListener('pointermove', move);
        bar.addEventListener('pointerup', end);
        bar.addEventListener('pointercancel', end);
      });
    },
    raise: function(section) {
      if (Page.active !== section) {
        if (Page.active) Page.active.classList.remove('active');
        section.classList.add('active');
        Page.active = section;
      }
      if (!section.style.zIndex || Number(section.style.zIndex) !== Page.front) section.style.zIndex = ++Page.front;
    },
    // The window's focus stops in order; an option is one only while selected.
    stops: function(section) {
      return Array.from(section.querySelectorAll('.client [tabindex]'))
        .filter(function(e) { return e.tabIndex > 0 && !e.disabled && (e.type !== 'radio' || e.checked); })
        .sort(function(a, b) { return a.tabIndex - b.tabIndex; });
    },
    tab: function(section, event) {
      const stops = Page.stops(section);
      if (!stops.length) return;
      event.preventDefault();
      const at = stops.indexOf(document.activeElement);
      const step = event.shiftKey ? -1 : 1;
      const next = at < 0 ? (step > 0 ? 0 : stops.length - 1) : (at + step + stops.length) % stops.length;
      stops[next].focus();
    },
    // Gives the window the focus it had, or its first stop.
    focusWindow: function(section) {
      if (section.contains(document.activeElement)) return;
      const last = section.win.lastFocus;
      const target = last && section.contains(last) && !last.disabled ? last : Page.stops(section)[0];
      if (target) target.focus();
    },
    showWindow: function(id) {
      const section = Page.get(id);
      if (!section) return;
      const win = section.win;
      Page.raise(section);
      if (!win.shown) {
        win.shown = true;
        Page.desk.append(section);
        const first = Page.stops(section)[0];
        if (first) first.focus();
      } else {
        Page.focusWindow(section);
      }
    },
    removeWindow: function(id) {
      const section = Page.get(id);
      if (!section) return;
      const win = section.win;
      const hadFocus = section.contains(document.activeElement);
      win.gone = true;
      section.remove();
      for (const each of win.ids) Page.elements.delete(each);
      win.ops = [];
      if (Page.active === section) Page.active = null;
      // The window behind comes to the front, with the focus it had.
      let next = null;
      for (const other of Page.desk.querySelectorAll('section.window')) {
        if (!next || Number(other.style.zIndex) > Number(next.style.zIndex)) next = other;
      }
      if (next) {
        Page.raise(next);
        if (hadFocus) Page.focusWindow(next);
      }
    },

    // --- Controls ---------------------------------------------------------
    addControl: function(windowId, parentId, kind, name, caption, group, left, top, width, height,
                         background, family, points) {
      const section = Page.get(windowId);
      const win = section.win;
      const parent = parentId ? Page.get(parentId) : win.client;
      let element, box; // the named element, and what is placed
      switch (kind) {
      case 0:
        element = box = document.createElement('button');
        element.type = 'button';
        element.textContent = caption;
        break;
      case 1:
      case 2:
        element = box = document.createElement('div');
        element.className = kind === 2 ? 'label bordered' : 'label';
        element.textContent = caption;
        break;
      case 3:
      case 4:
        element = box = document.createElement('input');
        element.type = 'text';
        element.value = caption;
        element.setAttribute('inputmode', 'numeric');
        element.setAttribute('autocomplete', 'off');
        element.setAttribute('autocapitalize', 'off');
        element.spellcheck = false;
        element.disabled = kind === 4;
        break;
      case 5: {
        element = box = document.createElement('fieldset');
        const legend = document.createElement('legend');
        legend.textContent = caption;
        element.append(legend);
        break;
      }
      default:
        box = document.createElement('label');
        box.className = 'option';
        element = document.createElement('input');
        element.type = 'radio';
        element.name = group;
        box.append(element, ' ' + caption);
      }
      element.dataset.name = name;
      box.style.left = left + 'px';
      box.style.top = top + 'px';
      box.style.width = width + 'px';
      box.style.height = height + 'px';
      if (background >= 0) box.style.backgroundColor = Page.colour(background);
      if (family) box.style.font = Page.font(family, points);
      parent.append(box);
      element.win = win;
      return Page.add(element, win);
    },

    // --- Drawing ----------------------------------------------------------
    // What was drawn, kept per window as [kind, bounds, ...]; a box drops
    // everything it covers whole, so a game's bar leaves a short list.
    draw: function(id, op) {
      const section = Page.get(id);
      if (!section) return;
      // Not every way to another ratio tells the page at once.
      if ((window.devicePixelRatio || 1) !== Page.ratio) Page.ratioChanged();
      const win = section.win;
      if (op[0] === 'box') {
        const b = op[1];
        win.ops = win.ops.filter(function(old) {
          const o = old[1];
          return !(o[0] >= b[0] && o[1] >= b[1] && o[2] <= b[2] && o[3] <= b[3]);
        });
      }
      win.ops.push(op);
      Page.paint(win, op);
    },
    // The canvas anew at the page's pixel ratio, and everything drawn on it again.
    rebuild: function(win) {
      const ratio = Page.ratio;
      win.ratio = ratio;
      win.canvas.width = Math.round(win.width * ratio);
      win.canvas.height = Math.round(win.height * ratio);
      win.context = win.canvas.getContext('2d');
      win.context.fillStyle = win.background;
      win.context.fillRect(0, 0, win.canvas.width, win.canvas.height);
      for (const op of win.ops) Page.paint(win, op);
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
        Page.cells(win, op[2])(b[0], b[1], b[2], b[3]);
        break;
      case 'line': {
        // Bresenham, both ends included.
        const cell = Page.cells(win, op[2]);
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
        const cell = Page.cells(win, op[2]);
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

  page_createWindow__deps: ['$Page'],
  page_createWindow: function(listener, name, caption, left, top, width, height, background, family, points) {
    if (!Page.elements) Page.init();
    return Page.createWindow(listener, Page.text(name), Page.text(caption), left, top, width, height,
                             background, Page.text(family), points);
  },
  page_showWindow__deps: ['$Page'],
  page_showWindow: function(id) {
    Page.showWindow(id);
  },
  page_removeWindow__deps: ['$Page'],
  page_removeWindow: function(id) {
    Page.removeWindow(id);
  },
  page_addControl__deps: ['$Page'],
  page_addControl: function(win, parent, kind, name, caption, group, left, top, width, height, background,
                            family, points) {
    return Page.addControl(win, parent, kind, Page.text(name), Page.text(caption), Page.text(group), left,
                           top, width, height, background, Page.text(family), points);
  },
  page_listen__deps: ['$Page'],
  page_listen: function(id, listener) {
    const element = Page.get(id);
    element.addEventListener('click', function() {
      if (!element.win.gone) Page.tell(listener, 0);
    });
  },
  page_setText__deps: ['$Page'],
  page_setText: function(id, text) {
    const element = Page.get(id);
    if (!element) return;
    if (element.tagName === 'INPUT') element.value = Page.text(text);
    else element.textContent = Page.text(text);
  },
  page_textLength__deps: ['$Page'],
  page_textLength: function(id) {
    const element = Page.get(id);
    return element ? element.value.length : 0;
  },
  page_copyText__deps: ['$Page'],
  page_copyText: function(id, buffer, length) {
    stringToUTF16(Page.get(id).value, buffer, 2 * (length + 1));
  },
  page_setChecked__deps: ['$Page'],
  page_setChecked: function(id, checked) {
    const element = Page.get(id);
    if (element) element.checked = !!checked;
  },
  page_isChecked__deps: ['$Page'],
  page_isChecked: function(id) {
    const element = Page.get(id);
    return element && element.checked ? 1 : 0;
  },
  page_setAccessible__deps: ['$Page'],
  page_setAccessible: function(id, description, text) {
    const element = Page.get(id);
    if (!element) return;
    const attribute = description ? 'aria-description' : 'aria-label';
    const value = Page.text(text);
    if (value) element.setAttribute(attribute, value);
    else element.removeAttribute(attribute);
  },
  page_focus__deps: ['$Page'],
  page_focus: function(id) {
    const element = Page.get(id);
    if (element) element.focus();
  },
  page_setTabIndex__deps: ['$Page'],
  page_setTabIndex: function(id, index) {
    Page.get(id).tabIndex = index;
  },

  page_box__deps: ['$Page'],
  page_box: function(win, left, top, right, bottom, colour) {
    Page.draw(win, ['box', [left, top, right, bottom], Page.colour(colour)]);
  },
  page_line__deps: ['$Page'],
  page_line: function(win, x1, y1, x2, y2, colour) {
    const bounds = [Math.min(x1, x2), Math.min(y1, y2), Math.max(x1, x2), Math.max(y1, y2)];
    Page.draw(win, ['line', bounds, Page.colour(colour), x1, y1, x2, y2]);
  },
  page_circle__deps: ['$Page'],
  page_circle: function(win, x, y, radius, colour) {
    const bounds = [x - radius, y - radius, x + radius, y + radius];
    Page.draw(win, ['circle', bounds, Page.colour(colour), x, y, radius]);
  },
  page_print__deps: ['$Page'],
  page_print: function(win, x, y, family, points, colour, text) {
    const font = Page.font(Page.text(family), points);
    const line = Page.text(text);
    const context = Page.measure;
    context.font = font;
    const metrics = context.measureText(line);
    const size = points * 4 / 3;
    const ascent = Math.round(metrics.fontBoundingBoxAscent || size * 0.88);
    const descent = Math.round(metrics.fontBoundingBoxDescent || size * 0.12);
    // The ink may reach a little past the advance and the cell.
    const bounds = [x - 1, y - 1, x + Math.ceil(metrics.width) + 1, y + ascent + descent + 1];
    Page.draw(win, ['text', bounds, Page.colour(colour), font, line, x, y + ascent]);
    return ascent + descent;
  },

  page_startTimer__deps: ['$Page'],
  page_startTimer: function(listener, milliseconds) {
    const timer = Page.nextId++;
    Page.intervals.set(timer, setInterval(function() { Page.tell(listener, 2); }, milliseconds));
    return timer;
  },
  page_stopTimer__deps: ['$Page'],
  page_stopTimer: function(timer) {
    clearInterval(Page.intervals.get(timer));
    Page.intervals.delete(timer);
  },
  page_now: function() {
    return performance.now();
  },
  page_queueDeferred: function() {
    queueMicrotask(function() { _pikora_run_deferred(); });
  },

  page_ready: function() {
    document.body.dataset.ready = '1';
  },
  page_showRestart__deps: ['$Page'],
  page_showRestart: function(listener, caption) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'restart';
    button.dataset.name = 'restart';
    button.textContent = Page.text(caption);
    button.addEventListener('click', function() { Page.tell(listener, 0); });
    Page.desk.append(button);
    button.focus();
  },
  page_removeRestart: function() {
    const button = document.querySelector('#desk > [data-name="restart"]');
    if (button) button.remove();
  },
});
