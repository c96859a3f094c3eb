// The page around the program (put in front of the generated script): the
// canvas and its scaling, the keyboard, taps and on-screen keys, the screen
// in words, the lines and buttons under the canvas, and links that replay a
// run. The web host
// (src/hosts/web/WebHost.cpp) calls the methods of `Page`; keys go the other
// way through SlopewrightKeyDown. Every text the page shows goes in as text
// (textContent), never as markup.
'use strict';

// The on-screen keys: each is named as in a key script and sends the
// keydown of the physical key, which goes through the one key table as a
// keyboard's would. [name, code, key, modifiers (1 Ctrl, 2 Shift)]
const kScreenKeys = {
  menu: [['C', 'KeyC', 'C', 2], ['E', 'KeyE', 'E', 2]],
  number: [
    ['7', 'Digit7', '7', 0], ['8', 'Digit8', '8', 0], ['9', 'Digit9', '9', 0], ['-', 'Minus', '-', 0],
    ['4', 'Digit4', '4', 0], ['5', 'Digit5', '5', 0], ['6', 'Digit6', '6', 0], ['+', 'Equal', '+', 2],
    ['1', 'Digit1', '1', 0], ['2', 'Digit2', '2', 0], ['3', 'Digit3', '3', 0], ['E', 'KeyE', 'E', 2],
    ['0', 'Digit0', '0', 0], ['.', 'Period', '.', 0], ['$', 'Digit4', '$', 2],
  ],
  edit: [['Backspace', 'Backspace', 'Backspace', 0], ['Enter', 'Enter', 'Enter', 0]],
  hex: [['A', 'KeyA', 'A', 2], ['B', 'KeyB', 'B', 2], ['C', 'KeyC', 'C', 2], ['D', 'KeyD', 'D', 2],
        ['E', 'KeyE', 'E', 2], ['F', 'KeyF', 'F', 2]],
  always: [['Ctrl+Break', 'Pause', 'Pause', 1]],
};

var Page = {
  canvas: null,  // the picture as shown, scaled to the stage
  picture: null,  // the program's 640 x 480 picture
  context: null,  // the picture's
  pictureShown: false,  // whether the program has shown one yet
  keyboardTaken: false,  // whether the picture has had the focus yet
  keyWaiter: null,  // set while the program waits for a key
  keyWaits: 0,  // how many times it has waited for one
  runAgainWaiter: null,
  printed: '',  // the program's standard output in this run
  explanation: '',  // the sentence that explains a run-time error
  wait: null,  // what the current wait wants, as the host described it
  lines: [],  // the screen in words
  announced: '',  // the words last announced
  describedSinceAnnounce: false,
  fieldTyped: '',  // what the device's keyboard typed in the field and the program took
  // Milliseconds since navigation: the load event, the first picture, and
  // the picture where a link's keys ran out.
  timings: { load: null, firstPicture: null, linkPlayed: null },

  start() {
    this.canvas = document.getElementById('screen');
    this.screenContext = this.canvas.getContext('2d', { alpha: false });
    this.picture = document.createElement('canvas');
    this.picture.width = 640;
    this.picture.height = 480;
    this.context = this.picture.getContext('2d', { alpha: false });
    this.status = document.getElementById('status');
    this.focusNote = document.getElementById('focus-note');
    this.runAgainButton = document.getElementById('run-again');
    this.note = document.getElementById('note');
    this.screenLines = document.getElementById('screen-lines');
    this.announcer = document.getElementById('announce');
    this.equationRow = document.getElementById('equation-row');
    this.equation = document.getElementById('equation');

    this.canvas.addEventListener('keydown', event => this.keyDown(event));
    this.canvas.addEventListener('focus', () => this.showFocus());
    this.canvas.addEventListener('blur', () => this.showFocus());
    this.canvas.addEventListener('mousedown', event => { event.preventDefault(); this.canvas.focus(); });
    this.canvas.addEventListener('pointerup', event => this.tap(event));
    this.deviceField = document.getElementById('device-field');
    this.deviceField.addEventListener('input', event => { if (!event.isComposing) this.typeFromField(); });
    this.deviceField.addEventListener('compositionend', () => this.typeFromField());
    this.deviceField.addEventListener('keydown', event => this.fieldKeyDown(event));
    this.deviceField.addEventListener('focus', () => this.showFocus());
    this.buildKeys();
    this.keysButton = document.getElementById('show-keys');
    this.keysButton.addEventListener('click', () => this.showKeys(document.getElementById('keys').hidden));
    this.showKeys(window.matchMedia('(pointer: coarse)').matches);
    this.runAgainButton.addEventListener('click', () => this.runAgain());
    document.getElementById('save-picture').addEventListener('click', () => { this.savePicture(); this.canvas.focus(); });
    document.getElementById('copy-equation').addEventListener('click', () => this.copyEquation());
    document.getElementById('share').addEventListener('click', () => this.share());

    // The stage changes with the window and with the rows under it. The
    // observer's first call fits the picture, in the first frame's layout:
    // fitting it here would lay the page out once more before the program
    // can start.
    new ResizeObserver(() => this.fit()).observe(this.canvas.parentElement);
    this.watchPixelRatio();
    this.showFocus();
  },

  // The picture takes the keyboard when the program first waits on it, or
  // ends without waiting: focusing lays the page out, which would hold up
  // the program's start if done sooner.
  takeKeyboard() {
    if (this.keyboardTaken) return;
    this.keyboardTaken = true;
    this.canvas.focus();
    this.showFocus();
  },

  // The note under the picture, while a run could take keys and the picture
  // does not have the keyboard.
  showFocus() {
    const keys = document.getElementById('keys');
    const typing = (document.activeElement === this.canvas || (!keys.hidden && keys.contains(document.activeElement))) &&
        document.hasFocus();
    this.focusNote.hidden = typing || this.runAgainWaiter !== null;
  },

  // The picture as large as the stage takes it, 4:3, never cut: at the
  // largest whole number of device pixels per picture pixel when that gives
  // at least 90 % of the largest size that fits, otherwise "sharp bilinear"
  // as the window fits it (each pixel enlarged by the next whole factor up,
  // then smoothed down to the size that fits).
  fit() {
    const ratio = window.devicePixelRatio || 1;
    const stage = this.canvas.parentElement;
    const fits = Math.min(stage.clientWidth * ratio / 640, stage.clientHeight * ratio / 480);
    const whole = Math.floor(fits);
    const exact = whole >= 1 && whole >= 0.9 * fits;
    const shown = exact ? whole : fits;
    const enlarged = exact ? 1 : Math.max(1, Math.ceil(fits));
    this.scaling = { exact, scale: shown, enlarged };
    this.canvas.classList.toggle('exact', exact);
    if (this.canvas.width !== 640 * enlarged) {
      this.canvas.width = 640 * enlarged;
      this.canvas.height = 480 * enlarged;
    }
    this.canvas.style.width = (640 * shown / ratio) + 'px';
    this.canvas.style.height = (480 * shown / ratio) + 'px';
    this.draw();
  },

  draw() {
    // Until the program's first picture, the canvas's own black is the
    // same picture, and the first frame need not carry a drawn canvas.
    if (!this.pictureShown) return;
    this.screenContext.imageSmoothingEnabled = false;
    this.screenContext.drawImage(this.picture, 0, 0, this.canvas.width, this.canvas.height);
  },

  // Zooming or moving to another screen changes the device pixel ratio.
  watchPixelRatio() {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => { this.fit(); this.watchPixelRatio(); }, { once: true });
  },

  keyDown(event) {
    // Before the program has started there is no one to take the key.
    if (event.isComposing || !Module.calledRun) return;
    const modifiers = (event.ctrlKey ? 1 : 0) | (event.shiftKey ? 2 : 0) | (event.altKey ? 4 : 0) |
        (event.getModifierState('AltGraph') ? 8 : 0) | (event.getModifierState('NumLock') ? 16 : 0);
    // A direct call (ccall would take the paused program for this call's own
    // asynchronous return).
    const stack = stackSave();
    const outcome = Module._SlopewrightKeyDown(allocateUTF8OnStack(event.code), allocateUTF8OnStack(event.key),
                                               modifiers, event.repeat ? 1 : 0);
    stackRestore(stack);
    if (!(outcome & 1)) return;
    event.preventDefault();
    this.forgetField();
    if (outcome & 2) this.toggleFullScreen();
    if (outcome & 4) this.savePicture();
    if (outcome & 8) this.leavePicture();
    this.wakeProgram();
  },

  // A key as the physical key would send it; false when no wait takes it.
  // A key from anywhere but the field leaves the field's text behind it.
  sendKey(code, key, modifiers, fromField = false) {
    if (!Module.calledRun) return false;
    const stack = stackSave();
    const outcome = Module._SlopewrightKeyDown(allocateUTF8OnStack(code), allocateUTF8OnStack(key), modifiers, 0);
    stackRestore(stack);
    if (!(outcome & 1)) return false;
    if (!fromField) this.forgetField();
    this.wakeProgram();
    return true;
  },

  // The device's own keyboard, in the field shown at a number prompt. The
  // field holds what it typed since the prompt began, the last Enter, or
  // the last key from elsewhere. Whatever the keyboard did to that text
  // (typing, deleting, a suggestion taken) becomes Backspace for each
  // character lost and the characters added, each sent as its own text, as
  // a key with no name of its own types; what the program does not take
  // leaves the field again.
  typeFromField() {
    // By characters, not UTF-16 units: each is one key.
    const now = Array.from(this.deviceField.value);
    const before = Array.from(this.fieldTyped);
    let same = 0;
    while (same < now.length && same < before.length && now[same] === before[same]) ++same;
    for (let left = before.length; left > same; --left) this.sendKey('Backspace', 'Backspace', 0, true);
    let taken = before.slice(0, same).join('');
    for (const character of now.slice(same)) {
      if (this.sendKey('', character, 0, true)) taken += character;
    }
    this.fieldTyped = taken;
    if (this.deviceField.value !== taken) this.deviceField.value = taken;
  },

  // Enter in the field is Enter; Ctrl+Break and the Ctrl+Shift chords work
  // there as in the picture. Every other key edits the field.
  fieldKeyDown(event) {
    if (event.isComposing) return;
    if (event.key === 'Enter') {
      event.preventDefault();
      this.typeFromField();
      this.sendKey('Enter', 'Enter', 0);
    } else if (event.ctrlKey && (event.shiftKey || event.code === 'Pause' || event.code === 'ScrollLock')) {
      this.keyDown(event);
    }
  },

  forgetField() {
    this.fieldTyped = '';
    this.deviceField.value = '';
  },

  // A tap (touch or pen, not the mouse) on the picture is Space where any
  // key goes on.
  tap(event) {
    if (event.pointerType === 'mouse') return;
    if (this.wait === null || this.wait.kind !== 'any-key' || this.runAgainWaiter !== null) return;
    event.preventDefault();
    this.sendKey('Space', ' ', 0);
  },

  buildKeys() {
    // (No destructuring here: Emscripten's script optimizer cannot read it.)
    for (const panel of Object.keys(kScreenKeys)) {
      const group = document.getElementById(`${panel}-keys`);
      for (const entry of kScreenKeys[panel]) {
        const name = entry[0], code = entry[1], key = entry[2], modifiers = entry[3];
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = name;
        if (name.length > 1) button.className = 'wide';
        // The focus stays where it is, so a phone's own keyboard stays shut.
        button.addEventListener('mousedown', event => event.preventDefault());
        button.addEventListener('click', () => this.sendKey(code, key, modifiers));
        group.append(button);
      }
    }
    const hex = document.createElement('button');
    hex.type = 'button';
    hex.id = 'hex-toggle';
    hex.textContent = 'A–F';
    hex.setAttribute('aria-pressed', 'false');
    hex.setAttribute('aria-controls', 'hex-keys');
    hex.addEventListener('click', () => {
      const shown = hex.getAttribute('aria-pressed') !== 'true';
      hex.setAttribute('aria-pressed', String(shown));
      this.showPanels();
    });
    document.getElementById('number-keys').append(hex);
  },

  showKeys(shown) {
    document.getElementById('keys').hidden = !shown;
    document.querySelector('main').classList.toggle('keys-shown', shown);
    this.keysButton.setAttribute('aria-expanded', String(shown));
    this.keysButton.textContent = shown ? 'Hide keys' : 'Show keys';
    this.showFocus();
  },

  // The panels of what the current wait takes.
  showPanels() {
    const kind = this.runAgainWaiter === null && this.wait ? this.wait.kind : '';
    document.getElementById('menu-keys').hidden = kind !== 'menu';
    document.getElementById('number-keys').hidden = kind !== 'number';
    document.getElementById('edit-keys').hidden = kind !== 'number';
    document.getElementById('hex-keys').hidden =
        kind !== 'number' || document.getElementById('hex-toggle').getAttribute('aria-pressed') !== 'true';
    document.getElementById('always-keys').hidden = this.runAgainWaiter !== null;
    const typing = document.getElementById('device-typing');
    typing.hidden = kind !== 'number';
    if (typing.hidden) {
      this.forgetField();
      // The focus stays with the program, and a phone's keyboard closes.
      if (document.activeElement === this.deviceField) this.canvas.focus();
    }
  },

  wakeProgram() {
    const waiter = this.keyWaiter;
    this.keyWaiter = null;
    if (waiter) waiter();
  },

  // Ctrl+Shift+L: the focus moves to the first button that can be used.
  leavePicture() {
    const button = document.querySelector('#equation-row:not([hidden]) button, #bar button:not([disabled])');
    if (button) button.focus();
  },

  toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.getElementById('stage').requestFullscreen().catch(() => {});
  },

  // Called by the host.

  // `rgba` is a view of the program's memory: putImageData copies it at
  // once, so it is not copied first.
  showPicture(rgba) {
    const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
    this.context.putImageData(new ImageData(pixels, 640, 480), 0, 0);
    this.pictureShown = true;
    this.draw();
    if (this.timings.firstPicture === null) this.timings.firstPicture = performance.now();
  },

  // The screen's lines, one list item each. A new screen is announced once,
  // when the first words after a new wait arrive; typing is not.
  showWords(text) {
    this.lines = text === '' ? [] : text.split('\n');
    this.screenLines.replaceChildren(...this.lines.map(line => {
      const item = document.createElement('li');
      item.textContent = line;
      return item;
    }));
    if (this.describedSinceAnnounce && text !== this.announced) {
      this.describedSinceAnnounce = false;
      this.announced = text;
      this.announce(this.lines.slice(0, 8).join('. '));
    }
  },

  announce(words) {
    // A fresh node, so the same words said again are announced again.
    const said = document.createElement('p');
    said.textContent = words;
    this.announcer.replaceChildren(said);
  },

  describeWait(wait) {
    this.wait = wait;
    this.describedSinceAnnounce = true;
    this.showHint(wait.hint, wait.title);
    this.equation.textContent = wait.equation;
    this.equationRow.hidden = wait.equation === '';
    this.showPanels();
  },

  showPause(hint, title) { this.showHint(hint, title); },

  showHint(hint, title) {
    document.title = title;
    if (this.runAgainWaiter === null) {
      this.status.textContent = `Running: ${hint}. Ctrl+Break or Ctrl+Shift+B ends the program.`;
    }
  },

  explain(sentence) { this.explanation = sentence; },

  nextKey() {
    this.takeKeyboard();
    ++this.keyWaits;
    return new Promise(resolve => { this.keyWaiter = resolve; });
  },

  output(text) {
    this.printed += text;
    for (const line of text.split(/\r?\n/)) if (line) console.log(line);
  },

  ended(status) {
    this.takeKeyboard();
    const said = this.printed.replace(/\r/g, '').trim();
    const reason = status === 255 ? 'stopped' : this.explanation;
    const ending = `Ended with exit status ${status}` + (reason ? `: ${reason}.` : '.') +
        (said ? ` Output: ${said}` : '');
    this.status.textContent = ending;
    this.status.dataset.exitStatus = String(status);
    document.title = `Slopewright - ended` + (reason ? ` - ${reason}` : '');
    this.announce(ending);
    this.runAgainButton.disabled = false;
    const ended = new Promise(resolve => { this.runAgainWaiter = resolve; });
    this.showPanels();
    this.showFocus();
    return ended;
  },

  runAgain() {
    const waiter = this.runAgainWaiter;
    if (!waiter) return;
    this.runAgainWaiter = null;
    this.wait = null;
    this.printed = '';
    this.explanation = '';
    this.runAgainButton.disabled = true;
    this.showRunning();
    this.showPanels();
    this.canvas.focus();
    this.showFocus();
    waiter();
  },

  showRunning() {
    this.status.textContent = 'Running. Ctrl+Break (or Ctrl+Shift+B) ends the program.';
    delete this.status.dataset.exitStatus;
  },

  showNote(text) {
    this.note.textContent = text;
    this.note.hidden = text === '';
  },

  copyEquation() {
    this.showNote(this.copyFrom(this.equation) ? 'Equation copied.'
                                               : 'The equation is selected: copy it with the browser.');
  },

  // Puts an element's text on the clipboard by selecting it and copying, as
  // the browser's own Copy does; left selected when the browser refuses.
  copyFrom(element) {
    window.getSelection().selectAllChildren(element);
    let copied = false;
    try {
      copied = document.execCommand('copy');
    } catch (error) {
    }
    if (copied) window.getSelection().removeAllRanges();
    return copied;
  },

  // The script of a link, from the address's #keys=..., or null.
  linkScript() {
    const hash = location.hash;
    if (!hash.startsWith('#keys=')) return null;
    try {
      return decodeURIComponent(hash.slice('#keys='.length));
    } catch (error) {
      this.refuseLink('it is not URL-encoded UTF-8');
      return null;
    }
  },

  refuseLink(reason) {
    this.showNote(`The link's keys were not played: ${reason}. This is a new run.`);
  },

  linkPlayed() {
    this.timings.linkPlayed = performance.now();
    this.showNote('The link\'s keys were played; the run is yours from here.');
  },

  // The link that replays the keys typed so far.
  keysLink() {
    const script = UTF8ToString(Module._SlopewrightKeysSoFar());
    return `${location.origin}${location.pathname}#keys=${encodeURIComponent(script)}`;
  },

  share() {
    this.note.replaceChildren(document.createTextNode('Link: '), Object.assign(document.createElement('span'),
                                                                                 { textContent: this.keysLink() }));
    this.note.hidden = false;
    if (this.copyFrom(this.note.lastChild)) this.note.firstChild.textContent = 'Link copied: ';
  },

  // The 640 x 480 picture as the program's own PNG file.
  pictureBlob() {
    const stack = stackSave();
    const lengthAddress = stackAlloc(4);
    const address = Module._SlopewrightPicturePng(lengthAddress);
    const bytes = HEAPU8.slice(address, address + HEAP32[lengthAddress >> 2]);
    stackRestore(stack);
    return Promise.resolve(new Blob([bytes], { type: 'image/png' }));
  },

  async savePicture() {
    const blob = await this.pictureBlob();
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = 'slopewright.png';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  },
};

Module.print = text => Page.output(text + '\n');
Module.printErr = text => console.warn(text);
Module.onAbort = what => { Page.status.textContent = `The program stopped unexpectedly (${what}).`; };
Module.preRun = [() => Page.showRunning()];
// The program's file, asked for as this build's (the service worker serves
// that from its cache, and the page preloads the same address).
const kBuild = document.querySelector('meta[name=slopewright-build]').content;
Module.locateFile = (file, folder) => `${folder}${file}?build=${kBuild}`;
window.addEventListener('load', () => {
  Page.timings.load = performance.now();
  // Offline from the next visit on; not before the load, so the first
  // picture never waits for it.
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('service-worker.js').catch(() => {});
});
Page.start();
