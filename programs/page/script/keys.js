// Keys to the program: a keydown passed in through the one key table, and
// the on-screen keys, a panel for each kind of wait.
import { kKeyOutcome, kModifier, kWaitKind } from './protocol.js';

// The modifier flags of a keydown, as the program reads them.
export function KeyModifiers(event) {
  return (event.ctrlKey ? kModifier.ctrl : 0) | (event.shiftKey ? kModifier.shift : 0) |
      (event.altKey ? kModifier.alt : 0) | (event.getModifierState('AltGraph') ? kModifier.altGraph : 0) |
      (event.getModifierState('NumLock') ? kModifier.numLock : 0);
}

// Passes one keydown to the program. Returns its kKeyOutcome flags: 0 when
// the program has not started or no wait takes the key.
export function PassKeyDown(code, key, modifiers, repeat) {
  // Before the program has started there is no one to take the key.
  if (!Module.calledRun) return 0;
  // A direct call (ccall would take the paused program for this call's own
  // asynchronous return).
  const stack = stackSave();
  const outcome = Module._SlopewrightKeyDown(allocateUTF8OnStack(code), allocateUTF8OnStack(key), modifiers,
                                             repeat ? 1 : 0);
  stackRestore(stack);
  return outcome;
}

// Whether the program took the key, by PassKeyDown's answer.
export function KeyTaken(outcome) { return (outcome & kKeyOutcome.taken) !== 0; }

// The on-screen keys: each sends the keydown of the physical key, which
// goes through the one key table as a keyboard's would, and is named by
// its visible words, which hold its key-script name as a word of their own
// ("7", "Enter", "Two points (C)"). [words, code, key, modifiers]
const kShift = kModifier.shift;
const kScreenKeys = {
  menu: [['Two points (C)', 'KeyC', 'C', kShift], ['Rise, run and intercept (E)', 'KeyE', 'E', kShift]],
  number: [
    ['7', 'Digit7', '7', 0], ['8', 'Digit8', '8', 0], ['9', 'Digit9', '9', 0], ['-', 'Minus', '-', 0],
    ['4', 'Digit4', '4', 0], ['5', 'Digit5', '5', 0], ['6', 'Digit6', '6', 0], ['+', 'Equal', '+', kShift],
    ['1', 'Digit1', '1', 0], ['2', 'Digit2', '2', 0], ['3', 'Digit3', '3', 0], ['E', 'KeyE', 'E', kShift],
    ['0', 'Digit0', '0', 0], ['.', 'Period', '.', 0], ['$', 'Digit4', '$', kShift],
  ],
  edit: [['Backspace', 'Backspace', 'Backspace', 0], ['Enter', 'Enter', 'Enter', 0]],
  hex: [['A', 'KeyA', 'A', kShift], ['B', 'KeyB', 'B', kShift], ['C', 'KeyC', 'C', kShift],
        ['D', 'KeyD', 'D', kShift], ['E', 'KeyE', 'E', kShift], ['F', 'KeyF', 'F', kShift]],
};

// The key that ends the run, sent by Stop.
export const kEndRunKey = ['Pause', 'Pause', kModifier.ctrl];

// The on-screen keys' panels: the two choices at the menu (#menu-keys),
// always shown there, and the number keys (#keys: the field, #number-keys,
// #edit-keys, #hex-keys), shown at a number when wanted (by default on a
// touch screen; Show keys shows or hides them). `send(code, key,
// modifiers)` passes a key on; `shownOrHidden()` is called when the number
// keys are shown or hidden.
export class Keypad {
  constructor(send, shownOrHidden) {
    this.send = send;
    this.shownOrHidden = shownOrHidden;
    this.keys = document.getElementById('keys');
    this.button = document.getElementById('show-keys');
    this.kind = '';  // the kind of wait the panels are for
    this.wanted = false;  // whether the number keys are wanted at a number
    this.build();
    this.button.addEventListener('click', () => this.show(!this.wanted));
  }

  build() {
    for (const panel of Object.keys(kScreenKeys)) {
      const group = document.getElementById(`${panel}-keys`);
      for (const entry of kScreenKeys[panel]) {
        const words = entry[0], code = entry[1], key = entry[2], modifiers = entry[3];
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = words;
        if (panel === 'edit') button.className = 'wide';
        // The focus stays where it is, so a phone's own keyboard stays shut.
        button.addEventListener('mousedown', event => event.preventDefault());
        button.addEventListener('click', () => this.send(code, key, modifiers));
        group.append(button);
      }
    }
    const hex = document.createElement('button');
    hex.type = 'button';
    hex.id = 'hex-toggle';
    hex.textContent = 'A–F';
    hex.setAttribute('aria-pressed', 'false');
    hex.setAttribute('aria-controls', 'hex-keys');
    hex.addEventListener('mousedown', event => event.preventDefault());
    hex.addEventListener('click', () => {
      const shown = hex.getAttribute('aria-pressed') !== 'true';
      hex.setAttribute('aria-pressed', String(shown));
      this.showPanels(this.kind);
    });
    document.getElementById('number-keys').append(hex);
  }

  show(wanted) {
    this.wanted = wanted;
    this.button.setAttribute('aria-expanded', String(wanted));
    this.button.textContent = wanted ? 'Hide keys' : 'Show keys';
    this.showPanels(this.kind);
    this.shownOrHidden();
  }

  // Whether one of the shown keys has the focus.
  hasFocus() {
    const menu = document.getElementById('menu-keys');
    return (!this.keys.hidden && this.keys.contains(document.activeElement)) ||
        (!menu.hidden && menu.contains(document.activeElement));
  }

  // The panels of what a wait of `kind` takes ('' between runs or before
  // the first wait).
  showPanels(kind) {
    this.kind = kind;
    const number = kind === kWaitKind.number;
    document.getElementById('menu-keys').hidden = kind !== kWaitKind.menu;
    this.keys.hidden = !(number && this.wanted);
    this.button.hidden = !number;
    document.getElementById('number-keys').hidden = !number;
    document.getElementById('edit-keys').hidden = !number;
    document.getElementById('hex-keys').hidden =
        !number || document.getElementById('hex-toggle').getAttribute('aria-pressed') !== 'true';
  }
}
