// The windows on the desk, with the title bars drawn here, and the focus:
// which window is in front, where Tab goes within it, and which window and
// control take over when one goes.

mergeInto(LibraryManager.library, {
  $Windows: {
    frame: 0, // px, as the style sheet draws them
    titleBar: 0,
    icon: '', // the page's own icon, as index.html names it
    closeBoxName: '',
    front: 0, // z-index of the window in front
    active: null,

    init: function() {
      // Read off the style sheet's own rule, its first (the build's own run
      // of the page has no sheets): the computed style would have the browser
      // work out the whole page's style there and then, as the script starts
      // (some 4 ms), only to do it again for the program's first window.
      const sheet = document.styleSheets && document.styleSheets[0];
      const rule = sheet && sheet.cssRules[0];
      const style = rule && rule.selectorText === ':root' ? rule.style : getComputedStyle(document.documentElement);
      Windows.frame = parseFloat(style.getPropertyValue('--frame'));
      Windows.titleBar = parseFloat(style.getPropertyValue('--title-bar'));
      if (!(Windows.frame >= 0 && Windows.titleBar > 0)) throw new Error('style.css gives no window frame');
      const icon = document.querySelector('link[rel="icon"]');
      if (icon) Windows.icon = icon.getAttribute('href');
    },
    // The client area at (left, top), with the window's frame.
    keepInView: function(left, top, width, height) {
      Desk.grow(left + width + Windows.frame, top + height + Windows.frame);
    },
    place: function(section, left, top) {
      section.style.left = Math.round(left) + 'px';
      section.style.top = Math.round(top) + 'px';
    },
    // Moves the window while its title bar is dragged. The whole title bar
    // stays on the screen (on the desk, where the page scrolls), and no part of
    // the window goes under the keypad. One window shown at a time stays put.
    dragBy: function(bar, section) {
      bar.addEventListener('pointerdown', function(event) {
        if (event.button !== 0 || event.target.closest('.close') || Desk.oneWindow) return;
        event.preventDefault();
        const startX = event.clientX, startY = event.clientY;
        const left = section.offsetLeft, top = section.offsetTop;
        bar.setPointerCapture(event.pointerId);
        const move = function(moved) {
          const x = left + (moved.clientX - startX) / Desk.scale;
          const y = top + (moved.clientY - startY) / Desk.scale;
          const room = Windows.room();
          const lowest = room.bottom - (room.keypadBelow ? section.offsetHeight : Windows.titleBar + Windows.frame);
          // Whole px, so that rounding never takes the window a fraction over the edge.
          Windows.place(section, Math.max(0, Math.min(x, Math.floor(room.right - section.offsetWidth))),
                        Math.max(0, Math.min(y, Math.floor(lowest))));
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
    // Where a window may go, in px of the desk: the screen less the keypad's side of it.
    room: function() {
      const room = Desk.room;
      if (!room) return {right: Desk.element.clientWidth, bottom: Desk.element.clientHeight, keypadBelow: false};
      return {right: (room.right - Desk.left) / Desk.scale, bottom: (room.bottom - Desk.top) / Desk.scale,
              keypadBelow: room.keypadBelow};
    },
    raise: function(section) {
      const changed = Windows.active !== section;
      if (changed) {
        if (Windows.active) Windows.active.classList.remove('active');
        section.classList.add('active');
        Windows.active = section;
      }
      if (!section.style.zIndex || Number(section.style.zIndex) !== Windows.front) {
        section.style.zIndex = ++Windows.front;
      }
      if (changed) Desk.frontChanged();
    },
    // What the keys do in a window, and where the focus goes within it, are
    // the toolkit's rules, kept in C++ for every backend: the page only says
    // what the child pressed, and keeps from the browser what C++ used.
    // WebKit names Shift+Tab's key "Unidentified"; its code still says which key it is.
    keyOf: function(event) {
      if (event.key === 'Tab' || (event.key === 'Unidentified' && event.code === 'Tab')) {
        return event.shiftKey ? PageKey.BackTab : PageKey.Tab;
      }
      if (event.shiftKey) return undefined;
      switch (event.key) {
      case 'Enter': return PageKey.Enter;
      case ' ': return PageKey.Space;
      case 'ArrowUp': return PageKey.Up;
      case 'ArrowDown': return PageKey.Down;
      case 'ArrowLeft': return PageKey.Left;
      case 'ArrowRight': return PageKey.Right;
      }
      return undefined;
    },
    // A key being composed belongs to the input method.
    takeKey: function(section, event) {
      if (event.altKey || event.ctrlKey || event.metaKey || event.isComposing || event.keyCode === 229) return;
      const key = Windows.keyOf(event);
      if (key !== undefined && Bridge.key(section.win.keys, key)) event.preventDefault();
    },
    // Tab as the keypad's next key presses it.
    tab: function(section, event) {
      if (Bridge.key(section.win.keys, event.shiftKey ? PageKey.BackTab : PageKey.Tab)) event.preventDefault();
    },
    // Gives the window back the focus it had, or its first stop: C++ knows which.
    focusWindow: function(section) {
      if (section.contains(document.activeElement)) return;
      Bridge.tell(section.win.listener, PageEvent.Activated);
    },
  },
  $Windows__deps: ['$Desk', '$Bridge', '$PageEvent', '$PageKey'],
  // The style sheet comes before the script, which runs once it has loaded.
  $Windows__postset: 'Windows.init();',

  page_createWindow__deps: ['$Windows', '$Registry', '$Bridge', '$Drawing', '$PageEvent', '$Markup'],
  // The window's elements: those index.html holds for it, or new ones (markup.js).
  page_createWindow: function(listener, keys, name, caption, left, top, width, height, background, family, points) {
    const windowName = Bridge.text(name);
    const section = Markup.window(windowName) || document.createElement('section');
    section.classList.add('window');
    Markup.attribute(section, 'role', 'dialog');
    Markup.attribute(section, 'data-name', windowName);
    const win = {section: section, listener: listener, keys: keys, ids: [], shown: false, gone: false,
                 width: width, height: height, background: Bridge.colour(background)};
    section.win = win;
    const id = Registry.add(section, win);
    const captionId = 'caption-' + id;
    Markup.attribute(section, 'aria-labelledby', captionId);

    const bar = Markup.element(section, 'div', {class: 'titlebar'});
    Markup.element(bar, 'img', {class: 'icon', src: Windows.icon, alt: '', draggable: 'false'});
    Markup.text(Markup.element(bar, 'span', {class: 'caption', id: captionId}), Bridge.text(caption));
    const closeBox = Markup.element(bar, 'button', {type: 'button', class: 'close', tabindex: '-1',
                                                    'aria-label': Windows.closeBoxName});
    closeBox.addEventListener('pointerdown', function(event) { event.preventDefault(); });
    closeBox.addEventListener('click', function() {
      if (!win.gone) Bridge.tell(listener, PageEvent.CloseBox);
    });
    Windows.dragBy(bar, section);

    const client = Markup.element(section, 'div', {class: 'client'});
    client.style.width = width + 'px';
    client.style.height = height + 'px';
    client.style.background = win.background;
    client.style.font = Bridge.font(Bridge.text(family), points);
    win.client = client;
    Drawing.attach(win);
    Windows.place(section, left - Windows.frame, top - Windows.titleBar - Windows.frame);

    section.addEventListener('pointerdown', function(event) {
      Windows.raise(section);
      // Like a window manager: clicking where nothing takes the focus leaves it where it was.
      if (!event.target.closest('button, input, label')) {
        event.preventDefault();
        Windows.focusWindow(section);
      }
    });
    section.addEventListener('focusin', function(event) {
      if (client.contains(event.target) && !win.gone) Bridge.tell(listener, PageEvent.FocusIn);
      Windows.raise(section);
    });
    section.addEventListener('keydown', function(event) { Windows.takeKey(section, event); });

    Windows.keepInView(left, top, width, height);
    return id;
  },
  page_nameCloseBoxes__deps: ['$Windows', '$Bridge'],
  page_nameCloseBoxes: function(name) {
    Windows.closeBoxName = Bridge.text(name);
  },
  page_keepInView__deps: ['$Windows'],
  page_keepInView: function(left, top, width, height) {
    Windows.keepInView(left, top, width, height);
  },
  // The first show leaves the focus to C++, which puts it on the first stop;
  // later ones bring the window to the front as it was.
  page_showWindow__deps: ['$Windows', '$Registry', '$Desk', '$Touch', '$Markup'],
  page_showWindow: function(id) {
    const section = Registry.get(id);
    if (!section) return;
    const win = section.win;
    Windows.raise(section);
    if (!win.shown) {
      win.shown = true;
      Markup.finish(win);
      // Windows go on the desk in the order they are shown; one written
      // into the page is there already, and stays unless one came before it.
      let later = section.parentNode === Desk.element ? section.nextElementSibling : null;
      while (later && !(later.win && later.win.shown)) later = later.nextElementSibling;
      if (section.parentNode !== Desk.element || later) Desk.element.append(section);
      Touch.reach(section);
      Desk.frontChanged();
    } else {
      Windows.focusWindow(section);
    }
  },
  // The control of the window that has the focus, or 0.
  page_focusedControl__deps: ['$Registry'],
  page_focusedControl: function(id) {
    const section = Registry.get(id);
    const focused = document.activeElement;
    if (!section || !focused || !section.contains(focused)) return 0;
    return section.win.ids.find(function(each) { return Registry.elements.get(each) === focused; }) || 0;
  },
  page_removeWindow__deps: ['$Windows', '$Registry', '$Desk', '$Drawing'],
  page_removeWindow: function(id) {
    const section = Registry.get(id);
    if (!section) return;
    const win = section.win;
    const hadFocus = section.contains(document.activeElement);
    win.gone = true;
    section.remove();
    Registry.forget(win.ids);
    Drawing.detach(win);
    if (Windows.active === section) Windows.active = null;
    // The window behind comes to the front, with the focus it had.
    let next = null;
    for (const other of Desk.element.querySelectorAll('section.window')) {
      if (!next || Number(other.style.zIndex) > Number(next.style.zIndex)) next = other;
    }
    if (next) {
      Windows.raise(next);
      if (hadFocus) Windows.focusWindow(next);
    } else {
      Desk.frontChanged();
    }
  },
});
