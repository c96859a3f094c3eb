// The page around the program (put in front of the generated script): the
// canvas and its scaling, the keyboard, the screen in words, the lines and
// buttons under the canvas, and links that replay a run. The web host
// (src/hosts/web/WebHost.cpp) calls the methods of `Page`; keys go the other
// way through SlopewrightKeyDown. Every text the page shows goes in as text
// (textContent), never as markup.
'use strict';

var Page = {
  canvas: null,
  context: null,
  keyWaiter: null,  // set while the program waits for a key
  runAgainWaiter: null,
  printed: '',  // the program's standard output in this run
  explanation: '',  // the sentence that explains a run-time error
  wait: null,  // what the current wait wants, as the host described it
  lines: [],  // the screen in words
  announced: '',  // the words last announced
  describedSinceAnnounce: false,
  // Milliseconds since navigation: the load event, the first picture, and
  // the picture where a link's keys ran out.
  timings: { load: null, firstPicture: null, linkPlayed: null },

  start() {
    this.canvas = document.getElementById('screen');
    this.context = this.canvas.getContext('2d', { alpha: false });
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
    this.runAgainButton.addEventListener('click', () => this.runAgain());
    document.getElementById('save-picture').addEventListener('click', () => { this.savePicture(); this.canvas.focus(); });
    document.getElementById('copy-equation').addEventListener('click', () => this.copyEquation());
    document.getElementById('share').addEventListener('click', () => this.share());

    // The stage changes with the window and with the rows under it.
    new ResizeObserver(() => this.fit()).observe(this.canvas.parentElement);
    this.watchPixelRatio();
    this.fit();
    this.canvas.focus();
    this.showFocus();
  },

  // The note under the picture, while a run could take keys and the picture
  // does not have the keyboard.
  showFocus() {
    const typing = document.activeElement === this.canvas && document.hasFocus();
    this.focusNote.hidden = typing || this.runAgainWaiter !== null;
  },

  // The largest whole number of device pixels per picture pixel that fits
  // the stage, centred with black around it.
  fit() {
    const ratio = window.devicePixelRatio || 1;
    const stage = this.canvas.parentElement;
    const scale = Math.max(1, Math.floor(Math.min(stage.clientWidth * ratio / 640, stage.clientHeight * ratio / 480)));
    this.canvas.style.width = (640 * scale / ratio) + 'px';
    this.canvas.style.height = (480 * scale / ratio) + 'px';
  },

  // Zooming or moving to another screen changes the device pixel ratio.
  watchPixelRatio() {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => { this.fit(); this.watchPixelRatio(); }, { once: true });
  },

  keyDown(event) {
    if (event.isComposing) return;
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
    if (outcome & 2) this.toggleFullScreen();
    if (outcome & 4) this.savePicture();
    if (outcome & 8) this.leavePicture();
    this.wakeProgram();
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
  showPicture(rgba) {
    this.context.putImageData(new ImageData(new Uint8ClampedArray(rgba), 640, 480), 0, 0);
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
    return new Promise(resolve => { this.keyWaiter = resolve; });
  },

  output(text) {
    this.printed += text;
    for (const line of text.split(/\r?\n/)) if (line) console.log(line);
  },

  ended(status) {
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
    this.showFocus();
    return ended;
  },

  runAgain() {
    const waiter = this.runAgainWaiter;
    if (!waiter) return;
    this.runAgainWaiter = null;
    this.printed = '';
    this.explanation = '';
    this.runAgainButton.disabled = true;
    this.showRunning();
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
window.addEventListener('load', () => { Page.timings.load = performance.now(); });
Page.start();
