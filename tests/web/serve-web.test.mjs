// scripts/serve-web.py, the server of `make serve-web`, on the built page:
// the headers a deploy sends (compression from the build's copies, caching
// by the build's name, the policy with frame-ancestors) and what it refuses.
//
// Needs SLOPEWRIGHT_WEB_DIR (the built page, with its .gz copies).
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const webDir = process.env.SLOPEWRIGHT_WEB_DIR;
if (!webDir) throw new Error('set SLOPEWRIGHT_WEB_DIR');
const here = path.dirname(fileURLToPath(import.meta.url));
const build = /const kBuild = '([0-9a-f]+)';/.exec(fs.readFileSync(path.join(webDir, 'service-worker.js'), 'utf8'))[1];

let server;
let origin;

before(async () => {
  server = spawn('python3', [path.join(here, '../../scripts/serve-web.py'), '--port', '0', webDir],
                 { stdio: ['ignore', 'pipe', 'ignore'] });
  origin = await new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', chunk => {
      said += chunk;
      const address = /http:\/\/127\.0\.0\.1:\d+/.exec(said);
      if (address) resolve(address[0]);
    });
    server.on('exit', status => reject(new Error(`serve-web.py ended with status ${status}`)));
  });
});

after(() => server?.kill());

// Node's fetch decodes what it is sent.
async function get(address, headers = {}) {
  const response = await fetch(`${origin}${address}`, { headers });
  return { status: response.status, headers: response.headers, bytes: Buffer.from(await response.arrayBuffer()) };
}

test('each file as the browser accepts it, cached by the build\'s name, with the policy as a header', async () => {
  const wasm = fs.readFileSync(path.join(webDir, 'slopewright.wasm'));
  // [address, Accept-Encoding, Content-Encoding sent, Cache-Control]
  const cases = [
    [`/slopewright.wasm?build=${build}`, 'gzip', 'gzip', 'public, max-age=31536000, immutable'],
    [`/slopewright.wasm?build=${build}`, 'identity', null, 'public, max-age=31536000, immutable'],
    ['/slopewright.wasm?build=0000000000000000', 'gzip', 'gzip', 'no-cache'],
    ['/slopewright.wasm', 'gzip;q=0', null, 'no-cache'],
  ];
  for (const [address, accepted, encoding, cache] of cases) {
    const what = `${address} for ${accepted}`;
    const response = await fetch(`${origin}${address}`, { headers: { 'Accept-Encoding': accepted } });
    assert.equal(response.status, 200, what);
    assert.equal(response.headers.get('content-encoding'), encoding, what);
    assert.equal(response.headers.get('cache-control'), cache, what);
    assert.equal(response.headers.get('content-type'), 'application/wasm', what);
    assert.equal(response.headers.get('vary'), 'Accept-Encoding', what);
    assert.deepEqual(Buffer.from(await response.arrayBuffer()), wasm, `${what}: the program's bytes`);
  }
  if (fs.existsSync(path.join(webDir, 'index.html.br'))) {
    const page = await fetch(`${origin}/`, { headers: { 'Accept-Encoding': 'gzip, br' } });
    assert.equal(page.headers.get('content-encoding'), 'br', 'brotli first where the build wrote it');
  }
  const page = await get('/', { 'Accept-Encoding': 'gzip' });
  assert.equal(page.headers.get('content-type'), 'text/html; charset=utf-8');
  assert.equal(page.headers.get('cache-control'), 'no-cache');
  assert.match(page.headers.get('content-security-policy'), /^default-src 'self'; .*frame-ancestors 'none'$/);
  assert.equal(page.headers.get('x-content-type-options'), 'nosniff');
  assert.match(page.bytes.toString('utf8'), /<meta name="slopewright-build" content="[0-9a-f]{16}">/);
  // The build's copy is the page, compressed.
  assert.deepEqual(zlib.gunzipSync(fs.readFileSync(path.join(webDir, 'index.html.gz'))),
                   fs.readFileSync(path.join(webDir, 'index.html')));

  const again = await get('/', { 'If-None-Match': page.headers.get('etag'), 'Accept-Encoding': 'gzip' });
  assert.equal(again.status, 304, 'revalidated by its ETag');
  assert.equal(again.bytes.length, 0);
});

// The status for a path sent as it is (fetch would resolve its dots first).
function statusOf(rawPath) {
  return new Promise((resolve, reject) => {
    http.get(`${origin}/`, { path: rawPath }, response => {
      response.resume();
      resolve(response.statusCode);
    }).on('error', reject);
  });
}

test('nothing outside the folder, nothing of an unknown kind, and no copy asked for by its own name', async () => {
  // The page's template, beside the built folder in the source tree.
  for (const address of ['/../programs/page/index.html', '/../CMakeLists.txt', '/%2e%2e/%2e%2e/etc/passwd',
                         '/missing.js', '/index.html.gz', '/slopewright.wasm.br']) {
    assert.equal(await statusOf(address), 404, address);
  }
  assert.equal(await statusOf('/index.html'), 200);
});
