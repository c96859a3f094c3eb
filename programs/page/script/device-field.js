// The device's own keyboard, in the field shown at a number prompt. The
// field shows the program's line, whatever typed it (the field, an
// on-screen key, a keyboard on the picture), so the device's Backspace
// removes the program's last character.

// Types the change of the field's text from `before` (what the program
// took so far) to `now`: Backspace for each character lost and then the
// characters added, each as its own text, as a key with no name of its own
// types. Characters are code points, not UTF-16 units: each is one key.
// `send(code, key)` passes a key on and says whether the program took it.
// Returns the text the program holds now, which the field shows again: a
// character the program did not take leaves the field.
// Example: "12" to "13", with every key taken, sends Backspace and "3" and
// returns "13".
export function TypeFieldChange(before, now, send) {
  const was = Array.from(before);
  const is = Array.from(now);
  let same = 0;
  while (same < is.length && same < was.length && is[same] === was[same]) ++same;
  for (let left = was.length; left > same; --left) send('Backspace', 'Backspace');
  let taken = was.slice(0, same).join('');
  for (const character of is.slice(same)) {
    if (send('', character)) taken += character;
  }
  return taken;
}

// The field itself. `keys.type(code, key)` passes on a key the field types
// and says whether the program took it; `keys.enter()` passes Enter on as
// a key from elsewhere; `keys.passOn(event)` takes a keydown as the picture
// would.
export class DeviceField {
  constructor(element, keys) {
    this.element = element;
    this.keys = keys;
    this.typed = '';  // the program's line, as last shown or as the field's keys will make it
    this.composing = false;
    element.addEventListener('input', event => { if (!event.isComposing) this.typeChange(); });
    element.addEventListener('compositionstart', () => { this.composing = true; });
    element.addEventListener('compositionend', () => { this.composing = false; this.typeChange(); });
    element.addEventListener('keydown', event => this.keyDown(event));
  }

  // Whatever the keyboard did to the text (typing, deleting, a suggestion
  // taken) goes to the program.
  typeChange() {
    this.typed = TypeFieldChange(this.typed, this.element.value, this.keys.type);
    if (this.element.value !== this.typed) this.element.value = this.typed;
  }

  // Enter in the field is Enter; Ctrl+Break and the Ctrl+Shift chords work
  // there as in the picture. Every other key edits the field.
  keyDown(event) {
    if (event.isComposing) return;
    if (event.key === 'Enter') {
      event.preventDefault();
      this.typeChange();
      this.keys.enter();
    } else if (event.ctrlKey && (event.shiftKey || event.code === 'Pause' || event.code === 'ScrollLock')) {
      this.keys.passOn(event);
    }
  }

  // The program's line, after each key it took. While a composition is
  // under way the field is left alone: its end types the difference.
  mirror(line) {
    this.typed = line;
    if (this.composing) return;
    if (this.element.value !== line) this.element.value = line;
  }
}
