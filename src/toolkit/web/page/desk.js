// The desk the windows sit on. On a fine pointer it keeps the windows at
// their designed size, and the page scrolls when it does not fit; on a coarse
// one it is scaled evenly, up or down, to show the layout whole, with the
// keypad in the space it leaves. It also holds the button that starts the
// program again.

mergeInto(LibraryManager.library, {
  $Desk: {
    element: null,
    fitWidth: 0, // the layout the desk must show whole, as the program gives it and every window grows it
    fitHeight: 0,
    scale: 1,
    SLACK: 2, // px: a window's frame stays a whole device pixel wide however small the desk
    coarse: false, // a finger rather than a mouse
    zoom: true, // whether the browser lays the desk out at its scale (CSS zoom)
    viewWidth: 0, // the viewport the scale was taken from
    viewHeight: 0,

    init: function() {
      Desk.element = document.getElementById('desk');
      Desk.zoom = !window.CSS || !CSS.supports || CSS.supports('zoom', '2');
      const query = window.matchMedia('(pointer: coarse)');
      Desk.coarse = query.matches;
      // A tablet that gets a keyboard and a touchpad, or loses them.
      if (query.addEventListener) {
        query.addEventListener('change', function() {
          Desk.coarse = query.matches;
          Desk.viewWidth = Desk.viewHeight = 0;
          Desk.fit();
          for (const section of Desk.element.querySelectorAll('section.window')) Touch.reach(section);
        });
      }
      Touch.init();
      window.addEventListener('resize', Desk.fit);
      Desk.fit();
    },
    fit: function() {
      const view = document.documentElement;
      const width = view.clientWidth;
      let height = view.clientHeight;
      const desk = Desk.element;
      view.classList.toggle('coarse', Desk.coarse);
      if (!Desk.coarse || !Desk.fitWidth) {
        // 1 : 1 at any zoom and window size; the page scrolls instead.
        Desk.scale = 1;
        desk.style.zoom = desk.style.transform = desk.style.top = '';
        desk.style.width = Desk.fitWidth + 'px';
        desk.style.height = Desk.fitHeight + 'px';
        Keypad.layOut(width, height, 0, 0);
      } else {
        // A viewport that only got shorter while a box is typed in is the
        // system keyboard coming up: the desk keeps its size and moves up instead.
        if (width === Desk.viewWidth && height < Desk.viewHeight && Touch.focusedBox()) height = Desk.viewHeight;
        const layoutWidth = Desk.fitWidth + Desk.SLACK, layoutHeight = Desk.fitHeight + Desk.SLACK;
        const scale = Math.min(width / layoutWidth, height / layoutHeight);
        Desk.scale = scale;
        desk.style.zoom = Desk.zoom ? scale : '';
        desk.style.transform = Desk.zoom ? '' : 'scale(' + scale + ')';
        desk.style.width = width / scale + 'px';
        desk.style.height = height / scale + 'px';
        desk.style.top = -Touch.lift / scale + 'px';
        Keypad.layOut(width, height, layoutWidth * scale, layoutHeight * scale);
      }
      Desk.viewWidth = width;
      Desk.viewHeight = height;
      // With zoom the browser rasterises the desk at its scale, and the canvases follow.
      Drawing.setScale(Desk.zoom ? Desk.scale : 1);
      Touch.keepInView();
    },
    // The layout reaches at least to (right, bottom).
    grow: function(right, bottom) {
      Desk.fitWidth = Math.max(Desk.fitWidth, right);
      Desk.fitHeight = Math.max(Desk.fitHeight, bottom);
      Desk.fit();
    },
  },
  $Desk__deps: ['$Touch', '$Keypad', '$Drawing'],
  $Desk__postset: 'Desk.init();',

  page_ready: function() {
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
