// The desk the windows sit on. With a mouse or touchpad alone it keeps the
// windows at their designed size, and the page scrolls when it does not fit.
// Where a finger can reach the screen (a touch screen, or a touch laptop whose
// main pointer is its touchpad) it is scaled evenly, up or down, to show the
// layout whole, with the keypad in the space it leaves; where that would draw
// the windows below their designed size, the front window alone fills the
// screen, and a strip of the open windows' titles brings any to the front.
// It also holds the button that starts the program again.

mergeInto(LibraryManager.library, {
  $Desk: {
    element: null,
    titles: null, // the strip of the open windows' titles, while one window is shown at a time
    fitWidth: 0, // the layout the desk must show whole, as the program gives it and every window grows it
    fitHeight: 0,
    scale: 1,
    SLACK: 2, // px: a window's frame stays a whole device pixel wide however small the desk
    STRIP: 44, // px: the strip's height across the top, or its width down the left side
    STRIP_COLUMN: 120,
    LEAST: 0.9, // one window is drawn no smaller than this; the page scrolls to show the rest
    coarse: false, // the main pointer is a finger
    touch: false, // some pointer is a finger: the main one, or a touch screen beside a touchpad
    oneWindow: false,
    zoom: true, // whether the browser lays the desk out at its scale (CSS zoom)
    left: 0, // where the desk's origin is, in viewport px, before the keyboard's lift
    top: 0,
    viewWidth: 0, // the viewport the layout was made for
    viewHeight: 0,
    room: null, // where windows may be dragged to, in viewport px: the screen less the keypad
    madeFor: 0, // the height left above the system keyboard that the layout was made for, if it was

    init: function() {
      Desk.element = document.getElementById('desk');
      Desk.zoom = !window.CSS || !CSS.supports || CSS.supports('zoom', '2');
      const main = window.matchMedia('(pointer: coarse)');
      const any = window.matchMedia('(any-pointer: coarse)');
      const read = function() {
        Desk.coarse = main.matches;
        Desk.touch = main.matches || any.matches;
      };
      read();
      // With a touchpad as the main pointer the keypad waits to be asked for.
      Keypad.shown = Desk.coarse;
      // A tablet that gets a keyboard and a touchpad, or loses them.
      for (const query of [main, any]) {
        if (!query.addEventListener) continue;
        query.addEventListener('change', function() {
          read();
          Desk.viewWidth = Desk.viewHeight = 0;
          Desk.fit();
        });
      }
      Touch.init();
      window.addEventListener('resize', function() { Desk.fit(); });
      Desk.fit();
    },

    // The program's windows: not those written into the page that it has not taken (markup.js).
    windows: function() {
      return Array.from(Desk.element.querySelectorAll(':scope > section.window')).filter(function(s) { return s.win; });
    },
    front: function() {
      return Windows.active && Windows.active.parentNode ? Windows.active : null;
    },

    // --- Laying out --------------------------------------------------------
    // The biggest even scale for a thing of (width, height) design px in a
    // space, with the keypad's room beside or below it when `pad` is asked:
    // {scale, key, beside, pad (the pad's space)}.
    arrange: function(width, height, space, pad) {
      if (!pad) return {scale: Math.min(space.width / width, space.height / height), pad: null};
      let best = null;
      for (const beside of [true, false]) {
        const least = Keypad.size(Keypad.KEY_MIN, beside);
        const scale = beside ? Math.min(space.height / height, (space.width - least.width) / width)
                             : Math.min(space.width / width, (space.height - least.height) / height);
        const left = beside ? width * scale : 0, top = beside ? 0 : height * scale;
        const room = {left: space.left + left, top: space.top + top, width: space.width - left, height: space.height - top};
        const key = Keypad.keyFor(room.width, room.height, beside);
        if (!best || scale > best.scale + 1e-9 || (Math.abs(scale - best.scale) <= 1e-9 && key > best.pad.key))
          best = {scale: scale, pad: Object.assign(room, {key: key, beside: beside})};
      }
      return best;
    },
    fit: function() {
      const view = document.documentElement;
      const desk = Desk.element;
      view.classList.toggle('coarse', Desk.touch);
      if (!Desk.touch || !Desk.fitWidth) {
        // 1 : 1 at any zoom and window size; the page scrolls instead.
        Desk.setOneWindow(false);
        Desk.madeFor = 0;
        view.classList.remove('scrolls');
        Desk.scale = 1;
        Desk.left = Desk.top = 0;
        desk.style.zoom = desk.style.transform = desk.style.left = desk.style.top = '';
        // Before the program has placed a window, the size written into the page (markup.js).
        desk.style.width = Desk.fitWidth ? Desk.fitWidth + 'px' : '';
        desk.style.height = Desk.fitHeight ? Desk.fitHeight + 'px' : '';
        Desk.room = null;
        Keypad.layOut(null);
        Drawing.setScale(1);
        Desk.reachAll();
        // What a touch layout compares the viewport with; this one reads no
        // layout, so that the program's start costs none.
        Desk.viewWidth = Desk.viewHeight = 0;
        return;
      }
      const width = view.clientWidth;
      const height = view.clientHeight;
      // The system keyboard coming up (a viewport that only got shorter while a
      // box is typed in): the layout stays as it was where the box and the top
      // of its window still show above the keyboard, and is made for what is
      // left of the screen where they do not.
      const seen = Math.min(height, Touch.visibleHeight());
      const typing = Touch.focusedBox();
      const keyboard = typing && width === Desk.viewWidth && (height < Desk.viewHeight || seen < height);
      let layout = Desk.layOut(width, keyboard ? Math.max(height, Desk.viewHeight) : height);
      Desk.madeFor = 0;
      if (keyboard && !Touch.fitsAbove(typing, layout.scale, seen)) {
        layout = Desk.layOut(width, seen);
        Desk.madeFor = seen;
      } else if (!keyboard) {
        Desk.viewHeight = height;
      }
      Desk.viewWidth = width;
      Desk.apply(layout);
    },
    // The layout for a viewport of (width, height): the whole desk where it
    // shows at 1 : 1 or more, else the front window alone.
    layOut: function(width, height) {
      const layoutWidth = Desk.fitWidth + Desk.SLACK, layoutHeight = Desk.fitHeight + Desk.SLACK;
      const screen = {left: 0, top: 0, width: width, height: height};
      const front = Desk.front();
      if (Math.min(width / layoutWidth, height / layoutHeight) >= 1 || !front) {
        const layout = Desk.arrange(layoutWidth, layoutHeight, screen, true);
        if (layout.scale < 1) {
          // Room for the windows, none for the keys: the pad goes over the corner, as small as a finger allows.
          const size = Keypad.size(Keypad.KEY_MIN, true);
          layout.scale = Math.min(width / layoutWidth, height / layoutHeight);
          layout.pad = {left: width - size.width, top: height - size.height, width: size.width, height: size.height,
                        key: Keypad.KEY_MIN, beside: true, floating: true};
        }
        return {one: false, scale: layout.scale, pad: layout.pad, left: 0, top: 0};
      }
      // One window: the strip across the top of a tall screen, down the left of a wide one.
      const across = width <= height;
      const space = across ? {left: 0, top: Desk.STRIP, width: width, height: height - Desk.STRIP}
                           : {left: Desk.STRIP_COLUMN, top: 0, width: width - Desk.STRIP_COLUMN, height: height};
      // Only a window with boxes to type in has a use for the keys.
      const typed = !!front.querySelector('.client input[type="text"]');
      const w = front.offsetWidth + Desk.SLACK, h = front.offsetHeight + Desk.SLACK;
      const layout = Desk.arrange(w, h, space, typed);
      const pad = layout.pad || {left: width - 1, top: height - 1, width: 1, height: 1, key: Keypad.KEY_MIN, beside: true,
                                 hidden: true};
      const scrolls = layout.scale < Desk.LEAST;
      if (scrolls) layout.scale = Desk.LEAST;
      return {one: true, across: across, scale: layout.scale, pad: pad, scrolls: scrolls,
              bottom: front.offsetTop + h,
              left: space.left + Desk.SLACK / 2 * layout.scale - front.offsetLeft * layout.scale,
              top: space.top + Desk.SLACK / 2 * layout.scale - front.offsetTop * layout.scale};
    },
    apply: function(layout) {
      const desk = Desk.element, view = document.documentElement;
      const scale = layout.scale;
      Desk.setOneWindow(layout.one, layout.across);
      Desk.scale = scale;
      Desk.left = layout.left;
      Desk.top = layout.top;
      desk.style.zoom = Desk.zoom ? scale : '';
      desk.style.transform = Desk.zoom ? '' : 'scale(' + scale + ')';
      desk.style.width = (view.clientWidth - layout.left) / scale + 'px';
      view.classList.toggle('scrolls', !!layout.scrolls);
      desk.style.height = Math.max((Math.max(view.clientHeight, Desk.viewHeight) - layout.top) / scale, layout.bottom || 0) + 'px';
      Keypad.layOut(layout.pad);
      const pad = layout.pad.hidden || layout.pad.floating ? null : layout.pad;
      Desk.room = {right: pad && pad.beside ? pad.left : view.clientWidth,
                   bottom: pad && !pad.beside ? pad.top : view.clientHeight, keypadBelow: !!pad && !pad.beside};
      // With zoom the browser rasterises the desk at its scale, and the canvases follow.
      Drawing.setScale(Desk.zoom ? scale : 1);
      Desk.reachAll();
      Desk.move();
      Touch.keepInView();
    },
    // The tappable areas follow the scale, as they are a finger's size on the screen.
    reachedFor: '',
    reachAll: function() {
      const key = Desk.touch + ' ' + Desk.scale;
      if (key === Desk.reachedFor) return;
      Desk.reachedFor = key;
      for (const section of Desk.windows()) Touch.reach(section);
    },
    // Puts the desk's origin where the layout and the keyboard's lift say.
    move: function() {
      const unit = Desk.zoom ? Desk.scale : 1; // a zoomed desk's own offsets are zoomed too
      Desk.element.style.left = Desk.left / unit + 'px';
      Desk.element.style.top = (Desk.top - Touch.lift) / unit + 'px';
    },
    // The layout reaches at least to (right, bottom).
    grow: function(right, bottom) {
      Desk.fitWidth = Math.max(Desk.fitWidth, right);
      Desk.fitHeight = Math.max(Desk.fitHeight, bottom);
      Desk.fit();
    },
    // Another window came to the front, or the front one went.
    frontChanged: function() {
      if (Desk.touch) Desk.fit();
      else Desk.updateStrip();
    },

    // --- The strip of titles -----------------------------------------------
    setOneWindow: function(one, across) {
      Desk.oneWindow = one;
      const view = document.documentElement;
      view.classList.toggle('one-window', one);
      view.classList.toggle('strip-column', one && !across);
      if (one && !Desk.titles) {
        const titles = document.createElement('div');
        titles.id = 'strip';
        titles.setAttribute('role', 'toolbar');
        titles.setAttribute('aria-label', 'まど');
        document.body.append(titles);
        Desk.titles = titles;
      } else if (!one && Desk.titles) {
        Desk.titles.remove();
        Desk.titles = null;
      }
      Desk.updateStrip();
    },
    // A button for every open window, in the order they opened (the menu first).
    updateStrip: function() {
      const titles = Desk.titles;
      if (!titles) return;
      const windows = Desk.windows();
      for (const button of Array.from(titles.children)) {
        if (windows.indexOf(button.section) < 0) button.remove();
      }
      windows.forEach(function(section, i) {
        let button = Array.from(titles.children).find(function(b) { return b.section === section; });
        if (!button) {
          button = document.createElement('button');
          button.type = 'button';
          button.section = section;
          button.dataset.window = section.dataset.name;
          // The focus goes to the window the button brings, not to the button.
          Keypad.keepFocus(button);
          button.addEventListener('click', function() {
            if (!section.parentNode) return;
            Windows.raise(section);
            Windows.focusWindow(section);
          });
        }
        button.textContent = section.querySelector('.titlebar .caption').textContent;
        button.setAttribute('aria-pressed', String(section === Windows.active));
        if (titles.children[i] !== button) titles.insertBefore(button, titles.children[i] || null);
      });
    },
  },
  $Desk__deps: ['$Touch', '$Keypad', '$Drawing', '$Windows'],
  $Desk__postset: 'Desk.init();',

  page_ready__deps: ['$Markup'],
  page_ready: function() {
    Markup.done();
    document.body.dataset.ready = '1';
  },
  page_showRestart__deps: ['$Desk', '$Bridge', '$PageEvent'],
  page_showRestart: function(listener, caption) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'restart';
    button.dataset.name = 'restart';
    button.textContent = Bridge.text(caption);
    button.addEventListener('click', function() { Bridge.tell(listener, PageEvent.Click); });
    Desk.element.append(button);
    button.focus();
  },
  page_removeRestart__deps: ['$Desk'],
  page_removeRestart: function() {
    const button = Desk.element.querySelector(':scope > [data-name="restart"]');
    if (button) button.remove();
  },
});
