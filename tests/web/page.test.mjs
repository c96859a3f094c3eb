// The browser build end to end in Debian's Chromium, headless: whole runs
// with real key events, their endings and their pictures, each picture
// compared pixel for pixel with the replay tool's for the same keys.
//
// Needs SLOPEWRIGHT_WEB_DIR (the built page), SLOPEWRIGHT_REPLAY (the replay
// tool) and optionally SLOPEWRIGHT_CHROMIUM (default /usr/bin/chromium).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import zlib from 'node:zlib';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { createRequire } from 'node:module';

import puppeteer from 'puppeteer-core';

import { decodePng } from './Png.mjs';

const webDir = process.env.SLOPEWRIGHT_WEB_DIR;
const replayBinary = process.env.SLOPEWRIGHT_REPLAY;
const chromium = process.env.SLOPEWRIGHT_CHROMIUM || '/usr/bin/chromium';
if (!webDir || !replayBinary) throw new Error('set SLOPEWRIGHT_WEB_DIR and SLOPEWRIGHT_REPLAY');

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
                 '.png': 'image/png', '.webmanifest': 'application/manifest+json' };
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'slopewright-web-'));

// The built folder as a static site on the loopback interface only, on
// `port` (0: any free one); each address asked for goes on `asked`.
function serve(dir, port = 0, asked = []) {
  const server = http.createServer((request, response) => {
    asked.push(request.url);
    const name = new URL(request.url, 'http://localhost').pathname.replace(/^\/$/, '/index.html');
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise(resolve => server.listen(port, '127.0.0.1', () => resolve(server)));
}

// The replay tool's run of the same keys: its status, output and picture.
let replays = 0;
function replay(keys) {
  const png = path.join(scratch, `replay-${++replays}.png`);
  const run = spawnSync(replayBinary, ['--keys', keys, '--png', png], { encoding: 'latin1' });
  const file = fs.readFileSync(png);
  return { status: run.status, stdout: run.stdout, png: file, rgb: decodePng(file).rgb };
}

let server;
let browser;
let origin;

before(async () => {
  server = await serve(path.resolve(webDir));
  origin = `http://127.0.0.1:${server.address().port}`;
  const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-first-run', '--disable-quic', '--disable-renderer-backgrounding',
                '--disable-background-timer-throttling', '--disable-backgrounding-occluded-windows'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args,
    userDataDir: fs.mkdtempSync(path.join(scratch, 'profile-')),
    defaultViewport: { width: 1000, height: 760 },
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

const axeScript = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

// A fresh page at its first key wait; `hash` is the address's fragment (a
// link's keys), `before` a function run in the page before its own script.
// The page's script reports every breach of its Content-Security-Policy as
// an error.
async function openPage(hash = '', viewport = null, before = null) {
  const context = await browser.createBrowserContext();
  await context.overridePermissions(origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const page = await context.newPage();
  if (viewport) await page.setViewport(viewport);
  if (before) await page.evaluateOnNewDocument(before);
  const errors = [];
  const messages = [];
  page.on('pageerror', error => errors.push(error.message));
  page.on('console', message => {
    messages.push(message.text());
    if (/Content Security Policy/.test(message.text())) errors.push(message.text());
  });
  page.errors = errors;
  page.console = messages;
  await page.goto(`${origin}/${hash}`);
  // A key wait, or the end of a run a link's keys ended.
  await page.waitForFunction(() => typeof Page !== 'undefined' &&
                                   (Page.keyWaiter !== null || Page.runAgainWaiter !== null),
                             { polling: 20, timeout: 20000 });
  return page;
}

// The screen in words as the page holds it.
function screenLines(page) {
  return page.$$eval('#screen-lines li', items => items.map(item => item.textContent));
}

// axe's WCAG 2.2 A and AA rules over the whole page: no violation.
async function assertAxeClean(page, where) {
  if (!(await page.evaluate(() => typeof axe !== 'undefined'))) {
    // Through the DevTools protocol, which the page's policy does not govern.
    await page.evaluate(fs.readFileSync(axeScript, 'utf8'));
  }
  const violations = await page.evaluate(async () => {
    const result = await axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'] } });
    return result.violations.map(v => `${v.id}: ${v.nodes.map(node => node.target.join(' ')).join(', ')}`);
  });
  assert.deepEqual(violations, [], `axe at ${where}`);
}

// Every name and value a screen reader gets, as one text.
async function accessibleText(page) {
  const words = [];
  const walk = node => {
    if (node.name) words.push(node.name);
    if (node.value) words.push(String(node.value));
    for (const child of node.children || []) walk(child);
  };
  walk(await page.accessibility.snapshot({ interestingOnly: false }));
  return words.join('\n');
}

// Run in the page before its script: every value the page's Web Audio
// calls give an oscillator's frequency (the one parameter whose default is
// 440 Hz) or a stereo panner's pan (-1 to 1, default 0) goes on
// `window.heard`, as [what, value, time], and each source started on
// `window.started`.
function listenToAudio() {
  window.heard = [];
  window.started = [];
  const kinds = param => (param.defaultValue === 440 ? 'pitch'
    : param.minValue === -1 && param.maxValue === 1 && param.defaultValue === 0 ? 'pan' : null);
  for (const method of ['setValueAtTime', 'linearRampToValueAtTime', 'exponentialRampToValueAtTime', 'setTargetAtTime']) {
    const original = AudioParam.prototype[method];
    AudioParam.prototype[method] = function (value, time, ...rest) {
      const kind = kinds(this);
      if (kind) window.heard.push([kind, value, time]);
      return original.call(this, value, time, ...rest);
    };
  }
  // A buffer's source has a start of its own.
  for (const source of [AudioScheduledSourceNode, AudioBufferSourceNode]) {
    if (!Object.hasOwn(source.prototype, 'start')) continue;
    const start = source.prototype.start;
    source.prototype.start = function (...rest) {
      window.started.push(this.constructor.name);
      return start.apply(this, rest);
    };
  }
}

// What the page's Web Audio calls have played since the last call: the
// pitches and pans, each [value, time] in the order set, and the sources.
async function takeHeard(page) {
  return page.evaluate(() => {
    const heard = { pitch: [], pan: [], started: window.started };
    for (const [kind, value, time] of window.heard) heard[kind].push([value, time]);
    window.heard = [];
    window.started = [];
    return heard;
  });
}

// Until the program blocks at a key wait with no key queued.
async function waitForKeyWait(page) {
  await page.waitForFunction(() => typeof Page !== 'undefined' && Page.keyWaiter !== null, { polling: 20, timeout: 20000 });
}

async function press(page, ...keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await waitForKeyWait(page);
  }
}

async function exitStatus(page) {
  await page.waitForFunction(() => document.getElementById('status').dataset.exitStatus !== undefined,
                             { polling: 20, timeout: 20000 });
  return Number(await page.$eval('#status', status => status.dataset.exitStatus));
}

// The canvas's 640 x 480 pixels, three bytes each.
async function canvasRgb(page) {
  const base64 = await page.evaluate(() => {
    const rgba = Page.stage.context.getImageData(0, 0, 640, 480).data;
    let text = '';
    for (let i = 0; i < rgba.length; i += 4) text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

function assertSamePicture(got, expected, what) {
  assert.equal(got.length, expected.length, `${what}: picture size`);
  let differing = 0;
  let first = -1;
  for (let i = 0; i < got.length; i += 3) {
    if (got[i] !== expected[i] || got[i + 1] !== expected[i + 1] || got[i + 2] !== expected[i + 2]) {
      if (first < 0) first = i / 3;
      ++differing;
    }
  }
  assert.equal(differing, 0, `${what}: ${differing} pixels differ, the first at x=${first % 640}, y=${Math.floor(first / 640)}`);
}

describe('the page in Chromium', { concurrency: true, timeout: 90000 }, () => {
  test('a whole Coordinates run ends with status 0; its graph, the saved picture and a new run match the replay', async t => {
    const page = await openPage();
    const timings = await page.evaluate(() => Page.timings);
    t.diagnostic(`first picture ${(timings.firstPicture - timings.load).toFixed(1)} ms after the load event`);

    await press(page, 'Space', 'Space', 'c', '1', 'Enter', '2', 'Enter', '4', 'Enter', '3', 'Enter');
    const graph = replay('  c1{Enter}2{Enter}4{Enter}3{Enter}');
    assertSamePicture(await canvasRgb(page), graph.rgb, 'the graph on the canvas');

    const saved = await page.evaluate(async () => {
      const bytes = new Uint8Array(await (await Page.pictureBlob()).arrayBuffer());
      let text = '';
      for (const byte of bytes) text += String.fromCharCode(byte);
      return btoa(text);
    });
    const savedFile = Buffer.from(saved, 'base64');
    const savedPicture = decodePng(savedFile);
    assert.deepEqual([savedPicture.width, savedPicture.height], [640, 480]);
    assertSamePicture(savedPicture.rgb, graph.rgb, 'the saved picture');
    assert.ok(savedFile.equals(graph.png), 'the saved file is the replay tool\'s byte for byte');

    await page.keyboard.press('Space');
    await page.keyboard.press('Space');
    assert.equal(await exitStatus(page), 0);
    assert.equal(replay('  c1{Enter}2{Enter}4{Enter}3{Enter}  ').status, 0);

    await page.click('#run-again');
    await waitForKeyWait(page);
    assertSamePicture(await canvasRgb(page), replay('').rgb, 'the title of the new run');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    assert.deepEqual(page.errors, []);
  });

  test('the screen in words: the menu, each question, the typed line and the exact equation, clean for axe', async () => {
    const page = await openPage();
    assert.ok((await screenLines(page)).includes('Slopewright'), 'the title\'s words');
    assert.match(await page.title(), /^Slopewright - press a key - Ctrl\+Break or Ctrl\+Shift\+B quits$/);
    await assertAxeClean(page, 'the title');
    await press(page, 'Space', 'Space');
    assert.deepEqual(await screenLines(page), ['What do you know', 'Some [C]oordinates, or', 'The  [E]quation?']);
    assert.match(await page.$eval('#announce', region => region.textContent), /What do you know/);
    await assertAxeClean(page, 'the menu');
    await press(page, 'c');
    const questions = ['What is the first X coordinate?', 'What is the first Y coordinate?',
                       'What is the second X coordinate?', 'What is the second Y coordinate?'];
    for (const [i, number] of ['1', '2', '4', '3'].entries()) {
      assert.deepEqual(await screenLines(page), [questions[i]]);
      await press(page, ...number);
      assert.deepEqual(await screenLines(page), [number, questions[i]], 'the line being typed');
      assert.match(await page.$eval('#announce', region => region.textContent), new RegExp(questions[i]),
                   'the question announced, not the keystroke');
      if (i === 0) {
        assert.ok((await accessibleText(page)).includes(questions[0]), 'the question in the accessibility tree');
        await assertAxeClean(page, 'a prompt');
      }
      await press(page, 'Enter');
    }
    const equation = 'Y= 3.33333333333485E-0001 X+( 1.66666666666606E+0000 )';
    assert.deepEqual(await screenLines(page), [equation]);
    assert.equal(await page.$eval('#equation', output => output.textContent), equation);
    assert.ok((await accessibleText(page)).includes(equation), 'the equation in the accessibility tree');
    await assertAxeClean(page, 'the graph');

    await page.click('#copy-equation');
    await page.waitForFunction(() => !document.getElementById('note').hidden, { polling: 20, timeout: 5000 });
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), equation);
    assert.deepEqual(page.errors, []);
  });

  // Ctrl+Shift and a key, as one chord.
  async function chord(page, key) {
    await page.keyboard.down('Control');
    await page.keyboard.down('Shift');
    await page.keyboard.press(key);
    await page.keyboard.up('Shift');
    await page.keyboard.up('Control');
  }

  // Until Hear the line says it plays (true) or not (false).
  function waitForHearing(page, playing) {
    return page.waitForFunction(
        expected => document.getElementById('hear-line').getAttribute('aria-pressed') === expected,
        { polling: 20, timeout: 5000 }, String(playing));
  }

  // [mode, the numbers typed, sentences the words newly say, the pitch at the
  // line's two ends in the plot (Hz) and its pan there, how Hear the line is
  // pressed]. c 1 2 4 3 is y = x / 3 + 5 / 3 from (-10, -1.67) to (10, 5);
  // e -1 1 2 is y = -x + 2 from (-8, 10) to (10, -8).
  const kHeardLines = [
    ['c', ['1', '2', '4', '3'], ['The line rises from left to right.', 'It crosses the Y axis at 1.67.'],
     [533.33, 800], [-1, 1], 'the button'],
    ['e', ['-1', '1', '2'], ['The line falls from left to right.', 'It crosses the Y axis at 2.'],
     [1000, 280], [-0.8, 1], 'Ctrl+Shift+H'],
  ];
  for (const [mode, numbers, sentences, pitches, pans, pressed] of kHeardLines) {
    test(`after ${mode} ${numbers.join(' ')} the words describe the line once; ${pressed} plays its pitch and stops`, async () => {
      const page = await openPage('', { width: 1366, height: 768 }, listenToAudio);
      const lineWords = () => page.$$eval('#line-words li', items => items.map(item => item.textContent));
      const hear = () => page.$('::-p-aria([name="Hear the line"][role="button"])');
      const announced = () => page.$eval('#announce', region => region.textContent);
      await press(page, 'Space', 'Space', mode);
      assert.deepEqual(await lineWords(), [], 'no line at a question');
      assert.equal(await hear(), null, 'nothing to hear at a question');
      const question = await screenLines(page);
      await chord(page, 'KeyH');
      await waitForKeyWait(page);
      assert.equal(await announced(), 'There is no line to hear on this screen.');
      assert.deepEqual(await screenLines(page), question, 'the chord typed nothing');
      assert.deepEqual((await takeHeard(page)).started, [], 'and played nothing');
      for (const number of numbers) await press(page, ...number, 'Enter');

      const words = await lineWords();
      for (const sentence of sentences) {
        assert.ok(words.includes(sentence), `the words say ${sentence}: ${JSON.stringify(words)}`);
        assert.ok((await announced()).includes(sentence), `announced: ${sentence}`);
      }
      assert.ok((await accessibleText(page)).includes(sentences[0]), 'the description in the accessibility tree');
      // Zoom to the plot in either mode, the Equation mode's graph having no
      // equation text beside it.
      assert.ok(await page.$('::-p-aria([name="Zoom to the plot"][role="button"])'), `Zoom to the plot after ${mode}`);
      await assertAxeClean(page, `the graph of ${mode}`);

      // Played, then stopped by a second press; neither touches the run.
      const before = { picture: await canvasRgb(page), lines: await screenLines(page),
                       status: await page.$eval('#status', status => status.textContent),
                       printed: await page.evaluate(() => Page.printed), waits: await page.evaluate(() => Page.keyWaits) };
      await takeHeard(page);
      const play = async () => {
        if (pressed === 'the button') await (await hear()).click();
        else await chord(page, 'KeyH');
      };
      await play();
      await waitForHearing(page, true);
      const heard = await takeHeard(page);
      const hz = heard.pitch.map(each => each[0]);
      assert.ok(hz.length >= 2, JSON.stringify(heard));
      assert.ok(Math.abs(hz[0] - pitches[0]) < 0.5 && Math.abs(hz.at(-1) - pitches[1]) < 0.5, `pitches ${hz}`);
      const rises = pitches[1] > pitches[0];
      assert.ok(hz.every((value, i) => i === 0 || (rises ? value >= hz[i - 1] : value <= hz[i - 1])),
                `the pitch ${rises ? 'rises' : 'falls'}: ${hz}`);
      assert.ok(heard.pitch.every((each, i) => i === 0 || each[1] > heard.pitch[i - 1][1]), 'in time order');
      const pan = heard.pan.map(each => each[0]);
      assert.ok(Math.abs(pan[0] - pans[0]) < 1e-6 && Math.abs(pan.at(-1) - pans[1]) < 1e-6, `pans ${pan}`);
      // Both lines go below the X axis: the noise as well as the tone.
      assert.deepEqual([...heard.started].sort(), ['AudioBufferSourceNode', 'OscillatorNode']);
      await play();
      await waitForHearing(page, false);
      assertSamePicture(await canvasRgb(page), before.picture, 'the picture after hearing the line');
      assert.deepEqual(await screenLines(page), before.lines, 'the screen\'s words');
      assert.equal(await page.$eval('#status', status => status.textContent), before.status);
      assert.equal(await page.evaluate(() => Page.printed), before.printed, 'the output');
      if (pressed === 'Ctrl+Shift+H') {
        // The chord wakes the wait, which waits again: no key reached the program.
        await waitForKeyWait(page);
        assert.deepEqual(await screenLines(page), before.lines, 'the chord typed nothing');
      }

      if (mode === 'c') {
        // The second key after the graph: the same screen, not announced again.
        await page.$eval('#announce', region => { region.firstChild.dataset.seen = 'yes'; });
        await press(page, 'Space');
        assert.equal(await page.$eval('#announce', region => region.firstChild.dataset.seen), 'yes',
                     'the description announced once');
      }
      // The closing credits take the graph, and its words, away.
      await page.keyboard.press('Space');
      assert.equal(await exitStatus(page), 0);
      assert.deepEqual(await lineWords(), []);
      assert.equal(await page.$eval('#line', section => section.hidden), true);
      assert.equal(await hear(), null, 'nothing to hear at the credits');
      assert.deepEqual(page.errors, []);
    });
  }

  test('Tab stays the program\'s while it runs; Ctrl+Shift+L moves the focus to the buttons', async () => {
    const page = await openPage();
    await press(page, 'Space', 'Space', 'c', '1');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'Tab is a key of the run');
    await page.keyboard.down('Control');
    await page.keyboard.down('Shift');
    await page.keyboard.press('KeyL');
    await page.keyboard.up('Shift');
    await page.keyboard.up('Control');
    assert.equal(await page.evaluate(() => document.activeElement.tagName), 'BUTTON');
    assert.deepEqual(await screenLines(page), ['1', 'What is the first X coordinate?'], 'the chord typed nothing');
    assert.match(await page.$eval('#leave-note', note => note.textContent), /Ctrl\+Shift\+L/);
    assert.match(await page.$eval('#keys-help', list => list.textContent), /Ctrl\+Shift\+L/);

    await page.click('#screen');
    await page.keyboard.down('Control');
    await page.keyboard.press('Pause');
    await page.keyboard.up('Control');
    assert.equal(await exitStatus(page), 255);
    assert.equal(await page.$eval('#status', status => status.textContent), 'The run ended: Ctrl+Break stopped it.');
    assert.equal(await page.$eval('#leave-note', note => note.hidden), true, 'no Tab note once the run has ended');
    await page.keyboard.press('Tab');
    assert.notEqual(await page.evaluate(() => document.activeElement.id), 'screen', 'after the run Tab leaves it');
  });

  test('after 1,5 the reason is on the page, and axe is clean at the error picture', async () => {
    const page = await openPage();
    await press(page, 'Space', 'Space', 'c', '1', 'Enter', '2', 'Enter', '4', 'Enter', '1', ',', '5');
    await page.keyboard.press('Enter');
    assert.equal(await exitStatus(page), 106);
    const status = await page.$eval('#status', line => line.textContent);
    assert.ok(status.startsWith('The run ended: the second Y coordinate, \'1,5\', is not a number ' +
                                '(run-time error 106). '), status);
    assert.ok((await screenLines(page)).includes('Runtime error 106 at 0001:0143.'));
    assert.match(await page.title(), /is not a number/);
    await assertAxeClean(page, 'the error picture');
  });

  test('About gives the MIT licence and the Hershey font\'s acknowledgements, clean for axe when open', async () => {
    const page = await openPage();
    const box = () => page.$eval('#screen', canvas => JSON.stringify(canvas.getBoundingClientRect()));
    const before = await box();
    await page.click('#open-about');
    const about = await page.$eval('#about', dialog => ({ open: dialog.open, text: dialog.innerText }));
    assert.ok(about.open);
    assert.equal(await box(), before, 'About moves and shrinks nothing');
    const licence = fs.readFileSync(new URL('../../LICENSE', import.meta.url), 'utf8');
    const words = text => text.replace(/\s+/g, ' ').trim();
    const permission = words(licence.slice(licence.indexOf('Permission is hereby granted')));
    assert.ok(words(about.text).includes(permission), 'the About lacks LICENSE\'s words');
    assert.ok(about.text.includes('Copyright (c) 2026 The Slopewright developers'));
    for (const acknowledgement of ['originally created by Dr. A. V. Hershey', 'U. S. National Bureau of Standards',
                                   'James Hurt, Cognition, Inc.']) {
      assert.ok(words(about.text).includes(acknowledgement), acknowledgement);
    }
    await assertAxeClean(page, 'the About open');
  });

  // [what, the link's script, what the note says]
  const refused = [
    ['an unknown key', '  c{Nope}',
     /^The link's keys were not played: line 1, column 4: unknown key \{Nope\}\. This is a new run\.$/],
    ['a misspelt key', '  c{Entr}', /did you mean \{Enter\}\? This is a new run\.$/],
    ['a bad escape', '%E0%A4%A', /^The link's keys were not played: it is not URL-encoded UTF-8\. This is a new run\.$/],
  ];
  for (const [what, script, note] of refused) {
    test(`a link with ${what} is refused with a note, and the run starts at the title`, async () => {
      const page = await openPage(`#keys=${what === 'a bad escape' ? script : encodeURIComponent(script)}`);
      assert.match(await page.$eval('#note', line => line.textContent), note);
      assertSamePicture(await canvasRgb(page), replay('').rgb, 'the title');
    });
  }

  // A script the replay tool refuses is refused by the page with the same
  // reason, and none of it is played: the run is still at the title, where
  // the keys before the fault would have taken it past the menu.
  // [what, the link's script]
  const replayRefuses = [
    ['a NUL after keys that would reach a prompt', '  c1\0'],
    ['a NUL as the only key', '\0'],
    ['a character with no code page 437 code', '  c\u20ac'],
    ['a raw code out of range', '  c{#256}'],
  ];
  for (const [what, script] of replayRefuses) {
    test(`a link with ${what} is refused with the replay's reason, and nothing is played`, async () => {
      const file = path.join(scratch, `refused-${replays++}.keys`);
      fs.writeFileSync(file, script);
      const run = spawnSync(replayBinary, ['--keys-file', file, '--png', `${file}.png`], { encoding: 'utf8' });
      assert.equal(run.status, 2, run.stderr);
      const reason = run.stderr.match(/bad key script at (.*)\n/)[1];
      const page = await openPage(`#keys=${encodeURIComponent(script)}`);
      assert.equal(await page.$eval('#note', line => line.textContent),
                   `The link's keys were not played: ${reason}. This is a new run.`);
      assertSamePicture(await canvasRgb(page), replay('').rgb, 'the title');
      assert.equal(await page.evaluate(() => Page.keyWaits), 1, 'waiting at the title, its first wait');
      assert.equal(await page.evaluate(() => window.UTF8ToString(window.Module._SlopewrightKeysSoFar())), '',
                   'no key recorded');
    });
  }

  test('a link whose keys end the run says so, and the ending in plain words', async () => {
    const page = await openPage(`#keys=${encodeURIComponent('  c1{Ctrl+Break}')}`);
    assert.equal(await exitStatus(page), 255);
    assert.equal(await page.$eval('#note', note => note.textContent),
                 'The link\'s keys were played, and the run ended: Ctrl+Break stopped it.');
    assert.equal(await page.$eval('#status', status => status.textContent), 'The run ended: Ctrl+Break stopped it.');
  });

  test('a link that types markup at a prompt shows it as text and runs nothing', async () => {
    const markup = '<img src=x onerror="window.ranMarkup=1">&amp;\'';
    const page = await openPage(`#keys=${encodeURIComponent(`  c${markup}`)}`);
    const lines = await screenLines(page);
    assert.ok(lines.includes(markup), JSON.stringify(lines));
    assert.equal(await page.evaluate(() => document.querySelectorAll('main img').length), 0);
    await new Promise(resolve => setTimeout(resolve, 200));
    assert.equal(await page.evaluate(() => window.ranMarkup), undefined);
    assert.deepEqual(page.errors, []);
  });

  test('Ctrl+Break at the menu ends with status 255 and ^C on the canvas', async () => {
    const page = await openPage();
    await press(page, 'Space', 'Space');
    await page.keyboard.down('Control');
    await page.keyboard.press('Pause');
    await page.keyboard.up('Control');
    assert.equal(await exitStatus(page), 255);
    const expected = replay('  {Ctrl+Break}');
    assert.equal(expected.status, 255);
    assertSamePicture(await canvasRgb(page), expected.rgb, 'the picture after the break');
  });

  // Typed at once, during the credits' pause: the break discards the keys
  // queued before it, so Share's link (the window's --record) holds only
  // what the program read, and opening it ends the same way.
  test('keys typed ahead and Ctrl+Break in the pause: Share\'s link ends as the page did', async () => {
    const page = await openPage();
    for (const key of ['Space', 'Space', 'c', 'Minus']) await page.keyboard.press(key);
    await page.keyboard.down('Control');
    await page.keyboard.press('Pause');
    await page.keyboard.up('Control');
    assert.equal(await exitStatus(page), 255);
    const ended = await canvasRgb(page);
    const expected = replay(' {Ctrl+Break}');
    assert.equal(expected.status, 255);
    assertSamePicture(ended, expected.rgb, 'the credits with ^C');

    await page.click('#share');
    await page.waitForFunction(() => document.getElementById('note').textContent.includes('#keys='),
                               { polling: 20, timeout: 5000 });
    const link = await page.$eval('#note span', span => span.textContent);
    assert.equal(decodeURIComponent(new URL(link).hash.slice('#keys='.length)), ' {Ctrl+Break}');

    const context = await browser.createBrowserContext();
    const again = await context.newPage();
    again.errors = [];
    again.on('pageerror', error => again.errors.push(error.message));
    await again.goto(`${origin}/${new URL(link).hash}`);
    assert.equal(await exitStatus(again), 255);
    assertSamePicture(await canvasRgb(again), ended, 'the link\'s ending against the page\'s');
    assert.deepEqual(page.errors, []);
    assert.deepEqual(again.errors, []);
  });

  test('a malformed number ends with status 106 and its error line under the canvas and in the console', async () => {
    const page = await openPage();
    await press(page, 'Space', 'Space', 'c');
    await page.keyboard.type('1x');
    await page.keyboard.press('Enter');
    assert.equal(await exitStatus(page), 106);
    const expected = replay('  c1x{Enter}');
    assert.equal(expected.status, 106);
    const line = expected.stdout.trim();
    assert.match(line, /^Runtime error 106 at [0-9A-F]{4}:[0-9A-F]{4}\.$/);
    assert.ok((await page.$eval('#status', status => status.textContent)).includes(line));
    assert.ok(page.console.includes(line), 'the line in the browser console');
    assertSamePicture(await canvasRgb(page), expected.rgb, 'the picture with the error line');
  });

  test('F9 at the menu selects the Coordinates mode', async () => {
    const page = await openPage();
    await press(page, 'Space', 'Space', 'F9');
    assertSamePicture(await canvasRgb(page), replay('  c').rgb, 'the first Coordinates question');
  });

  // Numbers whose equation shows the last bits of the working format's
  // rounding, typed through the page's keys: the same pictures as headless.
  const graphs = [
    ['the Coordinates mode with signs, exponents and points', 'c', ['-1.5', '2.25e-1', '3.75', '-4.125E0']],
    ['the Equation mode', 'e', ['-2.5', '1e1', '.5']],
  ];
  for (const [what, mode, numbers] of graphs) {
    test(`${what} draws the replay tool's graph`, async () => {
      const page = await openPage();
      await press(page, 'Space', 'Space', mode);
      for (const number of numbers) {
        for (const character of number) {
          await page.keyboard.type(character);
          await waitForKeyWait(page);
        }
        await press(page, 'Enter');
      }
      const keys = `  ${mode}${numbers.map(number => `${number}{Enter}`).join('')}`;
      assertSamePicture(await canvasRgb(page), replay(keys).rgb, 'the graph');
    });
  }

  // [CSS width, height, device pixel ratio, a touch phone or tablet]
  const kLayouts = [
    [390, 844, 3, true], [844, 390, 3, true], [820, 1180, 2, true], [1366, 768, 1, false],
    [3840, 2160, 1, false], [3840, 2160, 2, false], [3840, 2160, 3, false], [1400, 1100, 1, false],
  ];
  for (const [width, height, ratio, touch] of kLayouts) {
    test(`at ${width} x ${height}, pixel ratio ${ratio}, the picture is whole, fills the stage and is sharp`, async () => {
      const page = await openPage('', { width, height, deviceScaleFactor: ratio, isMobile: touch, hasTouch: touch });
      await assertLayout(page, width, height, ratio, 'at the title');
      if (touch) {
        // The most keys and the field, at a number prompt.
        await press(page, 'Space');
        await press(page, 'Space');
        await press(page, 'KeyC');
        assert.equal(await page.$eval('#keys', keys => keys.hidden), false, 'the keys show on a touch screen');
        await assertLayout(page, width, height, ratio, 'at a number prompt');
        const small = await page.$$eval('button, input', controls => controls.filter(control => {
          const box = control.getBoundingClientRect();
          return box.width > 0 && (box.width < 44 || box.height < 44);
        }).map(control => control.textContent || control.id));
        assert.deepEqual(small, [], 'buttons and the field at least 44 x 44 CSS pixels');
      }
    });
  }

  // [CSS width, height, device pixel ratio, a touch phone or tablet]
  const kGuidedLayouts = [[390, 844, 3, true], [844, 390, 3, true], [820, 1180, 2, true], [1366, 768, 1, false],
                          [3840, 2160, 1, false], [320, 568, 2, true]];
  for (const [width, height, ratio, touch] of kGuidedLayouts) {
    test(`at ${width} x ${height}${touch ? ', touch' : ''}, the page says what to do and the picture stays put`, async () => {
      const page = await openPage('', { width, height, deviceScaleFactor: ratio, isMobile: touch, hasTouch: touch });
      // Where the picture is in the page (a tap may scroll the page to a key).
      const pictureBox = () => page.$eval('#screen', canvas => {
        const box = canvas.getBoundingClientRect();
        return [box.left + window.scrollX, box.top + window.scrollY, box.width, box.height];
      });
      // Whether a person sees the element (not clipped away, not covered).
      const seen = selector => page.$eval(selector, element => {
        const box = element.getBoundingClientRect();
        const at = document.elementFromPoint(box.left + Math.min(5, box.width / 2), box.top + box.height / 2);
        return box.width > 0 && box.bottom <= innerHeight && (at === element || element.contains(at));
      });
      const guide = () => page.$eval('#guide-words', words => words.textContent);
      const title = await pictureBox();

      // The title: the biggest button goes on, and the words say how.
      const biggest = await page.$$eval('button', buttons => buttons
          .map(button => ({ id: button.id, box: button.getBoundingClientRect() }))
          .filter(each => each.box.width > 0)
          .sort((a, b) => b.box.width * b.box.height - a.box.width * a.box.height)[0].id);
      assert.equal(biggest, 'go-on');
      assert.ok(await seen('#guide-words'), 'the words are in view');
      if (touch) assert.match(await guide(), /^Tap the picture/);
      else assert.match(await guide(), /^Press any key or click Go on/);
      assert.ok(await seen('#go-on'), 'Go on is in view');
      const goOn = await page.$('::-p-aria([name="Go on (Space)"][role="button"])');
      const waits = await page.evaluate(() => Page.keyWaits);
      if (touch) await goOn.tap();
      else await goOn.click();
      await waitForNextKeyWait(page, waits);
      await press(page, 'Space');
      assert.match(await guide(), /^Choose: /);
      assert.ok(await page.$('::-p-aria([name="Rise, run and intercept (E)"][role="button"])'));
      await tapOrClick(page, touch, 'Two points (C)');

      // A number: Stop is not the biggest button, and the tab's
      // title names keys only where there is a keyboard.
      const biggestAtPrompt = await page.$$eval('button', buttons => buttons
          .map(button => ({ id: button.id || button.textContent, box: button.getBoundingClientRect() }))
          .filter(each => each.box.width > 0)
          .sort((a, b) => b.box.width * b.box.height - a.box.width * a.box.height)[0].id);
      assert.notEqual(biggestAtPrompt, 'end-run');
      if (touch) assert.equal(await page.title(), 'Slopewright - Type the first X coordinate, then Enter');
      else assert.match(await page.title(), /Ctrl\+Break/);
      // A number: the question and the line as text of 16 px or more.
      const question = await page.$eval('#question', element => ({
        text: element.textContent, size: parseFloat(getComputedStyle(element).fontSize) }));
      assert.deepEqual(question, { text: 'What is the first X coordinate?', size: Math.max(16, question.size) });
      assert.ok(await seen('#question'), 'the question is in view');
      // The line: in the field where it is shown, otherwise under the question.
      const line = touch ? '#device-field' : '#line-row';
      assert.ok(parseFloat(await page.$eval(line, row => getComputedStyle(row).fontSize)) >= 16);
      assert.ok(await seen(line), `${line} is in view`);
      if (touch) {
        const field = () => page.$eval('#device-field', element => element.value);
        const type = async key => {
          const before = await page.evaluate(() => Page.keyWaits);
          await page.keyboard.press(key);
          await waitForNextKeyWait(page, before);
        };
        await (await page.$('#device-field')).tap();
        await type('2');
        await tapOrClick(page, touch, '-');
        await (await page.$('#device-field')).tap();
        await type('5');
        assert.equal(await field(), '2-5');
        for (let i = 0; i < 3; ++i) await type('Backspace');
        assert.equal(await field(), '');
        await type('7');
        await type('Enter');
      } else {
        await press(page, '7', 'Enter');
      }
      assert.equal(await page.$eval('#question', element => element.textContent), 'What is the first Y coordinate?');
      assert.equal(await page.$eval('#typed-line', line => line.textContent), '');
      await assertAxeClean(page, `a prompt at ${width} x ${height}`);
      await press(page, '2', 'Enter', '4', 'Enter', '3', 'Enter');

      // The graph: the equation broken, if at all, only between its
      // numbers; Zoom to the plot, on and off; the picture where it was.
      const equationLines = await page.$$eval('#equation span', parts => parts.map(part => part.getClientRects().length));
      assert.deepEqual(equationLines, [1, 1], 'each part of the equation on one line');
      const graph = await pictureBox();
      assert.ok(Math.abs(graph[1] - title[1]) <= 2 && Math.abs(graph[0] - title[0]) <= 2 &&
                Math.abs(graph[2] - title[2]) <= 2, `the picture moved: ${title} to ${graph}`);
      const zoom = await page.$('::-p-aria([name="Zoom to the plot"][role="button"])');
      assert.ok(zoom, 'Zoom to the plot at the graph');
      await zoom.click();
      const zoomed = await page.$eval('#plot-zoom', canvas => ({ hidden: canvas.hidden, width: canvas.getBoundingClientRect().width }));
      assert.equal(zoomed.hidden, false);
      assert.ok(zoomed.width >= graph[3] - 1, `the plot as tall as the picture: ${zoomed.width}`);
      assert.equal(JSON.stringify(await pictureBox()), JSON.stringify(graph), 'zooming moves nothing');
      await zoom.click();
      assert.equal(await page.$eval('#plot-zoom', canvas => canvas.hidden), true, 'a second press ends it');
      await assertAxeClean(page, `the graph at ${width} x ${height}`);
      await press(page, 'Space');
      await page.keyboard.press('Space');
      assert.equal(await exitStatus(page), 0);
      assert.equal(await page.$eval('#status', status => status.textContent), 'The run ended normally.');
      const ending = await pictureBox();
      assert.ok(Math.abs(ending[1] - title[1]) <= 2, `the picture moved at the end: ${title} to ${ending}`);
      assert.ok(await seen('#run-again'), 'Run again is in view');
      assert.deepEqual(page.errors, []);
    });
  }

  async function tapOrClick(page, touch, name) {
    const button = await page.$(`::-p-aria([name="${name}"][role="button"])`);
    assert.ok(button, `a button named ${name}`);
    const waits = await page.evaluate(() => Page.keyWaits);
    if (touch) await button.tap();
    else await button.click();
    await waitForNextKeyWait(page, waits);
  }

  // The picture whole inside the stage and the window, 4:3, at least 90 %
  // of the stage (in portrait, of the window's width), and sharp.
  async function assertLayout(page, width, height, ratio, where) {
    const layout = await page.evaluate(() => {
      const picture = Page.canvas.getBoundingClientRect();
      const stage = Page.canvas.parentElement.getBoundingClientRect();
      return { picture: [picture.left, picture.top, picture.right, picture.bottom, picture.width, picture.height],
               stage: [stage.left, stage.top, stage.right, stage.bottom, stage.width, stage.height],
               scaling: Page.stage.scaling, pixels: [Page.canvas.width, Page.canvas.height],
               rendering: getComputedStyle(Page.canvas).imageRendering };
    });
    const [left, top, right, bottom, shownWidth, shownHeight] = layout.picture;
    const [stageLeft, stageTop, stageRight, stageBottom, stageWidth, stageHeight] = layout.stage;
    const what = `${where}: ${JSON.stringify(layout)}`;
    const slack = 0.01;
    assert.ok(left >= stageLeft - slack && top >= stageTop - slack && right <= stageRight + slack &&
              bottom <= stageBottom + slack && right <= width + slack && bottom <= height + slack,
              `the picture is not cut ${what}`);
    assert.ok(Math.abs(shownWidth * 3 - shownHeight * 4) < 0.1, `4:3 ${what}`);
    assert.ok(shownWidth >= 0.9 * stageWidth - slack || shownHeight >= 0.9 * stageHeight - slack,
              `at least 90 % of the stage ${what}`);
    if (height > width) assert.ok(shownWidth >= 0.9 * width, `across the width in portrait ${what}`);
    if (layout.scaling.exact) {
      // Whole device pixels per picture pixel, drawn as blocks.
      assert.equal(Math.abs(shownWidth * ratio / 640 - layout.scaling.scale) < 0.01, true, what);
      assert.equal(Number.isInteger(layout.scaling.scale), true, what);
      assert.deepEqual(layout.pixels, [640, 480]);
      assert.match(layout.rendering, /^(pixelated|crisp-edges)$/);
    } else {
      // Sharp bilinear: enlarged by the next whole factor, then smoothed down.
      assert.equal(layout.scaling.enlarged, Math.max(1, Math.ceil(layout.scaling.scale)), what);
      assert.deepEqual(layout.pixels, [640 * layout.scaling.enlarged, 480 * layout.scaling.enlarged]);
    }
  }

  test('the page says when it lost the keyboard; Show keys shows and hides the keys', async () => {
    const page = await openPage();
    const noteHidden = () => page.$eval('#focus-note', note => note.hidden);
    assert.equal(await noteHidden(), true);
    await page.focus('#save-picture');
    assert.equal(await noteHidden(), false);
    await page.click('#screen');
    assert.equal(await noteHidden(), true);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    assert.ok(await page.$('::-p-aria([name="Stop (Ctrl+Break)"][role="button"])'), 'Stop is there');
    await press(page, 'Space', 'Space', 'c');
    assert.equal(await page.$eval('#keys', keys => keys.hidden), true, 'no number keys with a fine pointer');
    await page.click('#show-keys');
    assert.equal(await page.$eval('#keys', keys => keys.hidden), false);
    assert.equal(await page.$eval('#show-keys', button => button.getAttribute('aria-expanded')), 'true');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'Show keys gives the focus back');
  });

  test('the credits\' pause is announced once with its length, after the credits without doubled stops; ' +
       'a break in it is shown and said at once', async () => {
    // After the pause only what it added is said.
    const credits = await openPage();
    await press(credits, 'Space');
    assert.equal(await credits.$eval('#announce', region => region.textContent), 'Press any key to continue.');

    const page = await openPage();
    const said = () => page.$$eval('#announce p', paragraphs => paragraphs.map(each => [each.textContent, each.dataset.seen]));
    await page.keyboard.press('Space');
    await page.waitForFunction(() => /keys you type now are kept/.test(document.getElementById('status').textContent),
                               { polling: 20, timeout: 5000 });
    const [[screen], [pause], ...more] = await said();
    // A stop after other punctuation, or two stops that are no ellipsis.
    assert.ok(/Author, /.test(screen) && !/[,;:!?]\.|(?<!\.)\.\.(?!\.)/.test(screen), screen);
    assert.equal(pause, 'A pause of 10 seconds: keys typed now count after it.');
    assert.deepEqual(more, []);
    await page.$$eval('#announce p', paragraphs => { for (const each of paragraphs) each.dataset.seen = 'yes'; });
    await page.waitForFunction(() => /^8 s/.test(document.getElementById('status').textContent),
                               { polling: 20, timeout: 5000 });
    assert.deepEqual(await said(), [[screen, 'yes'], [pause, 'yes']], 'said once, not each second');

    await page.keyboard.down('Control');
    await page.keyboard.press('Pause');
    await page.keyboard.up('Control');
    const status = await page.$eval('#status', line => line.textContent);
    assert.match(status, /^\d+ s - Ctrl\+Break pressed: the program ends when the pause is over$/);
    assert.deepEqual((await said()).map(each => each[0]),
                     [screen, pause, 'Ctrl+Break pressed: the run ends when the pause is over.']);
    assert.equal(await exitStatus(page), 255);
  });

  test('a key typed during the pause is kept', async () => {
    const page = await openPage();
    await page.keyboard.press('Space');
    await new Promise(resolve => setTimeout(resolve, 300));
    await page.keyboard.press('Space');
    await new Promise(resolve => setTimeout(resolve, 700));
    assert.equal(await page.evaluate(() => Page.keyWaiter), null, 'still in the pause');
    const menu = replay('  ').rgb;
    assert.notDeepEqual(await canvasRgb(page), menu, 'the menu before the pause is over');
    await waitForKeyWait(page);
    assertSamePicture(await canvasRgb(page), menu, 'the menu after the pause, with no key pressed since');
  });

  // A phone, by taps alone: on the picture where any key goes on, and on the
  // on-screen keys, found by their accessible names.
  const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

  // Taps, then waits until the program waits for a key again or has ended
  // (a tap's click may come after the tap itself has returned).
  async function tapAndWait(page, element) {
    const waits = await page.evaluate(() => Page.keyWaits);
    await element.tap();
    await waitForNextKeyWait(page, waits);
  }

  // Until the program waits for a key again after `before` waits (or has
  // ended).
  function waitForNextKeyWait(page, before) {
    return page.waitForFunction(
        count => (Page.keyWaiter !== null && Page.keyWaits > count) ||
                 document.getElementById('status').dataset.exitStatus !== undefined,
        { polling: 20, timeout: 20000 }, before);
  }

  async function tapPicture(page) {
    await tapAndWait(page, await page.$('#screen'));
  }

  async function tapKeys(page, ...names) {
    for (const name of names) {
      const button = await page.$(`::-p-aria([name="${name}"][role="button"])`);
      assert.ok(button, `an on-screen key named ${name}`);
      await tapAndWait(page, button);
    }
  }

  // [what, the keys tapped after the title and credits, taps on the picture
  // after them, the status, the replay's script]
  const kPhoneRuns = [
    ['the typical run', ['Two points (C)', '1', 'Enter', '2', 'Enter', '4', 'Enter', '3', 'Enter'], 2, 0,
     '  c1{Enter}2{Enter}4{Enter}3{Enter}  '],
    ['a bad number', ['Two points (C)', '1', '.', '.', 'Enter'], 0, 106, '  c1..{Enter}'],
    ['Ctrl+Break', ['Two points (C)', '1', 'Stop (Ctrl+Break)'], 0, 255, '  c1{Ctrl+Break}'],
  ];
  for (const [what, keys, picture_taps, status, script] of kPhoneRuns) {
    test(`on a phone by taps alone, ${what} ends with ${status} and the replay's picture`, async () => {
      const page = await openPage('', kPhone);
      await tapPicture(page);
      await tapPicture(page);
      const menuKeys = await page.$$eval('#menu-keys button', buttons => buttons.map(button => button.textContent));
      assert.deepEqual(menuKeys, ['Two points (C)', 'Rise, run and intercept (E)']);
      await tapKeys(page, ...keys);
      for (let i = 0; i < picture_taps; ++i) await tapPicture(page);
      assert.equal(await exitStatus(page), status);
      const expected = replay(script);
      assert.equal(expected.status, status);
      const saved = await page.evaluate(async () => {
        const bytes = new Uint8Array(await (await Page.pictureBlob()).arrayBuffer());
        let text = '';
        for (const byte of bytes) text += String.fromCharCode(byte);
        return btoa(text);
      });
      assert.ok(Buffer.from(saved, 'base64').equals(expected.png), 'the saved picture is the replay\'s');
      if (status === 255) assert.deepEqual(await screenLines(page), ['1^C', 'What is the first X coordinate?']);
      assert.deepEqual(page.errors, []);
    });
  }

  test('on a phone, the device\'s own keyboard types the numbers in a field, edits and all', async () => {
    const page = await openPage('', kPhone);
    await tapPicture(page);
    await tapPicture(page);
    const shown = () => page.$eval('#device-typing', typing => !typing.hidden);
    assert.equal(await shown(), false, 'no field at the menu');
    await tapKeys(page, 'Two points (C)');
    assert.equal(await shown(), true, 'the field at a number prompt');
    assert.equal(await page.$eval('#device-field', field => field.inputMode), 'decimal');
    assert.ok(await page.$('::-p-aria([name="Or type with this device\'s keyboard:"][role="textbox"])'));
    await assertAxeClean(page, 'a prompt with the field');
    await (await page.$('#device-field')).tap();
    const type = async (...keys) => {
      for (const key of keys) {
        const waits = await page.evaluate(() => Page.keyWaits);
        if (key.length === 1) await page.keyboard.type(key);
        else await page.keyboard.press(key);
        await waitForNextKeyWait(page, waits);
      }
    };
    const field = () => page.$eval('#device-field', element => element.value);

    // Typing and deleting in the field: 15, Backspace, Enter is 1, Enter.
    await type('1', '5');
    assert.deepEqual(await screenLines(page), ['15', 'What is the first X coordinate?']);
    await type('Backspace');
    assert.equal(await field(), '1');
    await type('Enter');
    assert.equal(await field(), '', 'a new prompt, an empty field');
    // A suggestion taken replaces the field's text: 7 becomes 2.
    await type('7');
    const waits = await page.evaluate(() => Page.keyWaits);
    await page.$eval('#device-field', element => {
      element.value = '2';
      element.dispatchEvent(new InputEvent('input', { inputType: 'insertReplacementText', data: '2' }));
    });
    await waitForNextKeyWait(page, waits);
    assert.deepEqual((await screenLines(page)).slice(0, 1), ['2']);
    await type('Enter');
    // The field shows the program's line, whoever typed it: the field's 2,
    // the on-screen -, the field's 5 is 2-5; three of the device's
    // Backspaces clear it, and 4 is the number.
    await type('2');
    await tapKeys(page, '-');
    assert.equal(await field(), '2-');
    await (await page.$('#device-field')).tap();
    await type('5');
    assert.equal(await field(), '2-5');
    assert.equal(await page.$eval('#typed-line', line => line.textContent), '2-5');
    assert.deepEqual((await screenLines(page)).slice(0, 1), ['2-5']);
    await type('Backspace', 'Backspace', 'Backspace');
    assert.equal(await field(), '');
    await type('4');
    await (await page.$('#device-field')).tap();
    await type('Enter', '3', 'Enter');

    // The graph: the field goes, and the picture has the focus again.
    assert.equal(await shown(), false, 'no field at the graph');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    await tapPicture(page);
    await tapPicture(page);
    assert.equal(await exitStatus(page), 0);
    assertSamePicture(await canvasRgb(page), replay('  c1{Enter}2{Enter}4{Enter}3{Enter}  ').rgb, 'the end');
    assert.deepEqual(page.errors, []);
  });

  test('on a phone, Hear the line is a tap away at the graph, 44 px or more, and plays the line', async () => {
    const page = await openPage('', kPhone, listenToAudio);
    await tapPicture(page);
    await tapPicture(page);
    await tapKeys(page, 'Two points (C)', '1', 'Enter', '2', 'Enter', '4', 'Enter', '3', 'Enter');
    const hear = await page.$('::-p-aria([name="Hear the line"][role="button"])');
    assert.ok(hear, 'Hear the line at the graph');
    await hear.scrollIntoView();
    const reachable = await hear.evaluate(button => {
      const box = button.getBoundingClientRect();
      const at = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      return { width: box.width, height: box.height, seen: at === button };
    });
    assert.ok(reachable.seen && reachable.width >= 44 && reachable.height >= 44, JSON.stringify(reachable));
    const waits = await page.evaluate(() => Page.keyWaits);
    await hear.tap();
    await page.waitForFunction(() => document.getElementById('hear-line').getAttribute('aria-pressed') === 'true',
                               { polling: 20, timeout: 5000 });
    const heard = await takeHeard(page);
    assert.ok(heard.pitch.length >= 2 && heard.pitch.at(-1)[0] > heard.pitch[0][0], JSON.stringify(heard.pitch));
    assert.equal(await page.evaluate(() => Page.keyWaits), waits, 'the tap went on nowhere');
    // Over by itself after the sweep.
    await page.waitForFunction(() => document.getElementById('hear-line').getAttribute('aria-pressed') === 'false',
                               { polling: 50, timeout: 5000 });
    assert.deepEqual(page.errors, []);
  });

  test('on a phone, the number keys offer A-F on a second panel; a double tap does not zoom', async () => {
    const page = await openPage('', kPhone);
    await tapPicture(page);
    await tapPicture(page);
    await tapKeys(page, 'Two points (C)', '1', 'E', '$');
    assert.equal(await page.$('::-p-aria([name="A"][role="button"])'), null);
    await (await page.$('::-p-aria([name="A–F"][role="button"])')).tap();
    await page.waitForSelector('::-p-aria([name="A"][role="button"])');
    await tapKeys(page, 'A');
    assert.deepEqual(await screenLines(page), ['1E$A', 'What is the first X coordinate?']);
    const actions = await page.$$eval('#screen, #keys button', elements =>
      [...new Set(elements.map(element => getComputedStyle(element).touchAction))]);
    assert.deepEqual(actions, ['manipulation']);
  });
});

// One at a time, after the runs above, so no other page competes with the
// timings and nothing else sees the network go.
describe('the page in Chromium, alone', { concurrency: false, timeout: 120000 }, () => {
  // The bench: the page's size, and how soon its first picture comes next to
  // a blank page that lights one rectangle of a canvas of the same size, loads
  // interleaved: cold (each load in a fresh profile: no cache, no service
  // worker), warm (reloads in one profile, the page's files from its
  // service worker's cache, the blank page's from the HTTP cache), and warm
  // with the worker stopped before each reload, as a browser stops an idle
  // one, so that it has to start again.
  test('the page is under 150 KB gzipped; how soon its first picture comes next to a blank canvas page', async t => {
    let total = 0;
    for (const file of fs.readdirSync(webDir)) {
      // What the browser is sent: each file once, not its precompressed copies as well.
      if (/\.(gz|br)$/.test(file)) continue;
      total += zlib.gzipSync(fs.readFileSync(path.join(webDir, file)), { level: 9 }).length;
    }
    t.diagnostic(`the page's files: ${total} bytes (${(total / 1000).toFixed(1)} KB) gzipped`);
    assert.ok(total < 150 * 1000, `${total} bytes`);

    const blank = fs.mkdtempSync(path.join(scratch, 'blank-'));
    fs.writeFileSync(path.join(blank, 'index.html'),
                     '<!doctype html><html lang="en"><title>blank</title><canvas id="c" width="640" height="480"></canvas>' +
                     '<script src="blank.js"></script></html>');
    fs.writeFileSync(path.join(blank, 'blank.js'),
                     'const c = document.getElementById("c").getContext("2d", { alpha: false });' +
                     'c.fillStyle = "#fff"; c.fillRect(10, 10, 100, 50); window.firstPicture = performance.now();');
    const blankServer = await serve(blank);
    const blankAddress = `http://127.0.0.1:${blankServer.address().port}/`;
    const theirsAt = async page => {
      await page.waitForFunction(() => window.firstPicture !== undefined, { polling: 10 });
      return page.evaluate(() => window.firstPicture);
    };
    const oursAt = async page => {
      await waitForKeyWait(page);
      return page.evaluate(() => Page.timings.firstPicture);
    };
    const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
    const kLoads = 9;

    const cold = { ours: [], theirs: [] };
    for (let i = 0; i < kLoads; ++i) {
      for (const [address, at, times] of [[blankAddress, theirsAt, cold.theirs], [`${origin}/`, oursAt, cold.ours]]) {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.goto(address);
        times.push(await at(page));
        await context.close();
      }
    }
    const warm = { ours: [], theirs: [] };
    const stopped = { ours: [], theirs: [] };
    const context = await browser.createBrowserContext();
    const theirPage = await context.newPage();
    const ourPage = await context.newPage();
    await theirPage.goto(blankAddress);
    await ourPage.goto(`${origin}/`);
    await ourPage.waitForFunction(() => navigator.serviceWorker.controller !== null, { polling: 50, timeout: 20000 });
    const workers = await ourPage.createCDPSession();
    await workers.send('ServiceWorker.enable');
    for (const [times, stop] of [[warm, false], [stopped, true]]) {
      for (let i = 0; i < kLoads; ++i) {
        // Each page is the shown tab while it loads: a tab in the background
        // is not laid out or painted, and would load sooner for it.
        await theirPage.bringToFront();
        await theirPage.reload();
        times.theirs.push(await theirsAt(theirPage));
        if (stop) await workers.send('ServiceWorker.stopAllWorkers');
        await ourPage.bringToFront();
        await ourPage.reload();
        times.ours.push(await oursAt(ourPage));
      }
    }
    await workers.detach();
    await context.close();
    blankServer.close();
    // Reported, not held to: on a loaded machine the same build's ratio moves
    // by up to a fifth from one run to the next (the page's own loads by a
    // factor of two), so no bound would be both tight and reliable.
    for (const [what, times] of [['cold', cold], ['warm', warm], ['warm, the worker stopped', stopped]]) {
      t.diagnostic(`first picture, ${what}: the page ${median(times.ours).toFixed(1)} ms, a blank canvas page ` +
                   `${median(times.theirs).toFixed(1)} ms after navigation (medians of ${kLoads}): ` +
                   `${(median(times.ours) / median(times.theirs)).toFixed(2)} x`);
    }
  });

  test('a #keys= link plays the typical run at once and hands over; Share gives the link back', async t => {
    const keys = '  c1{Enter}2{Enter}4{Enter}3{Enter}';
    const page = await openPage(`#keys=${encodeURIComponent(keys)}`);
    const graph = replay(keys);
    assertSamePicture(await canvasRgb(page), graph.rgb, 'the link\'s graph');
    const elapsed = await page.evaluate(() => Page.timings.linkPlayed);
    t.diagnostic(`the link's graph shown ${elapsed.toFixed(0)} ms after navigation`);
    assert.ok(elapsed < 2000, `${elapsed} ms`);
    assert.equal(await page.$eval('#note', note => note.textContent),
                 'The link\'s keys were played; the run waits after the graph, and it is yours from here.');

    await press(page, 'Space');
    await page.click('#share');
    await page.waitForFunction(() => document.getElementById('note').textContent.includes('#keys='),
                               { polling: 20, timeout: 5000 });
    const link = await page.evaluate(() => navigator.clipboard.readText());
    assert.ok((await page.$eval('#note', note => note.textContent)).includes(link), 'the link is shown too');
    // The window's --record file writes the same script: Enter as a line break.
    assert.equal(decodeURIComponent(new URL(link).hash.slice('#keys='.length)), '  c1\n2\n4\n3\n ');
    assert.deepEqual(page.errors, []);
  });

  // Two blanks to the menu, then keys the menu ignores, each of which has
  // the program draw the menu again: the page shows only the last picture,
  // and lets the browser draw a frame while the keys are typed.
  test('a link of 100,000 keys plays in under a second, with a frame at least every 100 ms', async t => {
    const keys = `  ${'x'.repeat(100000)}`;
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    try {
      await page.evaluateOnNewDocument(() => {
        window.frameTimes = [];
        const frame = now => { window.frameTimes.push(now); requestAnimationFrame(frame); };
        requestAnimationFrame(frame);
      });
      await page.goto(`${origin}/#keys=${encodeURIComponent(keys)}`);
      await page.waitForFunction(() => typeof Page !== 'undefined' && Page.timings.linkPlayed !== null &&
                                       Page.keyWaiter !== null, { polling: 20, timeout: 60000 });
      const { asked, played, gap } = await page.evaluate(() => {
        const { linkAsked, linkPlayed } = Page.timings;
        // The frames drawn while the keys were typed, and one on each side.
        const times = [linkAsked, ...window.frameTimes.filter(time => time > linkAsked && time < linkPlayed), linkPlayed];
        return { asked: linkAsked, played: linkPlayed,
                 gap: Math.max(...times.slice(1).map((time, i) => time - times[i])) };
      });
      t.diagnostic(`100,000 keys played in ${(played - asked).toFixed(0)} ms; the longest time without a frame ` +
                   `${gap.toFixed(0)} ms`);
      assert.ok(played - asked < 1000, `${played - asked} ms`);
      assert.ok(gap <= 100, `${gap} ms without a frame`);
      assertSamePicture(await canvasRgb(page), replay(keys).rgb, 'the menu after the link');
      assert.equal(await page.$eval('#note', note => note.textContent),
                   'The link\'s keys were played; the run waits at the menu, and it is yours from here.');
      // The run is the user's from here.
      await press(page, 'c');
      assert.deepEqual((await screenLines(page)).slice(-1), ['What is the first X coordinate?']);
    } finally {
      await context.close();
    }
  });

  test('a key typed while a link plays comes after the link\'s keys, and Share\'s link holds it there', async () => {
    const keys = `  ${'x'.repeat(50000)}`;
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    try {
      // C at the first frame drawn while the link plays.
      await page.evaluateOnNewDocument(() => {
        const frame = () => {
          const timings = window.Page?.timings;
          if (timings && timings.linkAsked !== null && timings.linkPlayed === null && window.Module.calledRun) {
            document.getElementById('screen').dispatchEvent(
              new KeyboardEvent('keydown', { code: 'KeyC', key: 'c', bubbles: true, cancelable: true }));
            window.typedWhilePlaying = true;
            return;
          }
          requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
      });
      await page.goto(`${origin}/#keys=${encodeURIComponent(keys)}`);
      await page.waitForFunction(() => typeof Page !== 'undefined' && Page.timings.linkPlayed !== null &&
                                       Page.keyWaiter !== null, { polling: 20, timeout: 60000 });
      assert.equal(await page.evaluate(() => window.typedWhilePlaying), true, 'a key typed while the link played');
      assert.equal(await page.$eval('#note', note => note.textContent),
                   'The link\'s keys were played; the run waits at the prompt \'What is the first X coordinate?\', ' +
                   'and it is yours from here.');
      assertSamePicture(await canvasRgb(page), replay(`${keys}c`).rgb, 'the first question');
      assert.equal(await page.evaluate(() => window.UTF8ToString(window.Module._SlopewrightKeysSoFar())), `${keys}c`);
    } finally {
      await context.close();
    }
  });

  test('the page is installable: a manifest with its icons, rendered from the typical run', async () => {
    const manifest = JSON.parse(fs.readFileSync(path.join(webDir, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.name, 'Slopewright');
    assert.equal(manifest.short_name, 'Slopewright');
    assert.equal(manifest.display, 'standalone');
    assert.ok(manifest.start_url && manifest.background_color && manifest.theme_color);
    for (const size of [192, 512]) {
      for (const purpose of ['any', 'maskable']) {
        const icon = manifest.icons.find(each => each.sizes === `${size}x${size}` && each.purpose === purpose);
        assert.ok(icon, `a ${purpose} icon of ${size}`);
        const picture = decodePng(fs.readFileSync(path.join(webDir, icon.src)));
        assert.deepEqual([picture.width, picture.height], [size, size]);
      }
    }
    const page = await openPage();
    assert.equal(await page.$eval('link[rel=manifest]', link => link.getAttribute('href')), 'manifest.webmanifest');
  });

  test('after one visit the page starts offline; after a rebuild the next load runs the new build', async () => {
    const site = fs.mkdtempSync(path.join(scratch, 'site-'));
    fs.cpSync(webDir, site, { recursive: true });
    const asked = [];
    let own = await serve(site, 0, asked);
    const port = own.address().port;
    const stop = () => new Promise(resolve => { own.closeAllConnections(); own.close(resolve); });
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    try {
      page.on('pageerror', error => assert.fail(error.message));
      const build = () => page.$eval('meta[name=slopewright-build]', meta => meta.content);
      await page.goto(`http://127.0.0.1:${port}/`);
      await waitForKeyWait(page);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { polling: 50, timeout: 20000 });
      const first = await build();
      assert.match(first, /^[0-9a-f]{16}$/);

      // Online again, the build's own files come from the cache: the server
      // is asked only for the page, which may name a new build.
      asked.length = 0;
      await page.reload();
      await waitForKeyWait(page);
      assert.deepEqual(asked.filter(url => /^\/(page\.css|slopewright\.js|slopewright\.wasm)/.test(url)), [],
                       'the build\'s files from the cache');
      assert.ok(asked.includes('/'), 'the page itself from the network');
      // Chromium routes both itself: the files from the cache without running
      // the worker's script, the page raced with the network.
      const routes = await page.evaluate(() => [performance.getEntriesByType('navigation')[0],
        ...performance.getEntriesByType('resource').filter(entry => /\?build=/.test(entry.name))]
        .map(entry => `${new URL(entry.name).pathname} ${entry.workerMatchedSourceType}`));
      assert.deepEqual(routes.sort(), ['/ race-network-and-fetch-handler', '/page.css cache', '/slopewright.js cache',
                                       '/slopewright.wasm cache', '/early-compile.js cache'].sort());

      // No network and no server: the title from the cache.
      await page.setOfflineMode(true);
      await stop();
      await page.reload();
      await waitForKeyWait(page);
      assertSamePicture(await canvasRgb(page), replay('').rgb, 'the title offline');
      assert.equal(await build(), first);

      // A rebuild: new files and a new build name, with their hashes in
      // the worker, deployed in two steps. First the page and its worker
      // alone, the style sheet still the old build's.
      const rebuilt = 'feedfacefeedface';
      const read = file => fs.readFileSync(path.join(site, file), 'utf8');
      const sha256 = text => crypto.createHash('sha256').update(text).digest('hex');
      const index = read('index.html');
      const style = read('page.css');
      const newIndex = index.replaceAll(first, rebuilt);
      const newStyle = `${style}/* rebuilt */\n`;
      const newWorker = read('service-worker.js').replaceAll(first, rebuilt).replaceAll(sha256(index), sha256(newIndex))
          .replaceAll(sha256(style), sha256(newStyle));
      assert.ok(newWorker.includes(sha256(newStyle)), 'the worker names page.css by its hash');
      fs.writeFileSync(path.join(site, 'index.html'), newIndex);
      fs.writeFileSync(path.join(site, 'service-worker.js'), newWorker);
      asked.length = 0;
      own = await serve(site, port, asked);
      await page.setOfflineMode(false);
      await page.reload();
      await waitForKeyWait(page);
      assert.equal(await build(), rebuilt, 'the half-copied page runs');
      // Its worker fetches the files to check them, finds the old style
      // sheet and is refused: nothing is cached under the new build's name.
      const checkedStyle = () => asked.includes('/page.css');
      for (let tries = 0; !checkedStyle() && tries < 200; ++tries) await new Promise(resolve => setTimeout(resolve, 50));
      assert.ok(checkedStyle(), 'the new worker fetched page.css');
      await page.waitForFunction(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return registration.installing === null && registration.waiting === null;
      }, { polling: 50, timeout: 20000 });
      assert.deepEqual(await page.evaluate(() => caches.keys()), [`slopewright-${first}`], 'the old build\'s cache alone');
      assert.equal(await page.evaluate(async name => (await caches.match('page.css', { cacheName: name })) === undefined,
                                       `slopewright-${rebuilt}`), true, 'no page.css under the new build\'s name');

      // Then the rest of the deploy: the next visit installs the new build.
      fs.writeFileSync(path.join(site, 'page.css'), newStyle);
      asked.length = 0;
      await page.reload();
      await waitForKeyWait(page);
      assert.equal(await build(), rebuilt, 'the next load runs the new build');
      // ... on the new build's files alone, which the old worker left to the network.
      for (const file of ['page.css', 'slopewright.js', 'slopewright.wasm']) {
        assert.ok(asked.includes(`/${file}?build=${rebuilt}`), `${file} of the new build`);
      }
      // Its worker takes over with the new build's files, and only those.
      await page.waitForFunction(async expected => (await caches.keys()).join() === expected,
                                 { polling: 100, timeout: 20000 }, `slopewright-${rebuilt}`);
      await page.setOfflineMode(true);
      await stop();
      await page.reload();
      await waitForKeyWait(page);
      assert.equal(await build(), rebuilt);
      assert.match(await page.evaluate(async () => (await fetch('page.css')).text()), /rebuilt/);
    } finally {
      own.closeAllConnections();
      own.close();
      await context.close();
    }
  });
});
