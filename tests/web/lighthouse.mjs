// Lighthouse, the web's own audit, on the built page as a deploy serves it
// (scripts/serve-web.py: compressed, cached, its policy as a header), on
// Lighthouse's throttled phone: three runs, their medians printed and held
// to performance >= 0.95, accessibility, best practices and SEO 1.0, and a
// cumulative layout shift of at most 0.05. `make lighthouse` runs it (about
// 40 s, so not part of `make test-web`).
//   node lighthouse.mjs WEB_DIR   (SLOPEWRIGHT_CHROMIUM: the browser, by default /usr/bin/chromium)
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = process.argv[2];
if (!webDir) {
  console.error('usage: node lighthouse.mjs WEB_DIR');
  process.exit(2);
}
const chromium = process.env.SLOPEWRIGHT_CHROMIUM || '/usr/bin/chromium';
const kRuns = 3;
// [category or audit, what it is called here, the least (or, for the shift, the most) it may be]
const kScores = [['performance', 'performance', 0.95], ['accessibility', 'accessibility', 1],
                 ['best-practices', 'best practices', 1], ['seo', 'SEO', 1]];
const kMostShift = 0.05;

// The project's server on a free port of the loopback interface.
function startServer() {
  const server = spawn('python3', [path.join(here, '../../scripts/serve-web.py'), '--port', '0', webDir],
                       { stdio: ['ignore', 'pipe', 'pipe'] });
  // Its log of requests, shown only if it ends early.
  let logged = '';
  server.stderr.on('data', chunk => { logged += chunk; });
  return new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', chunk => {
      said += chunk;
      const address = /http:\/\/127\.0\.0\.1:\d+\//.exec(said);
      if (address) resolve({ server, address: address[0] });
    });
    server.on('exit', status => reject(new Error(`serve-web.py ended with status ${status}:\n${logged}`)));
  });
}

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'slopewright-lighthouse-'));
const { server, address } = await startServer();
const runs = [];
try {
  for (let i = 0; i < kRuns; ++i) {
    const report = path.join(scratch, `run-${i}.json`);
    const run = spawnSync(path.join(here, 'node_modules/.bin/lighthouse'), [
      address, '--quiet', `--chrome-flags=--headless=new --no-sandbox --disable-gpu`,
      '--only-categories=performance,accessibility,best-practices,seo', '--output=json', `--output-path=${report}`,
    ], { env: { ...process.env, CHROME_PATH: chromium }, stdio: 'inherit' });
    if (run.status !== 0) throw new Error(`lighthouse ended with status ${run.status}`);
    const result = JSON.parse(fs.readFileSync(report, 'utf8'));
    runs.push({
      scores: Object.fromEntries(kScores.map(([id]) => [id, result.categories[id].score])),
      shift: result.audits['cumulative-layout-shift'].numericValue,
      paint: result.audits['largest-contentful-paint'].numericValue,
      failing: Object.values(result.categories).flatMap(category => category.auditRefs)
        .filter(ref => ref.weight > 0 && result.audits[ref.id].score !== null && result.audits[ref.id].score < 1)
        .map(ref => ref.id),
    });
  }
} finally {
  server.kill();
  fs.rmSync(scratch, { recursive: true, force: true });
}

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const failures = [];
for (const [id, name, least] of kScores) {
  const score = median(runs.map(run => run.scores[id]));
  console.log(`lighthouse: ${name} ${score.toFixed(2)} (runs: ${runs.map(run => run.scores[id].toFixed(2)).join(', ')})`);
  if (score < least) failures.push(`${name} ${score} < ${least}`);
}
const shift = median(runs.map(run => run.shift));
console.log(`lighthouse: cumulative layout shift ${shift.toFixed(3)}, largest contentful paint ` +
            `${(median(runs.map(run => run.paint)) / 1000).toFixed(1)} s (medians of ${kRuns})`);
if (shift > kMostShift) failures.push(`layout shift ${shift} > ${kMostShift}`);
const below = [...new Set(runs.flatMap(run => run.failing))];
if (below.length) console.log(`lighthouse: audits below 1 in some run: ${below.join(', ')}`);
if (failures.length) {
  console.error(`lighthouse: ${failures.join('; ')}`);
  process.exit(1);
}
