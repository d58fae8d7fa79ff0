// The browser build's figures for docs/performance.md, in headless chromium
// on this machine, served locally (gzipped as ./web.sh serve sends it):
// what a first visit downloads, the time from navigation to the first frame,
// the CPU the page takes at rest on the language menu and on the title, and
// the time an update and its frame take, by scene, over the whole demo.
//
//   node web/test/measure.mjs REPO     (run by ./web.sh measure)
import fs from 'node:fs';
import path from 'node:path';

import { serve } from '../serve.mjs';
import { drive, launchBrowser, open } from './drive.mjs';


const repo = process.argv[2];
const web = path.join(repo, 'build-web');
const demo = path.join(repo, 'tests', 'e2e', 'demo');
const server = await serve(web);
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await launchBrowser();
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// CPU seconds of the browser and all its processes (renderer, GPU, ...).
function browserCpu() {
  const hz = 100;
  const all = fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d));
  const parent = new Map();
  const cpu = new Map();
  for (const pid of all) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(pid, f[1]);
      cpu.set(pid, (Number(f[11]) + Number(f[12])) / hz);
    } catch { /* gone */ }
  }
  const root = String(browser.process().pid);
  let sum = 0;
  for (const pid of cpu.keys()) {
    for (let p = pid; p && p !== '1' && p !== '0'; p = parent.get(p)) {
      if (p === root) { sum += cpu.get(pid); break; }
    }
  }
  return sum;
}

// The share of one core the browser's processes take over `secs`, and of it
// the page's main thread.
async function idleCpu(page, secs) {
  const cdp = await page.target().createCDPSession();
  await cdp.send('Performance.enable');
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const c0 = browserCpu(), m0 = await task(), t0 = Date.now();
  await sleep(secs * 1000);
  const c1 = browserCpu(), m1 = await task(), wall = (Date.now() - t0) / 1000;
  return { all: (c1 - c0) / wall, main: (m1 - m0) / wall };
}

const pct = (x) => `${(x * 100).toFixed(1)}%`;
try {
  // 1. A first visit, three times: bytes over the wire and the first frame.
  const loads = [];
  for (let i = 0; i < 3; i++) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1920, height: 1080 });
    const cdp = await page.target().createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Storage.clearDataForOrigin', { origin: base, storageTypes: 'all' });
    let bytes = 0;
    cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    await page.goto(base + '/index.html', { waitUntil: 'load' });
    await page.waitForFunction(() => window.yorie && window.yorie.firstFrameAt > 0, { timeout: 60000 });
    const first = await page.evaluate(() => window.yorie.firstFrameAt);
    loads.push({ bytes, first });
    if (i === 0) {
      // 2. At rest on the language menu.
      await sleep(2000);
      const cpu = await idleCpu(page, 10);
      console.log(`idle on the language menu: the browser ${pct(cpu.all)} of a core, the page's main thread ${pct(cpu.main)}`);
    }
    await page.close();
  }
  console.log(`first visit: ${(median(loads.map((l) => l.bytes)) / 1e6).toFixed(2)} MB transferred; ` +
    `navigation to the first frame ${loads.map((l) => (l.first / 1000).toFixed(2)).join(', ')} s`);

  // 3. The whole demo on the test's clock, timed by scene; then at rest on
  // the title, the clock handed back to the page.
  const page = await browser.newPage();
  await page.setViewport({ width: 1920, height: 1080 });
  await open(page, base, true);
  const times = new Map();
  const text = fs.readFileSync(path.join(demo, 'launch_en.txt'), 'utf8') + fs.readFileSync(path.join(demo, 'play.txt'), 'utf8');
  await drive(page, text, 13000, [], { times });
  const rows = [...times].map(([scene, ms]) => {
    const s = [...ms].sort((a, b) => a - b);
    return { scene, n: s.length, mean: s.reduce((a, b) => a + b, 0) / s.length, p95: s[Math.floor(s.length * 0.95)], max: s[s.length - 1] };
  }).sort((a, b) => b.mean - a.mean);
  console.log('an update and its frame on the test clock, by scene (ms):');
  for (const r of rows) console.log(`  ${r.scene.padEnd(22)} ${String(r.n).padStart(6)} updates  mean ${r.mean.toFixed(2)}  p95 ${r.p95.toFixed(2)}  max ${r.max.toFixed(1)}`);
  await page.close();

  const title = await browser.newPage();
  await title.setViewport({ width: 1920, height: 1080 });
  await open(title, base, true);
  const play = fs.readFileSync(path.join(demo, 'play.txt'), 'utf8').split('\n');
  const toTitle = fs.readFileSync(path.join(demo, 'launch_en.txt'), 'utf8') +
    play.slice(0, 1 + play.findIndex((l) => / wait scene title/.test(l))).join('\n') + '\n';
  await drive(title, toTitle, 2000, [], { stopAtEnd: true });
  await title.evaluate(() => Module._yorie_test_free_clock());
  await sleep(3000);
  const cpu = await idleCpu(title, 10);
  console.log(`idle on the title: the browser ${pct(cpu.all)} of a core, the page's main thread ${pct(cpu.main)}`);
  await title.close();
} finally {
  await browser.close();
  server.close();
}
