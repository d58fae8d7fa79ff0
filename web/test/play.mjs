// The browser test: the whole-demo input of tests/e2e/demo played in
// headless chromium as real mouse and key events, with the game's clock in
// the test's hands (one update when the test says), and the event lines the
// page prints compared with the desktop runner's for the same input.
//
//   node web/test/play.mjs REPO [LANG...]     (run by ./web.sh test)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

const repo = process.argv[2];
const langs = process.argv.length > 3 ? process.argv.slice(3) : ['en'];
const web = path.join(repo, 'build-web');
const runner = process.env.YORIE_REPLAY || path.join(web, 'host', 'yorie-replay');
const shots = process.env.YORIE_WEB_SHOTS || '';
// Fewer updates for a quick look (YORIE_WEB_TICKS); the whole demo needs about 12,000.
const maxTicks = Number(process.env.YORIE_WEB_TICKS) || 13000;

// The input format of yorie-replay --input: stretches, each after a "wait".
function readInput(text) {
  const stretches = [{ armAt: 0, event: '', actions: [] }];
  for (let line of text.split('\n')) {
    line = line.replace(/#.*/, '').trim();
    if (!line) continue;
    const [t, verb, ...args] = line.split(/\s+/);
    const tick = Number(t);
    if (verb === 'wait') {
      stretches.push({ armAt: tick, event: args.join(' '), actions: [] });
      continue;
    }
    const out = stretches[stretches.length - 1].actions;
    if (verb === 'click') {
      out.push([tick, 'move', args], [tick, 'press', ['left']], [tick + 1, 'release', ['left']]);
    } else if (verb === 'tap') {
      out.push([tick, 'keydown', args], [tick + 1, 'keyup', args]);
    } else {
      out.push([tick, verb, args]);
    }
  }
  return stretches;
}

const keyCodes = { Z: 'KeyZ', ENTER: 'Enter', SPACE: 'Space', S: 'KeyS', Q: 'KeyQ' };
for (let i = 1; i <= 8; i++) keyCodes['F' + i] = 'F' + i;

function serve() {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = http.createServer((req, res) => {
    const file = path.join(web, path.normalize(decodeURIComponent(req.url.split('?')[0])).replace(/^\/+/, '') || 'index.html');
    if (!file.startsWith(web) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Content-Length': fs.statSync(file).size });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

function desktopEvents(input, dir) {
  const out = execFileSync(runner, ['--workdir', path.join(dir, 'desktop'), '--input', input, '--ticks', String(maxTicks),
    '--events'], { maxBuffer: 64 << 20, encoding: 'utf8' });
  return out.split('\n').filter((l) => l.startsWith('tick '));
}

// shotsAt: [tick, name] to screenshot the page after that update, in order.
async function playInBrowser(browser, base, text, lang, shotsAt) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1920, height: 1080, deviceScaleFactor: 1 });
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  // A fresh profile per language: no settings or slots from the one before.
  const ctxStorage = await page.target().createCDPSession();
  await ctxStorage.send('Storage.clearDataForOrigin', { origin: base, storageTypes: 'all' });
  await page.goto(base + '/index.html?test&monitor=1920', { waitUntil: 'load' });
  await page.waitForFunction(() => window.yorie && document.getElementById('loading').hidden, { timeout: 120000 });
  await page.evaluate(() => { window.yorie.lines = []; });

  const stretches = readInput(text);
  let stretch = 0, armedAt = 0;
  const due = [];  // [tick, verb, args], kept sorted by tick
  const queue = (base0) => {
    for (const [t, v, a] of stretches[stretch].actions) due.push([base0 + t, v, a]);
    due.sort((x, y) => x[0] - y[0]);
    if (stretch + 1 < stretches.length) armedAt = base0 + stretches[stretch + 1].armAt;
  };
  queue(0);
  const events = [];
  const awaited = (e, w) => e === w || e.startsWith(w + ' ');
  const toPage = async (x, y) => page.evaluate((x, y) => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return [r.left + (x + 0.5) * r.width / c.width, r.top + (y + 0.5) * r.height / c.height];
  }, x, y);
  let tick = 1;
  let buttons = { left: false, right: false };
  while (tick <= maxTicks) {
    while (due.length && due[0][0] <= tick) {
      const [, verb, args] = due.shift();
      if (verb === 'move') {
        const [px, py] = await toPage(Number(args[0]), Number(args[1]));
        await page.mouse.move(px, py);
      } else if (verb === 'press' || verb === 'release') {
        const down = verb === 'press';
        if (buttons[args[0]] !== down) await (down ? page.mouse.down({ button: args[0] }) : page.mouse.up({ button: args[0] }));
        buttons[args[0]] = down;
      } else if (verb === 'keydown') {
        await page.keyboard.down(keyCodes[args[0]]);
      } else if (verb === 'keyup') {
        await page.keyboard.up(keyCodes[args[0]]);
      } else if (verb === 'wheel') {
        await page.mouse.wheel({ deltaY: Number(args[0]) * 100 });
      } else if (verb === 'reply') {
        const at = await page.evaluate((id) => Module.ccall('yorie_test_reply_point', 'number', ['string'], [id]), args[0]);
        if (at < 0) {
          due.unshift([tick + 1, verb, args]);
          due.sort((x, y) => x[0] - y[0]);
          continue;
        }
        const [px, py] = await toPage(Math.floor(at / 65536), at % 65536);
        await page.mouse.move(px, py);
        await page.mouse.down({ button: 'left' });
        buttons.left = true;
        due.push([tick + 1, 'release', ['left']]);
        due.sort((x, y) => x[0] - y[0]);
        break;
      }
    }
    // Updates up to the next action, or until the awaited event comes.
    const until = Math.min(due.length ? due[0][0] - 1 : maxTicks, shotsAt.length ? shotsAt[0][0] : maxTicks, maxTicks);
    const want = stretch + 1 < stretches.length ? stretches[stretch + 1].event : null;
    const r = await page.evaluate((from, until, want, armedAt) => {
      const lines = window.yorie.lines;
      let t = from;
      for (; t <= until; t++) {
        const n = lines.length;
        if (!Module._yorie_test_step()) return { t, ended: true };
        if (want && t >= armedAt)
          for (let i = n; i < lines.length; i++) {
            const e = lines[i].replace(/^tick \d+ /, '');
            if (e === want || e.startsWith(want + ' ')) return { t, seen: true };
          }
      }
      return { t: t - 1 };
    }, tick, Math.max(until, tick), want, armedAt);
    tick = r.t + 1;
    if (r.seen) {
      stretch++;
      queue(r.t);
    }
    if (r.ended) break;
    while (shotsAt.length && shotsAt[0][0] <= r.t) {
      const [, name] = shotsAt.shift();
      if (shots) await page.screenshot({ path: path.join(shots, `web_${name}_${lang}.png`) });
    }
  }
  events.push(...(await page.evaluate(() => window.yorie.lines)).filter((l) => l.startsWith('tick ')));
  await page.close();
  return { events, problems, awaited };
}

const server = await serve();
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--window-size=1920,1080', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--autoplay-policy=no-user-gesture-required'],
});
let failed = false;
try {
  for (const lang of langs) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), `yorie-web-${lang}-`));
    const demo = path.join(repo, 'tests', 'e2e', 'demo');
    const text = fs.readFileSync(path.join(demo, `launch_${lang}.txt`), 'utf8') + fs.readFileSync(path.join(demo, 'play.txt'), 'utf8');
    const input = path.join(dir, 'input.txt');
    fs.writeFileSync(input, text);
    const want = desktopEvents(input, dir);
    const t0 = Date.now();
    // The language menu, and the title a second after it comes.
    const title = want.find((l) => / scene title\b/.test(l));
    const shotsAt = [[5, 'language_menu']];
    if (title) shotsAt.push([Number(title.split(' ')[1]) + 30, 'title']);
    const got = await playInBrowser(browser, base, text, lang, shotsAt);
    fs.writeFileSync(path.join(dir, 'desktop.events'), want.join('\n') + '\n');
    fs.writeFileSync(path.join(dir, 'web.events'), got.events.join('\n') + '\n');
    const same = want.length === got.events.length && want.every((l, i) => l === got.events[i]);
    console.log(`${lang}: ${got.events.length} events in ${((Date.now() - t0) / 1000).toFixed(0)} s: ` +
      (same ? 'the same as the desktop' : `DIFFERENT (diff ${dir}/desktop.events ${dir}/web.events)`));
    for (const p of got.problems) console.log(`${lang}: page error: ${p}`);
    if (!same || got.problems.length) failed = true;
  }
} finally {
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);
