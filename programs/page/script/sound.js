// "Hear the line": the drawn line as sound, swept over the plot from its
// left edge to its right in two seconds. A tone whose pitch follows y
// (200 Hz at the bottom edge, 1,000 Hz at the top), panned from left to
// right with x; a soft noise beside it where y is below zero; silence where
// the line is outside the plot. It plays only when asked, and never touches
// the picture or the page's words.

// The sweep's length, and the plot's reach from its middle in its units.
export const kSweepSeconds = 2;
const kPlotReach = 10;
// The tone's pitch at the plot's bottom and top edges.
const kLowestHz = 200;
const kHighestHz = 1000;
// A steep line crosses the plot in a sliver of the sweep: it sounds for at
// least this long, centred where it crosses.
const kShortestSeconds = 0.12;
// The tone's and the noise's loudness, and how long each takes to fade in
// or out (so neither clicks).
const kToneGain = 0.25;
const kNoiseGain = 0.06;
const kFadeSeconds = 0.015;

function Clamped(value) { return Math.min(kPlotReach, Math.max(-kPlotReach, value)); }

// The pitch at height `y`, in Hz: linear over the plot, -10 -> 200, 0 ->
// 600, 10 -> 1000.
export function PitchAt(y) { return kLowestHz + (Clamped(y) + kPlotReach) / (2 * kPlotReach) * (kHighestHz - kLowestHz); }

// What one sweep plays, for the shown part of the line (`shown` = { from:
// {x, y}, to: {x, y} }, left to right, in plot units; null when the line
// misses the plot): when the tone starts and ends (seconds from the
// sweep's start), its pitch and pan (-1 left, 1 right) at each end, and
// when the noise for y below zero starts and ends (null: none). Null when
// there is nothing to play. Example: from (-10, -1.67) to (10, 5) gives
// the tone from 0 s at 533 Hz, pan -1 to 2 s at 800 Hz, pan 1, and the
// noise from 0 s to 0.5 s, where the line crosses y = 0 at x = -5.
export function LineTrace(shown) {
  if (shown === null) return null;
  const from = { x: Clamped(shown.from.x), y: Clamped(shown.from.y) };
  const to = { x: Clamped(shown.to.x), y: Clamped(shown.to.y) };
  const timeAt = x => (x + kPlotReach) / (2 * kPlotReach) * kSweepSeconds;
  let start = timeAt(from.x);
  let end = timeAt(to.x);
  // A steep line: long enough to hear, inside the sweep.
  if (end - start < kShortestSeconds) {
    const middle = Math.min(kSweepSeconds - kShortestSeconds / 2, Math.max(kShortestSeconds / 2, (start + end) / 2));
    start = middle - kShortestSeconds / 2;
    end = middle + kShortestSeconds / 2;
  }
  let noise = null;
  if (from.y < 0 && to.y < 0) {
    noise = { start, end };
  } else if (from.y < 0 || to.y < 0) {
    // It crosses y = 0 on the way: the noise on the side below.
    const crossing = start + (end - start) * from.y / (from.y - to.y);
    noise = from.y < 0 ? { start, end: crossing } : { start: crossing, end };
  }
  return {
    start, end,
    fromHz: PitchAt(from.y), toHz: PitchAt(to.y),
    fromPan: from.x / kPlotReach, toPan: to.x / kPlotReach,
    noise,
  };
}

// Plays traces through Web Audio, one at a time. `changed()` is called
// when a sweep starts, and when it is over or stopped. The audio context is made at the first play,
// which comes from a press (browsers start sound only after one).
export class LineSound {
  constructor(changed) {
    this.changed = changed;
    this.context = null;
    this.sources = [];  // the playing sweep's sources, empty when silent
    this.output = null;  // where they go: the panner
  }

  playing() { return this.sources.length > 0; }

  // Plays `trace` (LineTrace's) from now, stopping any sweep before it.
  // False where the browser has no Web Audio.
  play(trace) {
    this.stop();
    if (typeof AudioContext === 'undefined') return false;
    if (trace === null) return true;
    if (this.context === null) this.context = new AudioContext();
    const context = this.context;
    context.resume().catch(() => {});
    const begin = context.currentTime + 0.05;
    const output = context.createStereoPanner ? context.createStereoPanner() : context.createGain();
    output.connect(context.destination);
    if (output.pan) {
      output.pan.setValueAtTime(trace.fromPan, begin + trace.start);
      output.pan.linearRampToValueAtTime(trace.toPan, begin + trace.end);
    }

    const tone = context.createOscillator();
    tone.type = 'triangle';
    tone.frequency.setValueAtTime(trace.fromHz, begin + trace.start);
    tone.frequency.linearRampToValueAtTime(trace.toHz, begin + trace.end);
    tone.connect(Envelope(context, begin, trace, kToneGain)).connect(output);
    const sources = [tone];

    if (trace.noise) {
      const noise = context.createBufferSource();
      noise.buffer = NoiseBuffer(context);
      noise.loop = true;
      noise.connect(Envelope(context, begin, trace.noise, kNoiseGain)).connect(output);
      sources.push(noise);
    }
    const last = begin + kSweepSeconds;
    for (const source of sources) {
      source.start(begin);
      source.stop(last);
    }
    tone.addEventListener('ended', () => {
      if (this.sources === sources) this.stop();
    });
    this.sources = sources;
    this.output = output;
    this.changed();
    return true;
  }

  // Stops the sweep playing, if any.
  stop() {
    if (!this.playing()) return;
    const sources = this.sources;
    this.sources = [];
    for (const source of sources) {
      source.stop();
      source.disconnect();
    }
    this.output.disconnect();
    this.changed();
  }
}

// A gain that is silent outside `span` ({start, end}, seconds after
// `begin`) and `level` inside it, faded in and out.
function Envelope(context, begin, span, level) {
  const gain = context.createGain();
  const fade = Math.min(kFadeSeconds, (span.end - span.start) / 2);
  gain.gain.setValueAtTime(0, begin);
  gain.gain.setValueAtTime(0, begin + span.start);
  gain.gain.linearRampToValueAtTime(level, begin + span.start + fade);
  gain.gain.setValueAtTime(level, begin + span.end - fade);
  gain.gain.linearRampToValueAtTime(0, begin + span.end);
  return gain;
}

// A second of white noise, made here (nothing is fetched).
function NoiseBuffer(context) {
  const buffer = context.createBuffer(1, context.sampleRate, context.sampleRate);
  const samples = buffer.getChannelData(0);
  for (let i = 0; i < samples.length; ++i) samples[i] = Math.random() * 2 - 1;
  return buffer;
}
