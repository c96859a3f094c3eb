// The page around the program: starts the page's parts (the picture on its
// stage, the keys, the device's keyboard field, the screen in words, links
// and sharing, saving) and holds the run's state between them. The web host
// (src/hosts/web/WebHost.cpp) calls the methods of `Page` under "Called by
// the host"; keys go the other way through SlopewrightKeyDown. Every text
// the page shows goes in as text (textContent), never as markup.
import { DeviceField } from './device-field.js';
import { PictureStage } from './fit.js';
import { KeyModifiers, KeyTaken, Keypad, PassKeyDown } from './keys.js';
import { kKeyOutcome, kPictureHeight, kPictureWidth, kStoppedStatus, kWaitKind } from './protocol.js';
import { PictureBlob, SavePicture } from './saving.js';
import { Sharing } from './sharing.js';
import { ScreenWords } from './words.js';

export const Page = {
  stage: null,  // the picture on its stage
  canvas: null,  // the stage's canvas, which takes the keys
  keypad: null,
  field: null,  // the device's keyboard field
  words: null,
  sharing: null,
  keyboardTaken: false,  // whether the picture has had the focus yet
  keyWaiter: null,  // set while the program waits for a key
  keyWaits: 0,  // how many times it has waited for one
  runAgainWaiter: null,  // set while an ended run waits for Run again
  printed: '',  // the program's standard output in this run
  explanation: '',  // the sentence that explains a run-time error
  wait: null,  // what the current wait wants, as the host described it
  // Milliseconds since navigation: the load event, the first picture, and
  // the picture where a link's keys ran out.
  timings: { load: null, firstPicture: null, linkPlayed: null },

  start() {
    this.canvas = document.getElementById('screen');
    this.stage = new PictureStage(this.canvas, kPictureWidth, kPictureHeight);
    this.status = document.getElementById('status');
    this.focusNote = document.getElementById('focus-note');
    this.runAgainButton = document.getElementById('run-again');
    this.equationRow = document.getElementById('equation-row');
    this.equation = document.getElementById('equation');
    this.words = new ScreenWords(document.getElementById('screen-lines'), document.getElementById('announce'));
    this.sharing = new Sharing(document.getElementById('note'), this.equation);

    this.canvas.addEventListener('keydown', event => this.keyDown(event));
    this.canvas.addEventListener('focus', () => this.showFocus());
    this.canvas.addEventListener('blur', () => this.showFocus());
    this.canvas.addEventListener('mousedown', event => { event.preventDefault(); this.canvas.focus(); });
    this.canvas.addEventListener('pointerup', event => this.tap(event));
    this.field = new DeviceField(document.getElementById('device-field'), {
      type: (code, key) => this.sendKey(code, key, 0),
      enter: () => this.sendKey('Enter', 'Enter', 0),
      passOn: event => this.keyDown(event),
    });
    this.field.element.addEventListener('focus', () => this.showFocus());
    this.keypad = new Keypad((code, key, modifiers) => this.sendKey(code, key, modifiers), () => this.showFocus());
    this.keypad.show(window.matchMedia('(pointer: coarse)').matches);
    this.runAgainButton.addEventListener('click', () => this.runAgain());
    document.getElementById('save-picture').addEventListener('click', () => { SavePicture(); this.canvas.focus(); });
    document.getElementById('copy-equation').addEventListener('click', () => this.sharing.copyEquation());
    document.getElementById('share').addEventListener('click', () => this.sharing.share());
    this.stage.watch();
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
    const typing = (document.activeElement === this.canvas || this.keypad.hasFocus()) && document.hasFocus();
    this.focusNote.hidden = typing || this.runAgainWaiter !== null;
  },

  keyDown(event) {
    if (event.isComposing) return;
    const outcome = PassKeyDown(event.code, event.key, KeyModifiers(event), event.repeat);
    if (!KeyTaken(outcome)) return;
    event.preventDefault();
    if (outcome & kKeyOutcome.togglesFullScreen) this.toggleFullScreen();
    if (outcome & kKeyOutcome.savesPicture) SavePicture();
    if (outcome & kKeyOutcome.leavesPicture) this.leavePicture();
    this.wakeProgram();
  },

  // A key as the physical key would send it; false when no wait takes it.
  sendKey(code, key, modifiers) {
    if (!KeyTaken(PassKeyDown(code, key, modifiers, false))) return false;
    this.wakeProgram();
    return true;
  },

  // A tap (touch or pen, not the mouse) on the picture is Space where any
  // key goes on.
  tap(event) {
    if (event.pointerType === 'mouse') return;
    if (this.wait === null || this.wait.kind !== kWaitKind.anyKey || this.runAgainWaiter !== null) return;
    event.preventDefault();
    this.sendKey('Space', ' ', 0);
  },

  // The on-screen keys and the device's field for what the current wait
  // takes.
  showPanels() {
    const kind = this.runAgainWaiter === null && this.wait ? this.wait.kind : '';
    this.keypad.showPanels(kind, this.runAgainWaiter === null);
    const typing = document.getElementById('device-typing');
    typing.hidden = kind !== kWaitKind.number;
    if (typing.hidden && document.activeElement === this.field.element) {
      // The focus stays with the program, and a phone's keyboard closes.
      this.canvas.focus();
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

  showHint(hint, title) {
    document.title = title;
    if (this.runAgainWaiter === null) {
      this.status.textContent = `Running: ${hint}. Ctrl+Break or Ctrl+Shift+B ends the program.`;
    }
  },

  // Called by the host.

  showPicture(rgba) {
    this.stage.show(rgba);
    if (this.timings.firstPicture === null) this.timings.firstPicture = performance.now();
  },

  showWords(text) { this.words.show(text); },

  describeWait(wait) {
    this.wait = wait;
    this.words.newWait();
    this.showHint(wait.hint, wait.title);
    this.equation.textContent = wait.equation;
    this.equationRow.hidden = wait.equation === '';
    this.showPanels();
  },

  showPause(hint, title) { this.showHint(hint, title); },

  showTypedLine(line) { this.field.mirror(line); },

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
    const reason = status === kStoppedStatus ? 'stopped' : this.explanation;
    const ending = `Ended with exit status ${status}` + (reason ? `: ${reason}.` : '.') +
        (said ? ` Output: ${said}` : '');
    this.status.textContent = ending;
    this.status.dataset.exitStatus = String(status);
    document.title = 'Slopewright - ended' + (reason ? ` - ${reason}` : '');
    this.words.announce(ending);
    this.runAgainButton.disabled = false;
    const ended = new Promise(resolve => { this.runAgainWaiter = resolve; });
    this.showPanels();
    this.showFocus();
    return ended;
  },

  linkScript() { return this.sharing.linkScript(); },

  refuseLink(reason) { this.sharing.refuseLink(reason); },

  linkPlayed() {
    this.timings.linkPlayed = performance.now();
    this.sharing.linkPlayed();
  },

  // The picture as the program's own PNG file (the browser test reads it).
  pictureBlob() { return PictureBlob(); },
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
