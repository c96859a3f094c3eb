// The screen in words, for screen readers: the screen's lines, from what
// the program draws as text, mirrored in a list, and a live region that
// announces a new screen once.

// How many of a new screen's lines are announced.
const kAnnouncedLines = 8;

// Lines said one after another: a full stop between two lines where the
// first has no punctuation at its end, a space where it has its own
// ("Author," then "Quoddle." says "Author, Quoddle.", never "Author,.").
export function SpokenLines(lines) {
  return lines.map((line, i) => (i === lines.length - 1 || /[.,;:!?]$/.test(line) ? line : `${line}.`)).join(' ');
}

export class ScreenWords {
  constructor(list, announcer) {
    this.list = list;
    this.announcer = announcer;
    this.lines = [];  // the screen's lines
    this.announced = '';  // the words last announced
    this.waitDescribed = false;  // a new wait was described since then
  }

  // A new wait: the next new words are a new screen.
  newWait() { this.waitDescribed = true; }

  // The screen's lines, one list item each. A new screen is announced once,
  // when the first words after a new wait arrive; typing is not.
  show(text) {
    this.lines = text === '' ? [] : text.split('\n');
    this.list.replaceChildren(...this.lines.map(line => {
      const item = document.createElement('li');
      item.textContent = line;
      return item;
    }));
    if (this.waitDescribed && text !== this.announced) {
      this.waitDescribed = false;
      this.announced = text;
      this.announce(SpokenLines(this.lines.slice(0, kAnnouncedLines)));
    }
  }

  announce(words) {
    // A fresh node, so the same words said again are announced again.
    const said = document.createElement('p');
    said.textContent = words;
    this.announcer.replaceChildren(said);
  }
}
