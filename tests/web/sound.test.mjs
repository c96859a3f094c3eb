// What "Hear the line" plays for a shown part of the line (LineTrace in
// the page's script), under Node: when the tone sounds, its pitch and pan
// at each end, and where the noise for y below zero goes.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { LineTrace, PitchAt, kSweepSeconds } from '../../programs/page/script/sound.js';

// [what, shown part {from, to}, expected {start, end, fromHz, toHz, fromPan, toPan, noise}]
const kTraces = [
  ['rising across the plot, below zero on the left (c 1 2 4 3)',
   { from: { x: -10, y: -5 / 3 }, to: { x: 10, y: 5 } },
   { start: 0, end: 2, fromHz: 533.333, toHz: 800, fromPan: -1, toPan: 1, noise: { start: 0, end: 0.5 } }],
  ['falling from the top edge, below zero on the right (e -1 1 2)',
   { from: { x: -8, y: 10 }, to: { x: 10, y: -8 } },
   { start: 0.2, end: 2, fromHz: 1000, toHz: 280, fromPan: -0.8, toPan: 1, noise: { start: 1.2, end: 2 } }],
  ['level above zero: one pitch, no noise',
   { from: { x: -10, y: 4 }, to: { x: 10, y: 4 } },
   { start: 0, end: 2, fromHz: 760, toHz: 760, fromPan: -1, toPan: 1, noise: null }],
  ['level below zero: noise all the way',
   { from: { x: -10, y: -4 }, to: { x: 10, y: -4 } },
   { start: 0, end: 2, fromHz: 440, toHz: 440, fromPan: -1, toPan: 1, noise: { start: 0, end: 2 } }],
  ['through the origin: the noise up to the middle',
   { from: { x: -10, y: -10 }, to: { x: 10, y: 10 } },
   { start: 0, end: 2, fromHz: 200, toHz: 1000, fromPan: -1, toPan: 1, noise: { start: 0, end: 1 } }],
  ['steep, in a sliver of the plot: long enough to hear, centred there',
   { from: { x: 0.01, y: -10 }, to: { x: 0.03, y: 10 } },
   { start: 0.942, end: 1.062, fromHz: 200, toHz: 1000, fromPan: 0.001, toPan: 0.003, noise: { start: 0.942, end: 1.002 } }],
  ['steep at the right edge: still inside the sweep',
   { from: { x: 9.99, y: 10 }, to: { x: 10, y: 9 } },
   { start: 1.88, end: 2, fromHz: 1000, toHz: 960, fromPan: 0.999, toPan: 1, noise: null }],
  ['ends a rounding past the plot: held to its edges',
   { from: { x: -10.0001, y: 10.0001 }, to: { x: 10, y: -10 } },
   { start: 0, end: 2, fromHz: 1000, toHz: 200, fromPan: -1, toPan: 1, noise: { start: 1, end: 2 } }],
];

function AssertClose(got, expected, what) {
  assert.ok(Math.abs(got - expected) < 1e-3, `${what}: ${got}, not ${expected}`);
}

test('a sweep sounds where the line is in the plot, its pitch and pan following it, noise below zero', () => {
  for (const [what, shown, expected] of kTraces) {
    const trace = LineTrace(shown);
    for (const key of ['start', 'end', 'fromHz', 'toHz', 'fromPan', 'toPan']) AssertClose(trace[key], expected[key], `${what}: ${key}`);
    if (expected.noise === null) {
      assert.equal(trace.noise, null, what);
    } else {
      AssertClose(trace.noise.start, expected.noise.start, `${what}: noise start`);
      AssertClose(trace.noise.end, expected.noise.end, `${what}: noise end`);
    }
    assert.ok(trace.start >= 0 && trace.end <= kSweepSeconds, `${what}: inside the sweep`);
  }
});

test('a line that misses the plot plays nothing', () => {
  assert.equal(LineTrace(null), null);
});

test('the pitch spans 200 to 1,000 Hz over the plot and stays there beyond it', () => {
  // [y, Hz]
  for (const [y, hz] of [[-10, 200], [0, 600], [10, 1000], [-25, 200], [1e30, 1000]]) AssertClose(PitchAt(y), hz, `y = ${y}`);
});
