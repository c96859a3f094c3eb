// The words the page shows a person about the run: what to do at each wait
// on this device, how a run ended, and what came of a link. Plain text, one
// sentence end each; the page puts them in as text.
import { kStoppedStatus, kWaitKind, kWaitPlace } from './protocol.js';

// How a person gives keys here: 'touch' (a touch screen is the main
// pointer) or 'keyboard'.
export function DeviceKind() {
  return window.matchMedia('(pointer: coarse)').matches ? 'touch' : 'keyboard';
}

// What a number's screen asks for, from its text: "What is the first X
// coordinate?" and "Enter the rise." give "the first X coordinate" and
// "the rise"; any other text gives "the number".
export function AskedFor(prompt) {
  const asked = /^What is (.+)\?$/.exec(prompt) || /^Enter (.+)\.$/.exec(prompt);
  return asked ? asked[1] : 'the number';
}

// The words of each kind of wait, for each kind of device. `left` is the
// keys left before the run ends, when counted.
const kGuides = {
  [kWaitKind.anyKey]: {
    touch: left => `Tap the picture or Go on to go on${left ? ` (${left} ${left === 1 ? 'tap' : 'taps'} left)` : ''}.`,
    keyboard: left => `Press any key or click Go on to go on${left ? ` (${left} ${left === 1 ? 'key' : 'keys'} left)` : ''}.`,
  },
  [kWaitKind.menu]: {
    touch: () => 'Choose: two points (C) or rise, run and intercept (E).',
    keyboard: () => 'Choose: press C for two points or E for rise, run and intercept, or click one.',
  },
  [kWaitKind.number]: {
    touch: (left, prompt) => `Type ${AskedFor(prompt)}, then Enter.`,
    keyboard: (left, prompt) => `Type ${AskedFor(prompt)}, then press Enter.`,
  },
};

// What to do at `wait` ({kind, keysLeft, prompt} as the host describes it)
// on a device of `device` kind. Example: the title on a phone gives "Tap the
// picture or Go on to go on."
export function GuideWords(wait, device) {
  const guide = kGuides[wait.kind] || kGuides[kWaitKind.anyKey];
  return guide[device](wait.keysLeft, wait.prompt);
}

// A run's ending in one or two sentences: `status` is the exit status,
// `explanation` the program's sentence for a run-time error (no full stop),
// `output` what the program wrote. Examples:
//   0 -> "The run ended normally."
//   106, "the second Y coordinate, '1,5', is not a number" -> "The run
//   ended: the second Y coordinate, '1,5', is not a number (run-time error
//   106)."
export function EndingWords(status, explanation, output) {
  let words;
  if (status === 0) words = 'The run ended normally.';
  else if (status === kStoppedStatus) words = 'The run ended: Ctrl+Break stopped it.';
  else if (explanation) words = `The run ended: ${explanation} (run-time error ${status}).`;
  else words = `The run ended with exit status ${status}.`;
  return output ? `${words} The program wrote: ${Sentence(output)}` : words;
}

// `text` as a sentence: a full stop added when it has no end of its own.
export function Sentence(text) {
  return /[.!?]$/.test(text) ? text : `${text}.`;
}

// The note after a link's keys were played, by what the run did next:
// `where` is where it waits (the host's words, "at the menu"); when the
// keys ended the run, `where` is null and `ending` is EndingWords's
// sentence. Examples: "The link's keys were played; the run waits at the
// menu, and it is yours from here." "The link's keys were played, and the
// run ended normally."
export function LinkPlayedWords(where, ending = '') {
  if (where === null) return `The link's keys were played, and ${ending.replace(/^The /, 'the ')}`;
  return `The link's keys were played; the run waits ${where}, and it is yours from here.`;
}

// The note for a link not played: `reason` is the host's (it may end with
// a question).
export function LinkRefusedWords(reason) {
  return `The link's keys were not played: ${Sentence(reason)} This is a new run.`;
}

// The equation's two parts, broken between its two numbers: the part up to
// and including the X after the first, and the rest. "Y= 2E-0001 X+( 1 )"
// gives ["Y= 2E-0001 X", "+( 1 )"]; text without " X" is one part.
export function EquationParts(equation) {
  const at = equation.indexOf(' X');
  return at < 0 ? [equation] : [equation.slice(0, at + 2), equation.slice(at + 2)];
}

// Whether the plot can be zoomed at a wait at `place`: at the graph.
export function ShowsPlot(place) { return place === kWaitPlace.graph; }

// The words for a pause of `seconds` (whole seconds, rounded up) on a
// device of `device` kind, said once when it starts. Example: 10 on a
// keyboard gives "A pause of 10 seconds: keys typed now count after it."
export function PauseWords(seconds, device) {
  const length = `${seconds} ${seconds === 1 ? 'second' : 'seconds'}`;
  return device === 'touch' ? `A pause of ${length}: a tap now counts after it.`
                            : `A pause of ${length}: keys typed now count after it.`;
}

// Said once when a break is pressed in a pause.
export const kBreakInPauseWords = 'Ctrl+Break pressed: the run ends when the pause is over.';
