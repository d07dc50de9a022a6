// The controls: the browser's own elements, placed in a window's client area
// or in a frame, each known to the C++ half by its number.

mergeInto(LibraryManager.library, {
  $Controls: {
    inputMode: 'numeric', // what the answer boxes ask of an on-screen keyboard (keypad.js)
    // The named element, at the next place in `parent` (markup.js), and what
    // is placed: an option's label carries its caption.
    make: function(parent, kind, caption, group) {
      let element;
      switch (kind) {
      case PageControl.Button:
        element = Markup.element(parent, 'button', {type: 'button'});
        Markup.text(element, caption);
        return [element, element];
      case PageControl.Label:
      case PageControl.BorderedLabel:
        element = Markup.element(parent, 'div', {class: kind === PageControl.BorderedLabel ? 'label bordered' : 'label'});
        Markup.text(element, caption);
        return [element, element];
      case PageControl.TextBox:
      case PageControl.DisabledTextBox:
        element = Markup.element(parent, 'input', {type: 'text', inputmode: Controls.inputMode, autocomplete: 'off',
                                                   autocapitalize: 'off', spellcheck: 'false'});
        if (element.value !== caption) element.value = caption;
        Markup.flag(element, 'disabled', kind === PageControl.DisabledTextBox);
        // An answer wider than its box shows its start once the focus moves on,
        // as Chromium and WebKit do by themselves and Firefox does not (and may
        // scroll the box again a moment after the focus has gone).
        const showStart = function() {
          if (document.activeElement !== element && element.scrollLeft !== 0) element.scrollLeft = 0;
        };
        element.addEventListener('blur', showStart);
        element.addEventListener('scroll', showStart);
        return [element, element];
      case PageControl.Frame: {
        element = Markup.element(parent, 'fieldset');
        Markup.text(Markup.element(element, 'legend'), caption);
        return [element, element];
      }
      case PageControl.Option: {
        const box = Markup.element(parent, 'label', {class: 'option'});
        element = Markup.element(box, 'input', {type: 'radio', name: group});
        Markup.textAfter(element, ' ' + caption);
        return [element, box];
      }
      }
      throw new Error('no kind of control ' + kind);
    },
  },
  $Controls__deps: ['$PageControl', '$Markup'],

  page_addControl__deps: ['$Controls', '$Registry', '$Bridge'],
  page_addControl: function(windowId, parentId, kind, name, caption, group, left, top, width, height,
                            background, family, points) {
    const section = Registry.get(windowId);
    if (!section) return 0;
    const win = section.win;
    const parent = parentId ? Registry.get(parentId) : win.client;
    const [element, box] = Controls.make(parent, kind, Bridge.text(caption), Bridge.text(group));
    Markup.attribute(element, 'data-name', Bridge.text(name));
    box.style.left = left + 'px';
    box.style.top = top + 'px';
    box.style.width = width + 'px';
    box.style.height = height + 'px';
    if (background >= 0) box.style.backgroundColor = Bridge.colour(background);
    if (family) box.style.font = Bridge.font(Bridge.text(family), points);
    element.win = win;
    return Registry.add(element, win);
  },
  page_listen__deps: ['$Registry', '$Bridge', '$PageEvent'],
  page_listen: function(id, listener) {
    const element = Registry.get(id);
    if (!element) return;
    element.addEventListener('click', function() {
      if (!element.win.gone) Bridge.tell(listener, PageEvent.Click);
    });
  },
  page_setText__deps: ['$Registry', '$Bridge'],
  page_setText: function(id, text) {
    const element = Registry.get(id);
    if (!element) return;
    if (element.tagName === 'INPUT') element.value = Bridge.text(text);
    else element.textContent = Bridge.text(text);
  },
  page_textLength__deps: ['$Registry'],
  page_textLength: function(id) {
    const element = Registry.get(id);
    return element ? element.value.length : 0;
  },
  page_copyText__deps: ['$Registry', '$Bridge'],
  page_copyText: function(id, buffer, length) {
    const element = Registry.get(id);
    Bridge.copy(element ? element.value : '', buffer, length);
  },
  page_setChecked__deps: ['$Registry'],
  page_setChecked: function(id, checked) {
    const element = Registry.get(id);
    if (element) element.checked = !!checked;
  },
  page_isChecked__deps: ['$Registry'],
  page_isChecked: function(id) {
    const element = Registry.get(id);
    return element && element.checked ? 1 : 0;
  },
  page_setAccessible__deps: ['$Registry', '$Bridge'],
  page_setAccessible: function(id, description, text) {
    const element = Registry.get(id);
    if (!element) return;
    const attribute = description ? 'aria-description' : 'aria-label';
    const value = Bridge.text(text);
    if (value) element.setAttribute(attribute, value);
    else element.removeAttribute(attribute);
  },
  page_focus__deps: ['$Registry'],
  page_focus: function(id) {
    const element = Registry.get(id);
    if (element) element.focus();
  },
  page_selectAll__deps: ['$Registry'],
  page_selectAll: function(id) {
    const element = Registry.get(id);
    if (element) element.select();
  },
  page_setTabIndex__deps: ['$Registry'],
  page_setTabIndex: function(id, index) {
    const element = Registry.get(id);
    if (element && element.tabIndex !== index) element.tabIndex = index;
  },
});
