// The page's side of platform/web/PageReader.cpp: the program's accessible objects as hidden
// elements under the canvas, each where its object lies, so that a browser's screen reader, and
// a touch reader exploring by where things are, find them; the focus on the element of the
// program's focus; passing messages in a live region. The canvas keeps the pointer (it lies over
// them) and the keys (a key an element is given goes on to the canvas).
Module.pageReader = (function () {
  'use strict';
  let root = null;
  let live = null;
  let again = null;
  let watch = null;
  // The elements by key, as the program last told them.
  const elements = new Map();
  // What is still to be played of the program's last telling, and when.
  let steps = [];
  let later = null;
  // The element of the program's focus, as last told, and whether the page is moving the
  // focus itself.
  let programFocus = null;
  let moving = false;
  // The windows the program shows, in order. One new to the page comes onto it only when the
  // focus goes into it, or when nothing is left to play: a reader speaks a box (an alert) as
  // it comes, and the message the program gave before it is spoken first.
  let shown = [];
  // How long a focus is left to a reader before the next: a browser tells readers of a focus
  // only once the change is over, and of the last alone.
  const FOCUS_MS = 250;
  // The same for a window come to the front and for a grid, whose focus a reader speaks at
  // length (a grid's name, size and description) and, behind on a busy machine, drops should
  // the next come first.
  const GRID_MS = 1000;
  // How long a message is left to a reader before a focus that follows it.
  const NOTICE_MS = 1000;
  // How long an element that has gone stays, emptied: a reader that saw the element with its
  // focus go before the new one took it stays on the old one's place, silent.
  const GONE_MS = 500;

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

  // A key with nothing focused is the canvas's: a click on the canvas can take the focus off an
  // element here and leave it on no element at all.
  function forwardStray(e) {
    if (e.target === document.body || e.target === document.documentElement)
      forwardKey(e);
  }

  function keepKeys(e) {
    if (e.relatedTarget)
      return;
    setTimeout(() => {
      const now = document.activeElement;
      if (root && (!now || now === document.body) && canvas())
        canvas().focus({preventScroll: true});
    });
  }

  // The program carries out what a reader does to an element, from its own event loop.
  function act(element, action, text) {
    const id = Number(element.dataset.readerId);
    if (id && Module.readerAct)
      Module.readerAct(id, action, text || '');
  }

  // Passes a text the box was given by other means than the program (a reader) on to the
  // program; whether there was one.
  function typed(box) {
    if (box.dataset.told === undefined || box.value === box.dataset.told)
      return false;
    box.dataset.told = box.value;
    act(box, 'text', box.value);
    return true;
  }

  // A reader's click on an element: the object's own action.
  function clicked(e) {
    if (!root || !root.contains(e.target))
      return;
    // A text given just before, by the same reader, comes first.
    root.querySelectorAll('input').forEach(typed);
    const element = e.target.closest('[data-reader-id]');
    if (element && root.contains(element)) {
      e.preventDefault();
      act(element, 'press');
    }
  }

  function start() {
    if (root)
      return;
    root = document.createElement('div');
    root.id = 'reader';
    // One application, the windows in it: a reader follows the focus in it as in a desktop
    // program (Orca took a focus outside one for the page's own and said nothing).
    root.setAttribute('role', 'application');
    // Under the canvas, which so keeps every click and tap; nothing of them shows. (Elements
    // that take no pointer events are not "showing" to Firefox's readers.)
    root.style.cssText = 'position: fixed; left: 0; top: 0; width: 100%; height: 100%; ' +
        'margin: 0; padding: 0; border: 0; overflow: hidden; z-index: -1;';
    const style = document.createElement('style');
    style.textContent = '#reader, #reader * { color: transparent !important; ' +
        'background: transparent !important; outline: none !important; ' +
        'caret-color: transparent !important; text-shadow: none !important; ' +
        'box-shadow: none !important; appearance: none !important; ' +
        '-webkit-appearance: none !important; } ' +
        '#reader *::selection { color: transparent !important; ' +
        'background: transparent !important; }';
    root.appendChild(style);
    // There from the start: a live region's first message is spoken only if the region was
    // there before it.
    live = document.createElement('div');
    live.setAttribute('role', 'status');
    live.setAttribute('aria-live', 'polite');
    live.setAttribute('aria-atomic', 'true');
    live.style.cssText = 'position: absolute; left: 0; top: 0; width: 1px; height: 1px; ' +
        'overflow: hidden;';
    // The name of what has the focus, told again: a region of its own, so that it and the
    // status after it are each spoken, before the other as a browser tells of changes in the
    // page's order.
    again = live.cloneNode();
    root.appendChild(again);
    root.appendChild(live);
    document.body.appendChild(root);
    root.addEventListener('keydown', forwardKey);
    root.addEventListener('keyup', forwardKey);
    root.addEventListener('focusout', keepKeys);
    document.addEventListener('keydown', forwardStray);
    document.addEventListener('keyup', forwardStray);
    // The program's own clipboard handling has had these (on the document, first); the edit
    // boxes here do nothing of their own with them.
    for (const type of ['cut', 'copy', 'paste'])
      root.addEventListener(type, e => e.preventDefault());
    // On the document, not on the elements' own: the browsers tell readers that everything
    // under a click listener is "clickable", and it would be said with every window.
    document.addEventListener('click', clicked);
    // A reader that moves the focus itself (onto an edit box to type into it, say) moves the
    // program's, so that the keys typed next are the box's.
    root.addEventListener('focusin', e => {
      const element = e.target.closest('[data-reader-id]');
      if (!moving && element && root.contains(element) &&
          element.dataset.readerKey !== programFocus)
        act(element, 'focus');
    });
    root.addEventListener('input', e => {
      if (e.target.tagName === 'INPUT')
        typed(e.target);
    });
    // Firefox tells the page nothing when a reader replaces an edit box's text: the boxes are
    // looked at four times a second.
    watch = setInterval(() => root.querySelectorAll('input').forEach(typed), 250);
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
      element.dataset.readerKey = node.k;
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
      // A reader's text not yet passed on goes first; otherwise the box shows the program's.
      if (!typed(element) && element.value !== (node.v || ''))
        element.value = node.v || '';
      element.dataset.told = element.value;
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

  // The text last put into a live region, as put.
  let said = null;

  function say(text, region) {
    const message = document.createElement('p');
    message.style.margin = '0';
    // The same text twice running differs by a trailing no-break space, which readers trim:
    // Orca drops a live region's text that is the same as the one before it (the status after
    // "开始" is often the status before it).
    said = text === said ? `${text}\u00a0` : text;
    message.textContent = said;
    (region || live).replaceChildren(message);
  }

  // Onto the element of the program's focus, unless the page's focus is somewhere of its own
  // (the phone keyboard's input of Qt's, say); whether it moved.
  function focus(key) {
    const element = key && elements.get(key);
    if (!element || document.activeElement === element)
      return false;
    const now = document.activeElement;
    if (now && now !== document.body && now !== canvas() && !root.contains(now))
      return false;
    if (element.getAttribute('tabindex') !== '-1')
      element.tabIndex = -1;
    moving = true;
    try {
      element.focus({preventScroll: true});
    } finally {
      moving = false;
    }
    return document.activeElement === element;
  }

  // The focuses and messages in their order. A focus that another follows at once gives way
  // to it; after one that moved, the next waits a moment, and what comes meanwhile waits
  // behind it.
  function wait(ms) {
    later = setTimeout(() => {
      later = null;
      play([]);
    }, ms || FOCUS_MS);
  }

  // The page's own children of the root, before the windows: the style and the live regions.
  function ownChildren() {
    return [root.firstChild, again, live];
  }

  function showAll() {
    if (root)
      arrange(root, shown, ownChildren());
  }

  function play(more) {
    if (!root)
      return;
    steps = steps.concat(more);
    if (later)
      return;
    playSteps();
    if (!later)
      showAll();
  }

  function playSteps() {
    while (steps.length) {
      const step = steps.shift();
      // A message the program gave before a focus (the winning stone before the box) is left
      // a second to be spoken first, as the program leaves a desktop's reader up to a second.
      if (step[0] === 'm' || step[0] === 'later') {
        say(step[1], live);
        if (step[0] === 'm' && steps.length && steps[0][0] === 'f') {
          wait(NOTICE_MS);
          return;
        }
        continue;
      }
      // What has the focus, told again, is left to be spoken before what follows.
      if (step[0] === 'a') {
        say(step[1], again);
        wait();
        return;
      }
      if (steps.length && steps[0][0] === 'f')
        continue;
      // A focus that comes into a grid from outside it goes to the grid first, so that a
      // reader names the grid, its size and its description before the cell, as the program
      // names the board to a desktop's reader; and so that the reader, already in the grid,
      // reads the cell alone rather than its whole row (Orca's way on coming into a row from
      // elsewhere).
      showAll();
      const element = elements.get(step[1]);
      // A focus that comes onto the page from outside every window (at the start) goes to its
      // window first, as a desktop's reader names a window that comes to the front: a reader
      // that was somewhere inside it already (Orca, after the page's loading texts had gone)
      // would not name it otherwise.
      const top = element && element.parentElement &&
                  [...root.children].find(child => child !== element && child.contains(element));
      const entered = top && !root.contains(document.activeElement) &&
                      focus(top.dataset.readerKey);
      const grid = !entered && element && element.parentElement &&
                   element.parentElement.closest('[role=grid]');
      const moved = entered || (grid && !grid.contains(document.activeElement) &&
                                focus(grid.dataset.readerKey));
      if (moved)
        steps.unshift(step);
      if (moved || focus(step[1])) {
        const now = document.activeElement;
        wait(entered || (now && now.getAttribute('role') === 'grid') ? GRID_MS : FOCUS_MS);
        // A message told after the focus is said once the reader has had the focus (told with
        // it, Orca sometimes let the focus's speech drop it), and holds back no focus after it.
        if (!moved)
          for (let i = 0; i < steps.length && steps[i][0] === 'm'; i++)
            steps[i] = ['later', steps[i][1]];
        return;
      }
    }
  }

  // Everything the program shows, its focus, and the messages since it last told, each in its
  // place before or after the focus's move.
  function apply(json) {
    start();
    const told = JSON.parse(json);
    for (const step of told.q)
      if (step[0] === 'f')
        programFocus = step[1];
    const seen = new Set();
    const windows = told.w.map(node => build(node, [0, 0], seen));
    shown = windows;
    arrange(root, windows.filter(window => window.parentElement === root),
            ownChildren());
    play(told.q);
    // What has gone goes a moment later, once the focus is on its new element.
    const gone = [];
    for (const key of [...elements.keys()])
      if (!seen.has(key)) {
        gone.push(elements.get(key));
        elements.delete(key);
      }
    for (const stray of [...root.children])
      if (stray !== live && stray !== again && stray.tagName !== 'STYLE' &&
          !windows.includes(stray) &&
          !gone.includes(stray))
        gone.push(stray);
    // Emptied at once: a reader, seeing an element like the one with its focus go, takes the
    // new one in its place for the same and says nothing of it.
    for (const element of gone)
      if (!element.children.length) {
        element.textContent = '';
        element.removeAttribute('aria-label');
      }
    if (gone.length)
      setTimeout(() => gone.forEach(element => {
        if (elements.get(element.dataset.readerKey) === element)
          return;
        // A key typed next goes to the canvas, not to the page's body, where nothing takes it.
        if (element.contains(document.activeElement) && canvas())
          canvas().focus({preventScroll: true});
        element.remove();
      }), GONE_MS);
  }

  function withdraw() {
    if (watch)
      clearInterval(watch);
    watch = null;
    // Nothing left to play once the program has ended.
    if (later)
      clearTimeout(later);
    later = null;
    steps = [];
    document.removeEventListener('click', clicked);
    document.removeEventListener('keydown', forwardStray);
    document.removeEventListener('keyup', forwardStray);
    if (root)
      root.remove();
    root = live = again = null;
    said = null;
    shown = [];
    elements.clear();
  }

  return {start, apply, withdraw};
})();
