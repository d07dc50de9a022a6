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
    ProbePage.give(inside ? focused.dataset.name : '', buffer, capacity);
  },
  probe_pressTab__deps: ['$ProbePage'],
  probe_pressTab: function(name, backwards) {
    const section = ProbePage.section(name);
    const target = section.contains(document.activeElement) ? document.activeElement : section;
    target.dispatchEvent(new KeyboardEvent('keydown', {key: 'Tab', shiftKey: !!backwards, bubbles: true, cancelable: true}));
  },
  probe_click__deps: ['$ProbePage'],
  probe_click: function(name, control) {
    ProbePage.section(name).querySelector('[data-name="' + UTF16ToString(control) + '"]').click();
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
