// The page around the program: starts the page's parts (the picture on its
// stage, the words that say what to do and the controls for it, the keys,
// the device's keyboard field, the screen in words, the line as sound,
// links and sharing, saving) and holds the run's state between them. The web host
// (src/hosts/web/WebHost.cpp) calls the methods of `Page` under "Called by
// the host"; keys go the other way through SlopewrightKeyDown. Every text
// the page shows goes in as text (textContent), never as markup.
import { DeviceField } from './device-field.js';
import { PictureStage } from './fit.js';
import { DeviceKind, EndingWords, EquationParts, GuideWords, LinkPlayedWords, PauseWords, ShowsPlot,
         kBreakInPauseWords } from './guide.js';
import { KeyModifiers, KeyTaken, Keypad, PassKeyDown, kEndRunKey } from './keys.js';
import { kKeyOutcome, kPictureHeight, kPictureWidth, kPlotSize, kWaitKind } from './protocol.js';
import { PictureBlob, SavePicture } from './saving.js';
import { Sharing } from './sharing.js';
import { LineSound, LineTrace } from './sound.js';
import { ScreenWords } from './words.js';

export const Page = {
  stage: null,  // the picture on its stage
  canvas: null,  // the stage's canvas, which takes the keys
  keypad: null,
  field: null,  // the device's keyboard field
  words: null,
  sharing: null,
  sound: null,  // "Hear the line"
  shownLine: null,  // the part of the drawn line inside the plot, or null
  device: 'keyboard',  // DeviceKind: how a person gives keys here
  keyboardTaken: false,  // whether the picture has had the focus yet
  keyWaiter: null,  // set while the program waits for a key
  keyWaits: 0,  // how many times it has waited for one
  runAgainWaiter: null,  // set while an ended run waits for Run again
  printed: '',  // the program's standard output in this run
  explanation: '',  // the sentence that explains a run-time error
  wait: null,  // what the current wait wants, as the host described it
  linkJustPlayed: false,  // a link's keys ran out, and the note has yet to say what came of them
  paused: false,  // the program is in a pause, or has not waited since
  breakInPause: false,  // a break waits for the pause's end
  // Milliseconds since navigation: the load event, the first picture, the
  // host asking for a link's keys and the picture where they ran out.
  timings: { load: null, firstPicture: null, linkAsked: null, linkPlayed: null },

  start() {
    this.device = DeviceKind();
    this.canvas = document.getElementById('screen');
    this.stage = new PictureStage(this.canvas, kPictureWidth, kPictureHeight, document.getElementById('plot-zoom'),
                                  kPlotSize);
    this.status = document.getElementById('status');
    this.guide = document.getElementById('guide-words');
    this.prompt = document.getElementById('prompt');
    this.question = document.getElementById('question');
    this.typedLine = document.getElementById('typed-line');
    this.goOn = document.getElementById('go-on');
    this.endRun = document.getElementById('end-run');
    this.zoomButton = document.getElementById('zoom');
    this.focusNote = document.getElementById('focus-note');
    this.leaveNote = document.getElementById('leave-note');
    this.runAgainButton = document.getElementById('run-again');
    this.equationRow = document.getElementById('equation-row');
    this.equation = document.getElementById('equation');
    this.words = new ScreenWords(document.getElementById('screen-lines'), document.getElementById('line'),
                                 document.getElementById('line-words'), document.getElementById('announce'));
    this.hearButton = document.getElementById('hear-line');
    this.sound = new LineSound(() => this.hearButton.setAttribute('aria-pressed', String(this.sound.playing())));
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
    this.keypad = new Keypad((code, key, modifiers) => this.sendKey(code, key, modifiers), () => this.showPanels());
    this.keypad.show(this.device === 'touch');
    // The buttons that type keep the focus where it is, as the keys do.
    for (const button of [this.goOn, this.endRun, this.hearButton]) {
      button.addEventListener('mousedown', event => event.preventDefault());
    }
    this.goOn.addEventListener('click', () => this.sendKey('Space', ' ', 0));
    this.endRun.addEventListener('click', () => this.sendKey(...kEndRunKey));
    this.hearButton.addEventListener('click', () => this.hearLine());
    // Zooming and showing the keys are done at a wait: the picture takes
    // the keys again, so the next key goes on.
    this.zoomButton.addEventListener('click', () => { this.zoom(!this.stage.zoomed); this.canvas.focus(); });
    document.getElementById('show-keys').addEventListener('click', () => this.canvas.focus());
    this.runAgainButton.addEventListener('click', () => this.runAgain());
    document.getElementById('save-picture').addEventListener('click', () => { SavePicture(); this.canvas.focus(); });
    document.getElementById('copy-equation').addEventListener('click', () => this.sharing.copyEquation());
    document.getElementById('share').addEventListener('click', () => this.sharing.share());
    const about = document.getElementById('about');
    document.getElementById('open-about').addEventListener('click', () => about.showModal());
    document.getElementById('close-about').addEventListener('click', () => about.close());
    this.stage.watch();
    this.showFocus();
  },

  // The picture takes the keyboard when the program first waits on it, or
  // ends without waiting: focusing lays the page out, which would hold up
  // the program's start if done sooner.
  takeKeyboard() {
    if (this.keyboardTaken) return;
    this.keyboardTaken = true;
    // A canvas not yet fitted is not shown, and would not take the focus.
    if (this.stage.scaling === null) this.stage.fit();
    this.canvas.focus();
    this.showFocus();
  },

  // The notes about the keyboard, only where there is one and while a run
  // could take keys: how to leave the picture, and that keys typed now go
  // nowhere (the focus is elsewhere than the picture, the keys and the
  // field).
  showFocus() {
    const keyboard = this.device === 'keyboard' && this.runAgainWaiter === null;
    const typing = document.activeElement === this.canvas || document.activeElement === this.field.element ||
        this.keypad.hasFocus() || document.activeElement === this.goOn;
    this.focusNote.hidden = !keyboard || !this.keyboardTaken || (typing && document.hasFocus());
    this.leaveNote.hidden = !keyboard;
  },

  keyDown(event) {
    if (event.isComposing) return;
    const outcome = PassKeyDown(event.code, event.key, KeyModifiers(event), event.repeat);
    if (!KeyTaken(outcome)) return;
    event.preventDefault();
    if (outcome & kKeyOutcome.togglesFullScreen) this.toggleFullScreen();
    if (outcome & kKeyOutcome.savesPicture) SavePicture();
    if (outcome & kKeyOutcome.leavesPicture) this.leavePicture();
    if (outcome & kKeyOutcome.playsLine) this.hearLine();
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

  // The controls for what the current wait takes: Go on at an any-key
  // wait, the two choices at the menu, the number keys and the device's
  // field at a number; Stop while a run goes on; Zoom to the plot
  // at the graph.
  showPanels() {
    const running = this.runAgainWaiter === null;
    const kind = running && this.wait ? this.wait.kind : '';
    this.keypad.showPanels(kind);
    this.goOn.hidden = kind !== kWaitKind.anyKey;
    this.endRun.hidden = !running;
    this.runAgainButton.hidden = running;
    this.zoomButton.hidden = !(running && this.wait && ShowsPlot(this.wait.place));
    this.prompt.hidden = kind !== kWaitKind.number;
    const typing = document.getElementById('device-typing');
    typing.hidden = kind !== kWaitKind.number;
    if (typing.hidden && document.activeElement === this.field.element) {
      // The focus stays with the program, and a phone's keyboard closes.
      this.canvas.focus();
    }
    this.showFocus();
  },

  wakeProgram() {
    const waiter = this.keyWaiter;
    this.keyWaiter = null;
    if (waiter) waiter();
  },

  // Ctrl+Shift+L: the focus moves to the first button that can be used.
  leavePicture() {
    const shown = [...document.querySelectorAll('#side button')].find(button => button.getClientRects().length > 0);
    if (shown) shown.focus();
  },

  // Hear the line, or Ctrl+Shift+H: plays the drawn line, or stops it
  // playing. Where no line is drawn, or the browser plays no sound, it says
  // so.
  hearLine() {
    if (this.sound.playing()) this.sound.stop();
    else if (!this.shownLine) this.words.announce('There is no line to hear on this screen.');
    else if (!this.sound.play(LineTrace(this.shownLine))) this.words.announce('This browser cannot play sound.');
  },

  toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.getElementById('stage').requestFullscreen().catch(() => {});
  },

  // Zoom to the plot, pressed or pressed again; every new screen ends it.
  zoom(zoomed) {
    this.stage.zoom(zoomed);
    this.zoomButton.setAttribute('aria-pressed', String(zoomed));
  },

  runAgain() {
    const waiter = this.runAgainWaiter;
    if (!waiter) return;
    this.runAgainWaiter = null;
    this.wait = null;
    this.describeLine({ sentences: [], shown: null });
    this.printed = '';
    this.explanation = '';
    this.showRunning();
    this.showPanels();
    this.canvas.focus();
    waiter();
  },

  showRunning() {
    this.status.textContent = '';
    delete this.status.dataset.exitStatus;
  },

  // The tab's title: the host's (the window's words, keys and all) where
  // there is a keyboard; on a touch screen the page's own words, `words`
  // or else the words shown at the top.
  showTitle(title, words = this.guide.textContent.replace(/\.$/, '')) {
    document.title = this.device === 'touch' ? `Slopewright - ${words}` : title;
  },

  // The equation as the program has it, breakable only between its two
  // numbers: the text, and what Copy equation copies, stay the program's.
  showEquation(equation) {
    const parts = EquationParts(equation).map(part => Object.assign(document.createElement('span'), { textContent: part }));
    const shown = [];
    for (const part of parts) {
      if (shown.length) shown.push(document.createElement('wbr'));
      shown.push(part);
    }
    this.equation.replaceChildren(...shown);
    this.equationRow.hidden = equation === '';
  },

  // Called by the host.

  showPicture(rgba) {
    this.stage.show(rgba);
    if (this.timings.firstPicture === null) this.timings.firstPicture = performance.now();
  },

  showWords(text) { this.words.show(text); },

  describeWait(wait) {
    this.wait = wait;
    this.paused = false;
    this.zoom(false);
    this.words.newWait();
    this.status.textContent = '';
    this.guide.textContent = GuideWords(wait, this.device);
    this.showTitle(wait.title);
    this.question.textContent = wait.prompt;
    this.showEquation(wait.equation);
    this.showPanels();
  },

  // The drawn line: { sentences: [...], shown: { from: { x, y }, to: { x, y } } or null },
  // in the plot's units; empty sentences once the graph has left the screen.
  // Called before the graph's picture is shown: the screen's announcement
  // says the sentences. Hear the line is there while there is a line in
  // the plot.
  describeLine(line) {
    this.shownLine = line.shown;
    this.words.describeLine(line.sentences);
    if (line.shown === null) this.sound.stop();
    this.hearButton.hidden = line.shown === null;
  },

  // Each whole second of a pause: `hint` counts it down under the controls,
  // `secondsLeft` is the count; `afterBreak`, a break waits for its end.
  // The pause, and a break in it, are announced once, after the screen's
  // words.
  showPause(hint, title, secondsLeft, afterBreak) {
    if (!this.paused) {
      const words = PauseWords(secondsLeft, this.device);
      this.guide.textContent = words;
      this.words.announcePause(words);
    }
    if (afterBreak && !this.breakInPause) this.words.announceAfter(kBreakInPauseWords);
    this.paused = true;
    this.breakInPause = afterBreak;
    this.status.textContent = hint;
    this.showTitle(title, hint);
    this.goOn.hidden = true;
  },

  showTypedLine(line) {
    this.typedLine.textContent = line;
    this.field.mirror(line);
  },

  explain(sentence) { this.explanation = sentence; },

  nextKey() {
    this.takeKeyboard();
    ++this.keyWaits;
    if (this.paused && this.wait) {
      // A wait after a pause, which holds the wait described before it.
      this.paused = false;
      this.status.textContent = '';
      this.guide.textContent = GuideWords(this.wait, this.device);
      this.showTitle(this.wait.title);
      this.showPanels();
    }
    if (this.linkJustPlayed) {
      this.linkJustPlayed = false;
      this.sharing.showNote(LinkPlayedWords(this.wait ? this.wait.where : 'for a key'));
    }
    return new Promise(resolve => { this.keyWaiter = resolve; });
  },

  output(text) {
    this.printed += text;
    for (const line of text.split(/\r?\n/)) if (line) console.log(line);
  },

  ended(status) {
    this.takeKeyboard();
    this.zoom(false);
    if (this.linkJustPlayed) {
      this.linkJustPlayed = false;
      this.sharing.showNote(LinkPlayedWords(null, EndingWords(status, this.explanation, '')));
    }
    const said = this.printed.replace(/\r/g, '').trim().replace(/\n+/g, ' ');
    const ending = EndingWords(status, this.explanation, said);
    this.status.textContent = ending;
    this.status.dataset.exitStatus = String(status);
    this.guide.textContent = this.device === 'touch' ? 'Run again starts a new run.'
                                                     : 'Run again starts a new run; Tab moves through the page.';
    const reason = EndingWords(status, this.explanation, '').replace(/^The run /, '').replace(/\.$/, '');
    document.title = `Slopewright - ${reason}`;
    this.words.announce(ending);
    const ended = new Promise(resolve => { this.runAgainWaiter = resolve; });
    this.showPanels();
    return ended;
  },

  linkScript() {
    this.timings.linkAsked = performance.now();
    return this.sharing.linkScript();
  },

  refuseLink(reason) { this.sharing.refuseLink(reason); },

  // The link's keys ran out: the note says what came of them at the next
  // wait or at the end.
  linkPlayed() {
    this.timings.linkPlayed = performance.now();
    this.linkJustPlayed = true;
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
// The module the page's first script began compiling (early-compile.js),
// instantiated with the program's imports; without that script the
// generated one fetches and compiles the file itself.
if (window.slopewrightCompiled) {
  Module.instantiateWasm = (imports, receive) => {
    window.slopewrightCompiled
      .then(module => WebAssembly.instantiate(module, imports).then(instance => receive(instance, module)))
      .catch(error => Module.onAbort(String(error)));
    return {};
  };
}
window.addEventListener('load', () => {
  Page.timings.load = performance.now();
  // Offline from the next visit on; not before the load, so the first
  // picture never waits for it.
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('service-worker.js').catch(() => {});
});
Page.start();
