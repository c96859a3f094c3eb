// The screen in words, for screen readers: the screen's lines, from what
// the program draws as text, mirrored in a list, the drawn line's
// description in another, and a live region that announces a new screen
// once, with the description of the line it shows.

// How many of a new screen's lines are announced.
const kAnnouncedLines = 8;

// Lines said one after another: a full stop between two lines where the
// first has no punctuation at its end, a space where it has its own
// ("Author," then "Quoddle." says "Author, Quoddle.", never "Author,.").
export function SpokenLines(lines) {
  return lines.map((line, i) => (i === lines.length - 1 || /[.,;:!?]$/.test(line) ? line : `${line}.`)).join(' ');
}

// The items of a list, one a text.
function Items(texts) {
  return texts.map(text => {
    const item = document.createElement('li');
    item.textContent = text;
    return item;
  });
}

export class ScreenWords {
  // `list` holds the screen's lines, `lineList` the line's sentences (in
  // `lineSection`, hidden when there is no line), `announcer` is the live
  // region.
  constructor(list, lineSection, lineList, announcer) {
    this.list = list;
    this.lineSection = lineSection;
    this.lineList = lineList;
    this.announcer = announcer;
    this.lines = [];  // the screen's lines
    this.sentences = [];  // the drawn line's description
    this.announced = '';  // the words last announced
    this.waitDescribed = false;  // a new wait was described since then
    this.lineToSay = false;  // a line was described since, and is yet to be announced
    this.saidInPause = null;  // the lines said when a pause began, until the next announcement
  }

  // A new wait: the next new words are a new screen.
  newWait() { this.waitDescribed = true; }

  // The drawn line's sentences, in the order they are said; none once the
  // graph has left the screen. The next new screen's announcement says
  // them after its lines.
  describeLine(sentences) {
    this.sentences = sentences;
    this.lineList.replaceChildren(...Items(sentences));
    this.lineSection.hidden = sentences.length === 0;
    this.lineToSay = sentences.length > 0;
  }

  // The screen's lines, one list item each. A new screen is announced once,
  // when the first words after a new wait arrive; typing is not.
  show(text) {
    this.lines = text === '' ? [] : text.split('\n');
    this.list.replaceChildren(...Items(this.lines));
    if (this.waitDescribed && (text !== this.announced || this.lineToSay)) {
      this.waitDescribed = false;
      this.announced = text;
      // After a pause, only the lines it added ("Press any key to continue.").
      const before = new Set(this.saidInPause || []);
      this.saidInPause = null;
      const said = this.lines.filter(line => !before.has(line)).slice(0, kAnnouncedLines)
          .concat(this.lineToSay ? this.sentences : []);
      this.lineToSay = false;
      this.announce(SpokenLines(said));
    }
  }

  // A pause begins: the screen as it is, unless just announced, then
  // `words`, once; the next announcement says only what comes after.
  announcePause(words) {
    const text = this.lines.join('\n');
    const said = text === this.announced ? [] : [SpokenLines(this.lines.slice(0, kAnnouncedLines))];
    this.announced = text;
    this.saidInPause = this.lines;
    this.announcer.replaceChildren(...said.concat(words).map(Said));
  }

  announce(words) {
    // A fresh node, so the same words said again are announced again.
    this.announcer.replaceChildren(Said(words));
  }

  // Words said after those just announced (a break in a pause), which
  // they do not replace.
  announceAfter(words) { this.announcer.append(Said(words)); }
}

// A paragraph of the live region.
function Said(words) { return Object.assign(document.createElement('p'), { textContent: words }); }
