// Takes the README's pictures of the page: the typical Coordinates run's
// graph in headless Chromium, on a desktop or, with a size, a pixel ratio
// and "touch", as a phone or tablet shows it ("desk" for no touch); with
// "title", the title; with "prompt", the first number prompt instead, 1
// typed (on a touch screen in the field for the device's keyboard).
// Usage (after make web, with the page served):
//   node tests/web/screenshot.mjs http://127.0.0.1:8000/ docs/page.png
//   node tests/web/screenshot.mjs http://127.0.0.1:8000/ docs/page-phone.png 390x844@3 touch
//   node tests/web/screenshot.mjs http://127.0.0.1:8000/ docs/page-phone-prompt.png 390x844@3 touch prompt
//   node tests/web/screenshot.mjs http://127.0.0.1:8000/ docs/page-phone-title.png 390x844@3 touch title
import puppeteer from 'puppeteer-core';

const [url, out, size, touch, at] = process.argv.slice(2);
const viewport = /^(\d+)x(\d+)(?:@(\d+(?:\.\d+)?))?$/.exec(size || '760x560');
if (!url || !out || !viewport || (touch !== undefined && !['touch', 'desk'].includes(touch)) ||
    (at !== undefined && !['title', 'prompt'].includes(at))) {
  console.error('usage: screenshot.mjs URL OUT.png [WIDTHxHEIGHT[@RATIO] [touch|desk [title|prompt]]]');
  process.exit(2);
}
const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
              '--no-first-run', '--disable-quic'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: process.env.SLOPEWRIGHT_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args,
  defaultViewport: { width: Number(viewport[1]), height: Number(viewport[2]),
                     deviceScaleFactor: Number(viewport[3] || 1), isMobile: touch === 'touch', hasTouch: touch === 'touch' },
});
const page = await browser.newPage();
await page.goto(url);
const atKeyWait = () => page.waitForFunction(() => typeof Page !== 'undefined' && Page.keyWaiter !== null, { polling: 20 });
await atKeyWait();
const kKeys = { title: [], prompt: ['Space', 'Space', 'c'],
                graph: ['Space', 'Space', 'c', '1', 'Enter', '2', 'Enter', '4', 'Enter', '3', 'Enter'] };
const keys = kKeys[at || 'graph'];
for (const key of keys) {
  await page.keyboard.press(key);
  await atKeyWait();
}
if (at === 'prompt' && touch !== 'touch') {
  await page.keyboard.press('1');
  await atKeyWait();
} else if (at === 'prompt') {
  await page.focus('#device-field');
  await page.keyboard.type('1');
  await atKeyWait();
}
await page.screenshot({ path: out });
await browser.close();
