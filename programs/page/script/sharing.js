// Links and sharing: the link that replays a run (#keys=, a key script),
// the equation and the link put on the clipboard, and the note under the
// picture that says what came of it.
import { LinkRefusedWords } from './guide.js';

const kLinkPrefix = '#keys=';

// Puts an element's text on the clipboard by selecting it and copying, as
// the browser's own Copy does; left selected when the browser refuses.
// Returns whether it was copied.
function CopyText(element) {
  window.getSelection().selectAllChildren(element);
  let copied = false;
  try {
    copied = document.execCommand('copy');
  } catch {
    // Refused: the text stays selected.
  }
  if (copied) window.getSelection().removeAllRanges();
  return copied;
}

// The link that replays the keys typed so far.
function KeysLink() {
  const script = UTF8ToString(Module._SlopewrightKeysSoFar());
  return `${location.origin}${location.pathname}${kLinkPrefix}${encodeURIComponent(script)}`;
}

// `note` is the line for what came of it, `equation` the equation's element.
export class Sharing {
  constructor(note, equation) {
    this.note = note;
    this.equation = equation;
  }

  showNote(text) {
    this.note.textContent = text;
    this.note.hidden = text === '';
  }

  copyEquation() {
    this.showNote(CopyText(this.equation) ? 'Equation copied.' : 'The equation is selected: copy it with the browser.');
  }

  share() {
    this.note.replaceChildren(document.createTextNode('Link: '),
                              Object.assign(document.createElement('span'), { textContent: KeysLink() }));
    this.note.hidden = false;
    if (CopyText(this.note.lastChild)) this.note.firstChild.textContent = 'Link copied: ';
  }

  // The script of a link, from the address's #keys=..., or null.
  linkScript() {
    const hash = location.hash;
    if (!hash.startsWith(kLinkPrefix)) return null;
    try {
      return decodeURIComponent(hash.slice(kLinkPrefix.length));
    } catch {
      this.refuseLink('it is not URL-encoded UTF-8');
      return null;
    }
  }

  refuseLink(reason) { this.showNote(LinkRefusedWords(reason)); }
}
