// The desk the windows sit on: it fills the viewport and scales down evenly
// when the viewport cannot show the layout; never up, and never so that it
// scrolls. It also holds the button that starts the program again.

mergeInto(LibraryManager.library, {
  $Desk: {
    element: null,
    fitWidth: 0, // the layout the desk must show whole, as the program gives it and every window grows it
    fitHeight: 0,
    scale: 1,

    init: function() {
      Desk.element = document.getElementById('desk');
      window.addEventListener('resize', Desk.fit);
      Desk.fit();
    },
    fit: function() {
      const view = document.documentElement;
      const width = view.clientWidth, height = view.clientHeight;
      const scale = Math.min(1, width / (Desk.fitWidth || width), height / (Desk.fitHeight || height));
      Desk.scale = scale;
      Desk.element.style.transform = scale < 1 ? 'scale(' + scale + ')' : '';
      Desk.element.style.width = width / scale + 'px';
      Desk.element.style.height = height / scale + 'px';
    },
    // The layout reaches at least to (right, bottom).
    grow: function(right, bottom) {
      Desk.fitWidth = Math.max(Desk.fitWidth, right);
      Desk.fitHeight = Math.max(Desk.fitHeight, bottom);
      Desk.fit();
    },
  },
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
