// The page around the program (put in front of the generated script): the
// canvas and its scaling, the keyboard, the line under the canvas and the
// buttons. The web host (src/hosts/web/WebHost.cpp) calls the methods of
// `Page`; keys go the other way through SlopewrightKeyDown.
'use strict';

var Page = {
  canvas: null,
  context: null,
  keyWaiter: null,  // set while the program waits for a key
  runAgainWaiter: null,
  printed: '',  // the program's standard output in this run
  // Milliseconds since navigation: the load event and the first picture.
  timings: { load: null, firstPicture: null },

  start() {
    this.canvas = document.getElementById('screen');
    this.context = this.canvas.getContext('2d', { alpha: false });
    this.status = document.getElementById('status');
    this.focusNote = document.getElementById('focus-note');
    this.runAgainButton = document.getElementById('run-again');

    this.canvas.addEventListener('keydown', event => this.keyDown(event));
    this.canvas.addEventListener('focus', () => this.showFocus());
    this.canvas.addEventListener('blur', () => this.showFocus());
    this.canvas.addEventListener('mousedown', event => { event.preventDefault(); this.canvas.focus(); });
    this.runAgainButton.addEventListener('click', () => this.runAgain());
    document.getElementById('save-picture').addEventListener('click', () => { this.savePicture(); this.canvas.focus(); });

    window.addEventListener('resize', () => this.fit());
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
    const waiter = this.keyWaiter;
    this.keyWaiter = null;
    if (waiter) waiter();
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

  nextKey() {
    return new Promise(resolve => { this.keyWaiter = resolve; });
  },

  output(text) {
    this.printed += text;
    for (const line of text.split(/\r?\n/)) if (line) console.log(line);
  },

  ended(status) {
    const said = this.printed.replace(/\r/g, '').trim();
    this.status.textContent = `Ended with exit status ${status}.` + (said ? ` Output: ${said}` : '');
    this.status.dataset.exitStatus = String(status);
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
