// The screen's lines as the live region says them (SpokenLines in the
// page's script), under Node: one sentence end between two lines, never a
// stop after the punctuation a line has of its own.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { SpokenLines } from '../../programs/page/script/words.js';

// [lines, what is said]
const kSaid = [
  [['Orveldane: Author,', 'The Quoddle.'], 'Orveldane: Author, The Quoddle.'],
  [['Tallowmere proudly presents...', 'Slopewright', 'version 1.00'],
   'Tallowmere proudly presents... Slopewright. version 1.00'],
  [['What is the first X coordinate?', '1.5'], 'What is the first X coordinate? 1.5'],
  [['Runtime error 106 at 0001:0143.'], 'Runtime error 106 at 0001:0143.'],
  [['Note:', 'a line'], 'Note: a line'],
  [[], ''],
];

test('lines are said with one sentence end between them', () => {
  for (const [lines, said] of kSaid) assert.equal(SpokenLines(lines), said, JSON.stringify(lines));
});
