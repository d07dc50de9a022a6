// For fingers: the tappable areas that reach past small controls, and the
// focused box kept clear of an on-screen keyboard. Only a screen a finger can
// reach gets them (desk.js). Lengths are CSS pixels.

mergeInto(LibraryManager.library, {
  $Touch__deps: ['$Desk', '$Windows'],
  $Touch: {
    REACH: 12, // design px an area grows on each side, at least
    FINGER: 44, // CSS px of the screen an area needs across and down, where its neighbours leave the room
    KEYBOARD_MARGIN: 8, // between the focused box and the keyboard's top
    lift: 0, // how far the desk is moved up so the focused box clears the keyboard

    init: function() {
      const viewport = window.visualViewport;
      if (viewport) {
        viewport.addEventListener('resize', Touch.keepInView);
        viewport.addEventListener('scroll', Touch.keepInView);
      }
      document.addEventListener('focusin', Touch.keepInView);
    },

    // The answer box being typed in, or null.
    focusedBox: function() {
      const e = document.activeElement;
      return e && e.matches && e.matches('#desk .client input[type="text"]:not(:disabled)') ? e : null;
    },

    // --- The system keyboard ----------------------------------------------
    // Moves the desk up just so far that the focused box shows above what is
    // left of the screen, and back down once there is room; never so far that
    // the top of the box's window (its time bar) goes off the top. Where both
    // cannot show at the desk's scale, the desk is laid out for the room left.
    visibleHeight: function() {
      const viewport = window.visualViewport;
      // A pinch-zoom moves the visual viewport on purpose; it is not chased.
      if (!viewport || Math.abs(viewport.scale - 1) > 0.01) return window.innerHeight;
      return viewport.offsetTop + viewport.height;
    },
    // Whether the box, with its window's client area above it, fits in `seen` px at a scale.
    fitsAbove: function(box, scale, seen) {
      const client = box.closest('.client');
      return Touch.boxIn(client, box).bottom * scale + Touch.KEYBOARD_MARGIN <= seen;
    },
    keepInView: function() {
      if (!Desk.element) return;
      const viewport = window.visualViewport;
      if (viewport && Math.abs(viewport.scale - 1) > 0.01) return;
      // A layout made for the room above a keyboard that has gone, or changed.
      if (Desk.madeFor && Desk.madeFor !== Touch.visibleHeight() && !Touch.refitting) {
        Touch.refit();
        return;
      }
      const box = Desk.touch ? Touch.focusedBox() : null;
      let lift = 0;
      if (box) {
        const top = viewport ? viewport.offsetTop : 0;
        const bottom = Touch.visibleHeight();
        const r = box.getBoundingClientRect();
        const client = box.closest('.client').getBoundingClientRect();
        const below = r.bottom + Touch.lift + Touch.KEYBOARD_MARGIN - bottom;
        const room = client.top + Touch.lift - top;
        if (below > room && !Touch.refitting) {
          // Not both at this scale: a layout for the room that is left.
          Touch.refit();
          return;
        }
        lift = Math.max(0, Math.min(below, room));
      }
      if (lift === Touch.lift) return;
      Touch.lift = lift;
      Desk.move();
    },
    refitting: false,
    refit: function() {
      Touch.refitting = true;
      try {
        Desk.fit();
      } finally {
        Touch.refitting = false;
      }
    },

    // --- Tappable areas ---------------------------------------------------
    // A control's box in design px of its window's client area.
    boxIn: function(client, element) {
      let left = 0, top = 0;
      for (let e = element; e && e !== client; e = e.offsetParent) {
        left += e.offsetLeft;
        top += e.offsetTop;
      }
      return {left: left, top: top, right: left + element.offsetWidth, bottom: top + element.offsetHeight};
    },
    // On a coarse pointer every button, answer box and option of a window gets
    // an area of its own under the controls, grown into the empty space round
    // it: a row's sum belongs to its answer box, an option's row in the frame
    // to the option. Areas meet halfway between controls and stop at labels.
    reach: function(section) {
      const client = section.win.client;
      for (const old of client.querySelectorAll(':scope > .reach')) old.remove();
      Touch.reachClose(section);
      if (!Desk.touch) return;
      const finger = Touch.FINGER / Desk.scale; // in design px
      const all = Array.from(client.querySelectorAll('.client > *, .client fieldset > label'))
        .filter(function(e) { return !e.classList.contains('surface'); });
      const targets = [];
      const others = [];
      for (const e of all) {
        const box = Touch.boxIn(client, e);
        if (e.tagName === 'BUTTON' || (e.tagName === 'INPUT' && !e.disabled)) targets.push({element: e, box: box});
        else if (e.tagName === 'LABEL') targets.push({element: e.querySelector('input'), box: box, frame: e.parentElement});
        else others.push({element: e, box: box});
      }
      const overlapsAcross = function(a, b, vertical) {
        return vertical ? a.left < b.right && b.left < a.right : a.top < b.bottom && b.top < a.bottom;
      };
      for (const t of targets) {
        const area = Object.assign({}, t.box);
        const limit = {left: 0, top: 0, right: client.offsetWidth, bottom: client.offsetHeight};
        if (t.element.type === 'text') {
          // The labels in front of the box on its row: its sum.
          const middle = (t.box.top + t.box.bottom) / 2;
          for (const o of others) {
            const row = o.box.top < middle && middle < o.box.bottom && o.box.right <= t.box.left;
            if (row && o.element.classList.contains('label')) area.left = Math.min(area.left, o.box.left);
          }
        }
        let skip = null;
        if (t.frame) {
          // The option's row across the frame, under the frame's caption.
          const frame = Touch.boxIn(client, t.frame);
          const legend = t.frame.querySelector('legend');
          area.left = frame.left + 2;
          area.right = frame.right - 2;
          limit.left = area.left;
          limit.right = area.right;
          limit.top = frame.top + (legend ? legend.offsetTop + legend.offsetHeight : 0);
          limit.bottom = frame.bottom - 2;
          skip = t.frame;
        }
        for (const o of targets.concat(others)) {
          if (o === t || o.element === skip) continue;
          const b = o.box;
          const half = targets.indexOf(o) >= 0 ? 0.5 : 1; // meet another area halfway, a label at its edge
          if (b.right <= area.left + 0.5 && overlapsAcross(area, b, false))
            limit.left = Math.max(limit.left, area.left - (area.left - b.right) * half);
          if (b.left >= area.right - 0.5 && overlapsAcross(area, b, false))
            limit.right = Math.min(limit.right, area.right + (b.left - area.right) * half);
          if (b.bottom <= area.top + 0.5 && overlapsAcross(area, b, true))
            limit.top = Math.max(limit.top, area.top - (area.top - b.bottom) * half);
          if (b.top >= area.bottom - 0.5 && overlapsAcross(area, b, true))
            limit.bottom = Math.min(limit.bottom, area.bottom + (b.top - area.bottom) * half);
        }
        const across = Math.max(Touch.REACH, (finger - (area.right - area.left)) / 2);
        const down = Math.max(Touch.REACH, (finger - (area.bottom - area.top)) / 2);
        area.left = Math.max(limit.left, area.left - across);
        area.top = Math.max(limit.top, area.top - down);
        area.right = Math.min(limit.right, area.right + across);
        area.bottom = Math.min(limit.bottom, area.bottom + down);
        Touch.addArea(client, t.element, area);
      }
    },
    // The close box's area: a finger's size, from the window's top right
    // corner into its title bar and the empty corner of the client area under
    // it, stopping above any control there.
    reachClose: function(section) {
      const old = section.querySelector(':scope > .reach-close');
      if (old) old.remove();
      if (!Desk.touch) return;
      const close = section.querySelector('.titlebar .close');
      const client = section.win.client;
      const finger = Touch.FINGER / Desk.scale, frame = Windows.frame;
      const right = section.clientWidth + frame;
      const area = {left: Math.min(close.offsetLeft, right - finger), top: -frame, right: right,
                    bottom: Math.max(close.offsetTop + close.offsetHeight, finger - frame)};
      for (const e of client.querySelectorAll(':scope > *:not(.surface):not(.reach)')) {
        const b = Touch.boxIn(client, e);
        const left = b.left + client.offsetLeft, top = b.top + client.offsetTop, width = b.right - b.left;
        if (left < area.right && area.left < left + width) area.bottom = Math.min(area.bottom, top);
      }
      area.bottom = Math.max(area.bottom, client.offsetTop);
      const div = Touch.area('reach-close', area);
      div.addEventListener('pointerdown', function(event) { event.preventDefault(); });
      div.addEventListener('click', function() { close.click(); });
      section.append(div);
    },
    // An element of the class over the area.
    area: function(className, area) {
      const div = document.createElement('div');
      div.className = className;
      div.style.left = area.left + 'px';
      div.style.top = area.top + 'px';
      div.style.width = area.right - area.left + 'px';
      div.style.height = area.bottom - area.top + 'px';
      return div;
    },
    addArea: function(client, element, area) {
      const div = Touch.area('reach', area);
      div.dataset.for = element.dataset.name;
      div.addEventListener('click', function() {
        if (element.disabled) return;
        if (element.type === 'text') {
          element.focus();
          const end = element.value.length;
          element.setSelectionRange(end, end);
        } else {
          element.click();
        }
      });
      client.prepend(div); // under the controls, over the drawing, which comes first
    },
  },
});
