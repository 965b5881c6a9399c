// The page's side of platform/web/PageReader.cpp: the program's accessible objects as hidden
// elements over the canvas, each where its object lies, so that a browser's screen reader, and
// a touch reader exploring under a finger, find them; the focus on the element of the program's
// focus; passing messages in a live region. The canvas keeps the pointer (the elements take
// none) and the keys (a key an element is given goes on to the canvas).
Module.pageReader = (function () {
  'use strict';
  let root = null;
  let live = null;
  // The elements by key, as the program last told them.
  const elements = new Map();

  function canvas() {
    return (Module.qtCanvasElements && Module.qtCanvasElements[0]) ||
           document.querySelector('canvas');
  }

  // What an element does itself with a key that the canvas would not (a button's click, an
  // edit box's typing): left to the program, which tells the element the outcome.
  function ownsKey(e) {
    const tag = e.target.tagName;
    return (tag === 'BUTTON' || tag === 'INPUT') && e.key !== 'Tab' && !e.ctrlKey &&
           !e.metaKey && !e.altKey;
  }

  function forwardKey(e) {
    const target = canvas();
    if (!target || e.target === target || e.target === root)
      return;
    const copy = new KeyboardEvent(e.type, {
      key: e.key, code: e.code, location: e.location, repeat: e.repeat,
      isComposing: e.isComposing, ctrlKey: e.ctrlKey, shiftKey: e.shiftKey, altKey: e.altKey,
      metaKey: e.metaKey, bubbles: true, cancelable: true,
    });
    for (const legacy of ['keyCode', 'which', 'charCode'])
      if (copy[legacy] !== e[legacy])
        Object.defineProperty(copy, legacy, {value: e[legacy]});
    target.dispatchEvent(copy);
    if (copy.defaultPrevented || ownsKey(e))
      e.preventDefault();
  }

  // The program carries out what a reader does to an element, from its own event loop.
  function act(element, action, text) {
    const id = Number(element.dataset.readerId);
    if (id && Module.readerAct)
      Module.readerAct(id, action, text || '');
  }

  function start() {
    if (root)
      return;
    root = document.createElement('div');
    root.id = 'reader';
    root.style.cssText = 'position: fixed; left: 0; top: 0; width: 100%; height: 100%; ' +
        'margin: 0; padding: 0; border: 0; overflow: hidden; opacity: 0; ' +
        'pointer-events: none; z-index: 1;';
    // There from the start: a live region's first message is spoken only if the region was
    // there before it.
    live = document.createElement('div');
    live.setAttribute('role', 'status');
    live.setAttribute('aria-live', 'polite');
    live.setAttribute('aria-atomic', 'true');
    live.style.cssText = 'position: absolute; left: 0; top: 0; width: 1px; height: 1px; ' +
        'overflow: hidden;';
    root.appendChild(live);
    document.body.appendChild(root);
    root.addEventListener('keydown', forwardKey);
    root.addEventListener('keyup', forwardKey);
    // The program's own clipboard handling has had these (on the document, first); the edit
    // boxes here do nothing of their own with them.
    for (const type of ['cut', 'copy', 'paste'])
      root.addEventListener(type, e => e.preventDefault());
    root.addEventListener('click', e => {
      const element = e.target.closest('[data-reader-id]');
      if (element && root.contains(element)) {
        e.preventDefault();
        act(element, 'press');
      }
    });
    root.addEventListener('input', e => {
      if (e.target.tagName === 'INPUT')
        act(e.target, 'text', e.target.value);
    });
  }

  function attribute(element, name, value) {
    if (value === undefined || value === null || value === false || value === '') {
      if (element.hasAttribute(name))
        element.removeAttribute(name);
    } else if (element.getAttribute(name) !== String(value)) {
      element.setAttribute(name, String(value));
    }
  }

  function make(node) {
    const element = document.createElement(node.t || 'div');
    if (element.tagName === 'BUTTON')
      element.type = 'button';
    if (element.tagName === 'INPUT') {
      element.type = 'text';
      element.autocomplete = 'off';
      element.spellcheck = false;
    }
    element.style.position = 'absolute';
    element.style.margin = '0';
    element.style.padding = '0';
    element.style.border = '0';
    element.style.boxSizing = 'border-box';
    element.style.font = '1px sans-serif';
    // A name as text stays inside the element's place.
    if ('x' in node) {
      element.style.overflow = 'hidden';
      element.style.whiteSpace = 'nowrap';
    }
    return element;
  }

  // The node's element, made or brought up to date, with what is inside it, placed within the
  // element it lies in.
  function build(node, within, seen) {
    seen.add(node.k);
    let element = elements.get(node.k);
    if (!element || element.tagName.toLowerCase() !== (node.t || 'div')) {
      element = make(node);
      elements.set(node.k, element);
    }
    if (node.i)
      element.dataset.readerId = String(node.i);
    attribute(element, 'role', node.r);
    attribute(element, 'aria-label', node.n);
    attribute(element, 'aria-description', node.d);
    const states = node.s || {};
    attribute(element, 'aria-disabled', states.disabled && 'true');
    attribute(element, 'aria-checked', 'checked' in states ? String(states.checked) : null);
    attribute(element, 'aria-selected', states.selected && 'true');
    attribute(element, 'aria-modal', states.modal && 'true');
    attribute(element, 'aria-readonly', states.readonly && 'true');
    if (node.st)
      element.dataset.readerText = '';
    // Out of the page's own tab order: the keys go to the program, which moves the focus.
    if ((node.t === 'button' || node.t === 'input' || states.focusable) &&
        element.getAttribute('tabindex') !== '-1')
      element.tabIndex = -1;
    if (node.t === 'input') {
      if (element.value !== (node.v || ''))
        element.value = node.v || '';
      attribute(element, 'aria-valuetext', node.r === 'spinbutton' ? node.v : null);
    }
    const [x, y, w, h] = node.b || [0, 0, 0, 0];
    const place = {left: `${x - within[0]}px`, top: `${y - within[1]}px`, width: `${w}px`,
                   height: `${h}px`};
    for (const side in place)
      if (element.style[side] !== place[side])
        element.style[side] = place[side];
    if ('x' in node) {
      if (element.textContent !== node.x)
        element.textContent = node.x;
    } else {
      arrange(element, (node.c || []).map(child => build(child, [x, y], seen)));
    }
    if (node.r === 'alertdialog') {
      const texts = [...element.querySelectorAll('[data-reader-text]')];
      texts.forEach(text => text.id = text.id || `reader-${text.dataset.readerId}`);
      attribute(element, 'aria-describedby', texts.map(text => text.id).join(' '));
    }
    return element;
  }

  // The children in order, moving only those out of place: an element moved loses the focus.
  function arrange(parent, children, keep) {
    let at = keep ? keep.length : 0;
    for (const child of children) {
      if (parent.children[at] !== child)
        parent.insertBefore(child, parent.children[at] || null);
      at++;
    }
  }

  function say(text) {
    const message = document.createElement('p');
    message.style.margin = '0';
    message.textContent = text;
    live.replaceChildren(message);
  }

  // Onto the element of the program's focus, unless the page's focus is somewhere of its own
  // (the phone keyboard's input of Qt's, say).
  function focus(key) {
    const element = key && elements.get(key);
    if (!element || document.activeElement === element)
      return;
    const now = document.activeElement;
    if (now && now !== document.body && now !== canvas() && !root.contains(now))
      return;
    if (element.getAttribute('tabindex') !== '-1')
      element.tabIndex = -1;
    element.focus({preventScroll: true});
  }

  // Everything the program shows, its focus, and the messages since it last told, each in its
  // place before or after the focus's move.
  function apply(json) {
    start();
    const told = JSON.parse(json);
    const seen = new Set();
    const windows = told.w.map(node => build(node, [0, 0], seen));
    arrange(root, windows, [live]);
    // (No destructuring in a loop's head: emscripten's own minifier drops it.)
    told.m.filter(message => !message[1]).forEach(message => say(message[0]));
    focus(told.f);
    told.m.filter(message => message[1]).forEach(message => say(message[0]));
    // What has gone goes last, once the focus is on its new element.
    for (const key of [...elements.keys()])
      if (!seen.has(key)) {
        elements.get(key).remove();
        elements.delete(key);
      }
    for (const stray of [...root.children])
      if (stray !== live && !windows.includes(stray))
        stray.remove();
  }

  function withdraw() {
    if (root)
      root.remove();
    root = live = null;
    elements.clear();
  }

  return {start, apply, withdraw};
})();
