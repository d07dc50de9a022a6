// The windows the program shows at its start come written into index.html:
// the build runs the program once and writes down what it made, so the page
// paints its menu before any script has run. The program then takes those
// elements over as it makes its windows, rather than making them again: each
// element it asks for is the one already in that place when it has the same
// tag, and an attribute or a text is written only where it differs, so a
// window taken over costs no new layout. One that differs (a page of another
// build, or one changed by something else) ends up just as a window made
// anew would be, and whatever no window took goes when the program is ready.

mergeInto(LibraryManager.library, {
  $Markup: {
    // element -> its next child written into the page and not yet taken, for
    // the elements written there (null once none is left); made here, none.
    next: null,

    // The section written for the window `name`, or null.
    window: function(name) {
      for (const section of Desk.element.children) {
        if (section.localName === 'section' && !section.win && section.dataset.name === name) {
          Markup.next.set(section, section.firstElementChild);
          return section;
        }
      }
      return null;
    },
    // The element `tag` at the next place in `parent`, with the attributes
    // given: the one written there when it is one, else a new one put there.
    element: function(parent, tag, attributes) {
      const there = Markup.next.get(parent) || null;
      let element = there;
      if (there && there.localName === tag) {
        Markup.next.set(parent, there.nextElementSibling);
        Markup.next.set(there, there.firstElementChild);
      } else {
        element = parent.insertBefore(document.createElement(tag), there);
      }
      for (const name in attributes) Markup.attribute(element, name, attributes[name]);
      return element;
    },
    // The window is whole: what it did not take of its written section goes.
    finish: function(win) {
      for (const element of [win.section, ...win.section.querySelectorAll('*')]) {
        let rest = Markup.next.get(element);
        if (!rest) continue;
        Markup.next.set(element, null);
        while (rest) {
          const after = rest.nextElementSibling;
          rest.remove();
          rest = after;
        }
      }
    },
    attribute: function(element, name, value) {
      if (element.getAttribute(name) !== value) element.setAttribute(name, value);
    },
    flag: function(element, name, on) {
      if (element.hasAttribute(name) !== on) element.toggleAttribute(name, on);
    },
    text: function(element, text) {
      if (element.textContent !== text) element.textContent = text;
    },
    // The text that follows `element` in its parent, as the only thing after it.
    textAfter: function(element, text) {
      const after = element.nextSibling;
      if (after && after.nodeType === 3 && after.data === text && !after.nextSibling) return;
      while (element.nextSibling) element.nextSibling.remove();
      element.after(text);
    },
    // The program is ready: windows it did not take, and the layout written
    // for them, go. Its own windows carry the same layout on their elements.
    done: function() {
      for (const section of Array.from(Desk.element.children)) {
        if (section.localName === 'section' && !section.win) section.remove();
      }
      const layout = document.getElementById('markup-layout');
      if (layout) layout.remove();
    },
  },
  $Markup__deps: ['$Desk'],
  $Markup__postset: 'Markup.next = new WeakMap();',
});
