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

// The on-screen keys: each is named as in a key script and sends the
// keydown of the physical key, which goes through the one key table as a
// keyboard's would. [name, code, key, modifiers]
const kShift = kModifier.shift;
const kScreenKeys = {
  menu: [['C', 'KeyC', 'C', kShift], ['E', 'KeyE', 'E', kShift]],
  number: [
    ['7', 'Digit7', '7', 0], ['8', 'Digit8', '8', 0], ['9', 'Digit9', '9', 0], ['-', 'Minus', '-', 0],
    ['4', 'Digit4', '4', 0], ['5', 'Digit5', '5', 0], ['6', 'Digit6', '6', 0], ['+', 'Equal', '+', kShift],
    ['1', 'Digit1', '1', 0], ['2', 'Digit2', '2', 0], ['3', 'Digit3', '3', 0], ['E', 'KeyE', 'E', kShift],
    ['0', 'Digit0', '0', 0], ['.', 'Period', '.', 0], ['$', 'Digit4', '$', kShift],
  ],
  edit: [['Backspace', 'Backspace', 'Backspace', 0], ['Enter', 'Enter', 'Enter', 0]],
  hex: [['A', 'KeyA', 'A', kShift], ['B', 'KeyB', 'B', kShift], ['C', 'KeyC', 'C', kShift],
        ['D', 'KeyD', 'D', kShift], ['E', 'KeyE', 'E', kShift], ['F', 'KeyF', 'F', kShift]],
  always: [['Ctrl+Break', 'Pause', 'Pause', kModifier.ctrl]],
};

// The on-screen keys' panels (#menu-keys, #number-keys ...) in #keys, and
// the button that shows or hides them. `send(code, key, modifiers)` passes
// a key on; `shownOrHidden()` is called when the keys are shown or hidden.
export class Keypad {
  constructor(send, shownOrHidden) {
    this.send = send;
    this.shownOrHidden = shownOrHidden;
    this.keys = document.getElementById('keys');
    this.button = document.getElementById('show-keys');
    this.kind = '';  // the kind of wait the panels are for
    this.running = true;  // whether a run could take keys
    this.build();
    this.button.addEventListener('click', () => this.show(this.keys.hidden));
  }

  build() {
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
    hex.addEventListener('click', () => {
      const shown = hex.getAttribute('aria-pressed') !== 'true';
      hex.setAttribute('aria-pressed', String(shown));
      this.showPanels(this.kind, this.running);
    });
    document.getElementById('number-keys').append(hex);
  }

  show(shown) {
    this.keys.hidden = !shown;
    document.querySelector('main').classList.toggle('keys-shown', shown);
    this.button.setAttribute('aria-expanded', String(shown));
    this.button.textContent = shown ? 'Hide keys' : 'Show keys';
    this.shownOrHidden();
  }

  // Whether one of the shown keys has the focus.
  hasFocus() { return !this.keys.hidden && this.keys.contains(document.activeElement); }

  // The panels of what a wait of `kind` takes ('' between runs or before
  // the first wait); `running` says whether a run could take keys.
  showPanels(kind, running) {
    this.kind = kind;
    this.running = running;
    document.getElementById('menu-keys').hidden = kind !== kWaitKind.menu;
    document.getElementById('number-keys').hidden = kind !== kWaitKind.number;
    document.getElementById('edit-keys').hidden = kind !== kWaitKind.number;
    document.getElementById('hex-keys').hidden =
        kind !== kWaitKind.number || document.getElementById('hex-toggle').getAttribute('aria-pressed') !== 'true';
    document.getElementById('always-keys').hidden = !running;
  }
}
