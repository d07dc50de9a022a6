// The browser probe's half in the page: it finds windows by design name on
// the desk and looks and touches as a child's browser would.
mergeInto(LibraryManager.library, {
  $ProbePage: {
    section: function(name) {
      return document.querySelector('#desk > section.window[data-name="' + UTF16ToString(name) + '"]');
    },
    // Into C++'s buffer of `capacity` bytes, cut short if need be.
    give: function(text, buffer, capacity) {
      stringToUTF8(text, buffer, capacity);
    },
    // Into C++'s buffer of `capacity` UTF-16 units.
    giveText: function(text, buffer, capacity) {
      stringToUTF16(text, buffer, 2 * capacity);
    },
    control: function(name, control) {
      return ProbePage.section(name).querySelector('[data-name="' + UTF16ToString(control) + '"]');
    },
    // A key goes to the focused element, or to the window, down and then up.
    // The page's own listeners see it as they see a keyboard's; the browser
    // does nothing of its own for a key a script sends.
    key: function(name, init) {
      const section = ProbePage.section(name);
      const target = section.contains(document.activeElement) ? document.activeElement : section;
      const options = Object.assign({bubbles: true, cancelable: true}, init);
      target.dispatchEvent(new KeyboardEvent('keydown', options));
      target.dispatchEvent(new KeyboardEvent('keyup', options));
    },
  },
  probe_isShown__deps: ['$ProbePage'],
  probe_isShown: function(name) {
    return ProbePage.section(name) ? 1 : 0;
  },
  probe_isFront__deps: ['$ProbePage'],
  probe_isFront: function(name) {
    const section = ProbePage.section(name);
    return section && section.classList.contains('active') ? 1 : 0;
  },
  probe_pixel__deps: ['$ProbePage'],
  probe_pixel: function(name, x, y) {
    const canvas = ProbePage.section(name).querySelector('canvas');
    const ratio = canvas.width / parseFloat(canvas.style.width);
    const data = canvas.getContext('2d').getImageData(Math.round(x * ratio), Math.round(y * ratio), 1, 1).data;
    return data[0] << 16 | data[1] << 8 | data[2];
  },
  probe_focus__deps: ['$ProbePage'],
  probe_focus: function(name, buffer, capacity) {
    const section = ProbePage.section(name);
    const focused = document.activeElement;
    const inside = section && focused && section.contains(focused) && focused.dataset.name;
    ProbePage.giveText(inside ? focused.dataset.name : '', buffer, capacity);
  },
  // The probe's keys, in the order of probe.h's Key.
  probe_press__deps: ['$ProbePage'],
  probe_press: function(name, key) {
    const keys = [{key: 'Tab', code: 'Tab'}, {key: 'Tab', code: 'Tab', shiftKey: true}, {key: 'Enter', code: 'Enter'},
                  {key: ' ', code: 'Space'}, {key: 'ArrowUp', code: 'ArrowUp'}, {key: 'ArrowDown', code: 'ArrowDown'},
                  {key: 'ArrowLeft', code: 'ArrowLeft'}, {key: 'ArrowRight', code: 'ArrowRight'}];
    ProbePage.key(name, keys[key]);
  },
  // Typed as the browser's own editing does it, over the selection.
  probe_type__deps: ['$ProbePage'],
  probe_type: function(name, text) {
    for (const character of UTF16ToString(text)) {
      ProbePage.key(name, {key: character});
      document.execCommand('insertText', false, character);
    }
  },
  probe_selectedText__deps: ['$ProbePage'],
  probe_selectedText: function(name, control, buffer, capacity) {
    const box = ProbePage.control(name, control);
    ProbePage.giveText(box.value.substring(box.selectionStart, box.selectionEnd), buffer, capacity);
  },
  // An option's caption is its label's.
  $ProbeFont: function(name, control) {
    const element = ProbePage.control(name, control);
    return getComputedStyle(element.type === 'radio' ? element.parentElement : element);
  },
  $ProbeFont__deps: ['$ProbePage'],
  probe_fontPoints__deps: ['$ProbeFont'],
  probe_fontPoints: function(name, control) {
    return parseFloat(ProbeFont(name, control).fontSize) * 72 / 96;
  },
  probe_fontWeight__deps: ['$ProbeFont'],
  probe_fontWeight: function(name, control) {
    return parseInt(ProbeFont(name, control).fontWeight, 10);
  },
  // The first face of the family list, which names the design's.
  probe_fontFace__deps: ['$ProbeFont', '$ProbePage'],
  probe_fontFace: function(name, control, buffer, capacity) {
    const first = ProbeFont(name, control).fontFamily.split(',')[0].trim().replace(/^"|"$/g, '');
    ProbePage.giveText(first, buffer, capacity);
  },
  probe_accessible__deps: ['$ProbePage'],
  probe_accessible: function(name, control, description, buffer, capacity) {
    const element = ProbePage.control(name, control);
    ProbePage.giveText(element.getAttribute(description ? 'aria-description' : 'aria-label') || '', buffer, capacity);
  },
  // A click on the client area where no control is, which takes no focus.
  probe_activate__deps: ['$ProbePage'],
  probe_activate: function(name) {
    const client = ProbePage.section(name).querySelector('.client');
    client.dispatchEvent(new PointerEvent('pointerdown', {bubbles: true, cancelable: true, button: 0}));
  },
  probe_click__deps: ['$ProbePage'],
  probe_click: function(name, control) {
    ProbePage.control(name, control).click();
  },
  probe_closeBox__deps: ['$ProbePage'],
  probe_closeBox: function(name) {
    ProbePage.section(name).querySelector('.titlebar .close').click();
  },
  // The suite's arguments from the page's address: ?misuse=NAME, or ?misuses.
  probe_arguments__deps: ['$ProbePage'],
  probe_arguments: function(buffer, capacity) {
    const query = new URLSearchParams(location.search);
    const text = query.has('misuse') ? '--misuse ' + query.get('misuse') : query.has('misuses') ? '--misuses' : '';
    ProbePage.give(text, buffer, capacity);
  },
  probe_finished: function(status) {
    document.body.dataset.contract = status === 0 ? 'passed' : 'failed';
  },
});
