// The browser test: the whole-demo input of tests/e2e/demo played in
// headless chromium as real mouse and key events, with the game's clock in
// the test's hands (one update when the test says), and the event lines the
// page prints compared with the desktop runner's for the same input; three
// screenshots compared with the runner's. After the first language's demo
// the page is reloaded and the slot it saved is loaded from the title; last,
// a short run on the page's own clock.
//
//   node web/test/play.mjs REPO [LANG...]     (run by ./web.sh test)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { serve } from '../serve.mjs';
import { drive, launchBrowser, open } from './drive.mjs';


const repo = process.argv[2];
const langs = process.argv.length > 3 ? process.argv.slice(3) : ['en', 'ja', 'zh-cn', 'zh-tw'];
const web = path.join(repo, 'build-web');
const runner = process.env.YORIE_REPLAY || path.join(web, 'host', 'yorie-replay');
// Screenshots are kept here when set (else in the run's temporary folder).
const keep = process.env.YORIE_WEB_SHOTS || '';
// Fewer updates for a quick look (YORIE_WEB_TICKS); the whole demo needs about 12,000.
const maxTicks = Number(process.env.YORIE_WEB_TICKS) || 13000;
const demo = path.join(repo, 'tests', 'e2e', 'demo');

// The desktop runner's event lines for an input; shots: [[tick, file]].
function desktopEvents(input, workdir, ticks, shots = []) {
  const args = ['--workdir', workdir, '--input', input, '--ticks', String(ticks), '--events'];
  for (const [t, file] of shots) args.push('--shot', `${t}:${file}`);
  const out = execFileSync(runner, args, { maxBuffer: 64 << 20, encoding: 'utf8' });
  return out.split('\n').filter((l) => l.startsWith('tick '));
}

// Waits until the page's storage holds what the game wrote.
async function flushed(page) {
  await page.evaluate(() => window.yorie.persist());
  await page.waitForFunction(() => !window.yorie.syncing(), { timeout: 30000 });
}

function same(name, want, got, dir) {
  fs.writeFileSync(path.join(dir, `${name}.desktop.events`), want.join('\n') + '\n');
  fs.writeFileSync(path.join(dir, `${name}.web.events`), got.join('\n') + '\n');
  const ok = want.length > 0 && want.length === got.length && want.every((l, i) => l === got[i]);
  if (!ok) console.log(`  DIFFERENT: diff ${dir}/${name}.desktop.events ${dir}/${name}.web.events`);
  return ok;
}

// Screenshots compared by web/test/sameshot.py: it says how they differ.
function sameShots(pairs) {
  try {
    const out = execFileSync('/usr/bin/python3', [path.join(repo, 'web', 'test', 'sameshot.py'), ...pairs.flat()], { encoding: 'utf8' });
    process.stdout.write(out);
    return true;
  } catch (e) {
    process.stdout.write(String(e.stdout || e));
    return false;
  }
}

const server = await serve(web);
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await launchBrowser();
let failed = false;
const check = (ok, what) => {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failed = true;
};
try {
  for (const lang of langs) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), `yorie-web-${lang}-`));
    const shotDir = keep || dir;
    fs.mkdirSync(shotDir, { recursive: true });
    const launch = fs.readFileSync(path.join(demo, `launch_${lang}.txt`), 'utf8');
    const text = launch + fs.readFileSync(path.join(demo, 'play.txt'), 'utf8');
    const input = path.join(dir, 'play.txt');
    fs.writeFileSync(input, text);
    const workdir = path.join(dir, 'desktop');
    // Three moments: the language menu, the title a second after it came,
    // and the day a few seconds in (pictures, text and the clock at once).
    const probe = desktopEvents(input, path.join(dir, 'probe'), maxTicks);
    const at = (re, plus) => { const l = probe.find((e) => re.test(e)); return l ? Number(l.split(' ')[1]) + plus : 0; };
    const moments = [['language_menu', 5], ['title', at(/ scene title\b/, 30)], ['day', at(/ scene day 1\b/, 150)]]
      .filter(([, t]) => t > 0);
    const want = desktopEvents(input, workdir, maxTicks, moments.map(([n, t]) => [t, path.join(shotDir, `desktop_${n}_${lang}.png`)]));

    const page = await browser.newPage();
    await page.setViewport({ width: 1920, height: 1080, deviceScaleFactor: 1 });
    const problems = [];
    page.on('pageerror', (e) => problems.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
    const t0 = Date.now();
    await open(page, base, true);
    const got = await drive(page, text, maxTicks, moments.map(([n, t]) => [t, path.join(shotDir, `web_${n}_${lang}.png`)]));
    const secs = ((Date.now() - t0) / 1000).toFixed(0);
    check(same('play', want, got, dir), `${lang}: the demo's ${got.length} events in the browser equal the desktop's (${secs} s)`);
    check(sameShots(moments.map(([n]) => [path.join(shotDir, `desktop_${n}_${lang}.png`), path.join(shotDir, `web_${n}_${lang}.png`)])),
      `${lang}: screenshots at ${moments.map(([n, t]) => `${n} (${t})`).join(', ')}`);

    if (lang === langs[0]) {
      // The slot the demo end saved survives a reload of the page: loaded
      // from the title as on the desktop, from the desktop's own slot.
      await flushed(page);
      const load = launch + fs.readFileSync(path.join(demo, 'load.txt'), 'utf8') + '40 move 960 212\n50 click 960 212\n1 wait scene\n';
      const loadInput = path.join(dir, 'load.txt');
      fs.writeFileSync(loadInput, load);
      const wantLoad = desktopEvents(loadInput, workdir, 300);
      await open(page, base, false);
      const gotLoad = await drive(page, load, 300, []);
      check(same('load', wantLoad, gotLoad, dir) && gotLoad.some((l) => / scene demoend\b/.test(l)),
        `${lang}: after a reload the slot saved at the demo end loads from the title (${gotLoad.length} events)`);
    }
    for (const p of problems) console.log(`${lang}: page error: ${p}`);
    if (problems.length) failed = true;
    await page.close();
  }

  // The page's own clock: the language chosen and the preface reached as a
  // player would, at about 30 updates a second.
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  const cdp = await page.target().createCDPSession();
  await cdp.send('Storage.clearDataForOrigin', { origin: base, storageTypes: 'all' });
  await page.goto(base + '/index.html?events', { waitUntil: 'load' });
  await page.waitForFunction(() => window.yorie && window.yorie.running, { timeout: 120000 });
  const lastTick = () => page.evaluate(() => Module._yorie_test_ticks());
  await new Promise((ok) => setTimeout(ok, 500));
  const [px, py] = await page.evaluate(() => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + (570 + 0.5) * r.height / 1080];
  });
  await page.mouse.click(px, py);
  const t0 = Date.now();
  await page.waitForFunction(() => window.yorie.lines.some((l) => / scene preface\b/.test(l)), { timeout: 30000 })
    .catch(() => {});
  const t1 = await lastTick();
  await new Promise((ok) => setTimeout(ok, 3000));
  const t2 = await lastTick();
  const ups = (t2 - t1) / 3;
  const reached = await page.evaluate(() => window.yorie.lines.some((l) => / scene preface\b/.test(l)));
  check(reached && ups > 20 && ups < 40,
    `real clock: the preface came ${((Date.now() - t0) / 1000 - 3).toFixed(1)} s after the click, then ${ups.toFixed(0)} updates a second`);
  await page.close();
} finally {
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);
