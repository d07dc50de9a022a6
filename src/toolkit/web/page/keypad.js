// The digit keypad a coarse pointer gets beside the desk: keys that type into
// the focused answer box as a keyboard's keys would, without ever taking the
// focus, so that the system keyboard can stay down. Lengths are CSS pixels.

mergeInto(LibraryManager.library, {
  $Keypad__deps: ['$Windows', '$Controls', '$Touch'],
  $Keypad: {
    KEY_MAX: 72, // a key grows no bigger: the hand spans the pad
    KEY_MIN: 48, // below this a key is no longer for a child's finger
    GAP: 6,
    TOGGLE: 44, // height of the strip with the button that puts the pad away
    // Every key, in reading order: [name, what it types or does, caption, accessible name].
    KEYS: [
      ['1', '1'], ['2', '2'], ['3', '3'], ['4', '4'], ['5', '5'],
      ['6', '6'], ['7', '7'], ['8', '8'], ['9', '9'], ['0', '0'],
      ['delete', null, 'けす', 'けす'], ['next', null, 'つぎ', 'つぎのこたえ'],
    ],
    // One grid in every place the pad goes, so that no key moves under a finger
    // when the screen turns: [columns, rows, key names row by row].
    GRID: [3, 4, ['1', '2', '3', '4', '5', '6', '7', '8', '9', 'delete', '0', 'next']],
    TOGGLE_WIDTH: 96, // the toggle beside the keys, where the pad sits below the windows
    pad: null, // the element holding the toggle and the keys
    keys: null,
    toggle: null,
    shown: true, // the child's choice, for the page's life

    create: function() {
      const pad = document.createElement('div');
      pad.id = 'keypad';
      const toggle = document.createElement('button');
      toggle.type = 'button';
      toggle.className = 'toggle';
      toggle.dataset.name = 'keypad-toggle';
      toggle.setAttribute('aria-controls', 'keys');
      Keypad.keepFocus(toggle);
      toggle.addEventListener('click', function() { Keypad.show(!Keypad.shown); });
      const keys = document.createElement('div');
      keys.id = 'keys';
      keys.setAttribute('role', 'group');
      keys.setAttribute('aria-label', 'すうじのキー');
      for (const each of Keypad.KEYS) {
        const name = each[0], digit = each[1], caption = each[2], label = each[3];
        const key = document.createElement('button');
        key.type = 'button';
        key.className = digit ? 'key digit' : 'key';
        key.dataset.key = name;
        key.textContent = caption || digit;
        if (label) key.setAttribute('aria-label', label);
        Keypad.keepFocus(key);
        key.addEventListener('click', function() { Keypad.press(name, digit); });
        keys.append(key);
      }
      pad.append(toggle, keys);
      document.body.append(pad);
      Keypad.pad = pad;
      Keypad.keys = keys;
      Keypad.toggle = toggle;
      Keypad.show(Keypad.shown);
    },
    remove: function() {
      if (!Keypad.pad) return;
      Keypad.pad.remove();
      Keypad.pad = Keypad.keys = Keypad.toggle = null;
      Keypad.setInputMode('numeric');
    },
    // A press leaves the focus where it is (in the answer box), however the
    // button is pressed: the keys', and the strip's of the open windows (desk.js).
    keepFocus: function(button) {
      button.tabIndex = -1;
      const hold = function(event) { event.preventDefault(); };
      button.addEventListener('pointerdown', hold);
      button.addEventListener('mousedown', hold);
    },

    show: function(shown) {
      Keypad.shown = shown;
      Keypad.keys.hidden = !shown;
      Keypad.pad.classList.toggle('away', !shown);
      Keypad.toggle.textContent = shown ? 'しまう' : 'すうじ';
      Keypad.toggle.setAttribute('aria-expanded', String(shown));
      // With the pad out the system keyboard stays down; put away, the boxes ask for its digits.
      Keypad.setInputMode(shown ? 'none' : 'numeric');
      if (Keypad.layout) Keypad.place();
    },
    setInputMode: function(mode) {
      Controls.inputMode = mode;
      for (const box of document.querySelectorAll('#desk .client input[type="text"]')) box.setAttribute('inputmode', mode);
    },

    // What the same key of a keyboard does in the focused answer box, and
    // nothing when no answer box has the focus.
    press: function(name, digit) {
      const box = Touch.focusedBox();
      if (!box) return;
      if (name === 'next') {
        Windows.tab(box.closest('section.window'), {shiftKey: false, preventDefault: function() {}});
        return;
      }
      // The browser's own editing, so the box sees the input a key makes.
      if (document.execCommand(digit ? 'insertText' : 'delete', false, digit || undefined)) return;
      const start = box.selectionStart, end = box.selectionEnd;
      if (digit) {
        box.setRangeText(digit, start, end, 'end');
      } else if (start !== end) {
        box.setRangeText('', start, end, 'end');
      } else if (start > 0) {
        // One character back, whole even where it is two UTF-16 units.
        const before = Array.from(box.value.slice(0, start));
        const from = before.slice(0, -1).join('').length;
        box.setRangeText('', from, start, 'end');
      }
      box.dispatchEvent(new InputEvent('input', {bubbles: true, inputType: digit ? 'insertText' : 'deleteContentBackward', data: digit}));
    },

    // --- Where the pad goes -----------------------------------------------
    // The desk (desk.js) decides where the pad goes: beside the windows, with
    // the toggle above the keys; below them, with the toggle left of the keys;
    // or over the bottom right corner where neither leaves room.
    // The pad's size with keys of `key` px: the toggle above them or beside them.
    size: function(key, beside) {
      const gap = Keypad.GAP, columns = Keypad.GRID[0], rows = Keypad.GRID[1];
      const keysWidth = columns * key + gap * (columns - 1), keysHeight = rows * key + gap * (rows - 1);
      if (beside) return {width: keysWidth + 2 * gap, height: Keypad.TOGGLE + keysHeight + 3 * gap};
      return {width: Keypad.TOGGLE_WIDTH + keysWidth + 3 * gap, height: keysHeight + 2 * gap};
    },
    // The biggest key the pad can have in a space, up to the largest wanted.
    keyFor: function(width, height, beside) {
      const unit = Keypad.size(0, beside), columns = Keypad.GRID[0], rows = Keypad.GRID[1];
      return Math.floor(Math.min(Keypad.KEY_MAX, (width - unit.width) / columns, (height - unit.height) / rows));
    },
    // Puts the pad in the middle of a space, or takes it off the page when
    // the screen has no use for it (a fine pointer only).
    layOut: function(space) {
      if (!space) {
        Keypad.remove();
        return;
      }
      if (!Keypad.pad) Keypad.create();
      Keypad.layout = space;
      Keypad.place();
    },
    place: function() {
      const space = Keypad.layout, key = space.key;
      const size = Keypad.size(key, space.beside);
      const pad = Keypad.pad;
      pad.hidden = !!space.hidden;
      pad.classList.toggle('floating', !!space.floating);
      pad.classList.toggle('below', !space.beside);
      pad.style.left = Math.round(space.left + (space.width - size.width) / 2) + 'px';
      pad.style.top = Math.round(space.top + (space.height - size.height) / 2) + 'px';
      // Put away, the toggle stays where it was, at the end of the pad's strip.
      pad.style.width = size.width + 'px';
      pad.style.height = Keypad.shown ? size.height + 'px' : '';
      pad.style.setProperty('--key', key + 'px');
      Keypad.keys.style.gridTemplateColumns = 'repeat(' + Keypad.GRID[0] + ', ' + key + 'px)';
      const order = Keypad.GRID[2];
      for (const button of Keypad.keys.children) button.style.order = order.indexOf(button.dataset.key);
    },
  },
});
