// What the C++ half knows the page's things by, and what crosses the bridge.
// Elements and timers are known by number, 0 being none. One rule for an
// element's number: one the page never handed out is a fault and throws; one
// whose window has gone answers as nothing, because a handler that closed its
// own window may still speak to its controls until it returns.

mergeInto(LibraryManager.library, {
  $Registry: {
    elements: null, // number -> element
    nextElement: 1,
    // Interval ids are the browser's, and a browser (or a test's fake clock) may
    // hand out ids past what a C++ int holds; C++ keeps a small number instead.
    intervals: null, // number -> interval id
    nextTimer: 1,

    add: function(element, win) {
      const id = Registry.nextElement++;
      Registry.elements.set(id, element);
      if (win) win.ids.push(id);
      return id;
    },
    get: function(id) {
      const element = Registry.elements.get(id);
      if (element) return element;
      if (!(id > 0 && id < Registry.nextElement)) throw new Error('the page never made element ' + id);
      return null;
    },
    forget: function(ids) {
      for (const id of ids) Registry.elements.delete(id);
    },
    // Running timers mean a game is on: the page's updates wait for none (site/register.js).
    countTimers: function() {
      document.body.dataset.timers = Registry.intervals.size;
    },
  },
  $Registry__postset: 'Registry.elements = new Map(); Registry.intervals = new Map();',

  // Values as page.h passes them.
  $Bridge: {
    utf16: null, // decodes a text C++ passes, UTF-16 up to a 0
    text: function(pointer) {
      if (!pointer) return '';
      let end = pointer >> 1;
      while (HEAPU16[end]) ++end;
      return Bridge.utf16.decode(HEAPU8.subarray(pointer, end << 1));
    },
    // Into C++'s buffer of `length` + 1 UTF-16 units, cut short if need be.
    copy: function(text, buffer, length) {
      const units = Math.min(text.length, length), at = buffer >> 1;
      for (let i = 0; i < units; ++i) HEAPU16[at + i] = text.charCodeAt(i);
      HEAPU16[at + units] = 0;
    },
    colour: function(rgb) {
      return '#' + rgb.toString(16).padStart(6, '0');
    },
    font: function(family, points) {
      return points + 'pt ' + family;
    },
    tell: function(listener, event) {
      _pikora_page_event(listener, event);
    },
    // True when the window used the key.
    key: function(window, key) {
      return _pikora_page_key(window, key) !== 0;
    },
  },

  $Bridge__postset: "Bridge.utf16 = new TextDecoder('utf-16le');",

  page_nearestDouble__deps: ['$Bridge'],
  // Exact however many digits come: the language lets a reader stop at the
  // 20th, and the page's tests hold every engine to the last one.
  page_nearestDouble: function(digits, count, exponent) {
    return Number(Bridge.utf16.decode(HEAPU8.subarray(digits, digits + 2 * count)) + 'e' + exponent);
  },

  page_startTimer__deps: ['$Registry', '$Bridge', '$PageEvent'],
  // Wakes on the grid of periods from now, a millisecond past each point:
  // an interval's wake-ups drift from it by their own lateness, and a game
  // would end up to a period late on the first wake past its last tick. A
  // timeout counts whole milliseconds and drops the fraction, so the wait is
  // rounded up: a wake just short of its point would find no tick due and
  // wait again, at least 4 ms, as a browser spaces a chain of timeouts.
  page_startTimer: function(listener, milliseconds) {
    const timer = Registry.nextTimer++;
    const start = performance.now() + 1;
    const arm = function() {
      const now = performance.now();
      const due = start + (Math.floor((now - start) / milliseconds) + 1) * milliseconds;
      Registry.intervals.set(timer, setTimeout(wake, Math.ceil(due - now)));
    };
    const wake = function() {
      arm();
      Bridge.tell(listener, PageEvent.Wake);
    };
    arm();
    Registry.countTimers();
    return timer;
  },
  page_stopTimer__deps: ['$Registry', '$Drawing'],
  page_stopTimer: function(timer) {
    clearTimeout(Registry.intervals.get(timer));
    Registry.intervals.delete(timer);
    Registry.countTimers();
    // A stopped clock shows the drawing's own pixels.
    Drawing.settleAll();
  },
  page_now: function() {
    return performance.now();
  },
  page_queuePosted: function() {
    queueMicrotask(function() { _pikora_run_posted(); });
  },
  // No more than the heap asks for: it grows seldom, a chunk at a time.
  page_growMemory: function(pages) {
    try {
      wasmMemory.grow(pages);
    } catch (error) {
      return 0;
    }
    updateGlobalBufferAndViews(wasmMemory.buffer);
    return 1;
  },
});
