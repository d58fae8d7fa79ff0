// Playing an input file (the format of yorie-replay --input) in the page
// as real mouse and key events, one update at a time on the test's clock.
// Shared by the browser test (play.mjs) and the measurements (measure.mjs).
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

// Headless chromium on a desktop-sized screen.
export function launchBrowser() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    protocolTimeout: 600000,
    args: ['--no-sandbox', '--window-size=1920,1080', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      // A desktop monitor, as the desktop runner's --monitor 1920 (headless chromium's own screen is 800x600).
      '--screen-info={1920x1080}'],
  });
}

// The input format of yorie-replay --input: stretches, each after a "wait".
export function readInput(text) {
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

// The input files' key names (platform/input.cpp) as the browser's key codes.
const keyCodes = { ENTER: 'Enter', SPACE: 'Space', ESC: 'Escape', UP: 'ArrowUp', DOWN: 'ArrowDown',
  LEFT: 'ArrowLeft', RIGHT: 'ArrowRight', TAB: 'Tab', SHIFT: 'Shift' };
for (const k of 'ZSQHA') keyCodes[k] = 'Key' + k;
for (let i = 1; i <= 9; i++) keyCodes[String(i)] = 'Digit' + i;
for (let i = 1; i <= 8; i++) keyCodes['F' + i] = 'F' + i;

// Opens the page on the test's clock and waits for its first frame. A fresh
// page starts from empty storage (no settings, no slots).
export async function open(page, base, fresh) {
  if (fresh) {
    const cdp = await page.target().createCDPSession();
    await cdp.send('Storage.clearDataForOrigin', { origin: base, storageTypes: 'all' });
    await cdp.detach();
    await page.goto(base + '/index.html?test&monitor=1920', { waitUntil: 'load' });
  } else {
    await page.reload({ waitUntil: 'load' });
  }
  await page.waitForFunction(() => window.yorie && window.yorie.running, { timeout: 120000 });
}

// Plays an input on an open page, one update at a time; shotsAt: [[tick,
// file]] in order, the canvas saved after that update. The event lines
// printed since the page opened. With `times` (a Map), the milliseconds each
// update and its frame took are gathered by scene; with `stopAtEnd` the run
// ends once the input has nothing more to do.
export async function drive(page, text, ticks, shotsAt, { times = null, stopAtEnd = false } = {}) {
  const stretches = readInput(text);
  let stretch = 0, armedAt = 0;
  const due = [];  // [tick, verb, args], kept sorted by tick
  const queue = (from) => {
    for (const [t, v, a] of stretches[stretch].actions) due.push([from + t, v, a]);
    due.sort((x, y) => x[0] - y[0]);
    if (stretch + 1 < stretches.length) armedAt = from + stretches[stretch + 1].armAt;
  };
  queue(0);
  const canvas = await page.$('#canvas');
  const toPage = async (x, y) => page.evaluate((x, y) => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return [r.left + (x + 0.5) * r.width / c.width, r.top + (y + 0.5) * r.height / c.height];
  }, x, y);
  const buttons = { left: false, right: false };
  let tick = 1;
  while (tick <= ticks) {
    if (stopAtEnd && !due.length && stretch + 1 >= stretches.length) break;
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
        // Clicked where the reply is once it can be picked, as the runner does.
        const at = await page.evaluate((id) => Module.ccall('yorie_test_reply_point', 'number', ['string'], [id]), args[0]);
        if (at < 0) {
          due.push([tick + 1, verb, args]);
        } else {
          const [px, py] = await toPage(Math.floor(at / 65536), at % 65536);
          await page.mouse.move(px, py);
          await page.mouse.down({ button: 'left' });
          buttons.left = true;
          due.push([tick + 1, 'release', ['left']]);
        }
        due.sort((x, y) => x[0] - y[0]);
      } else {
        throw new Error(`the browser test cannot play "${verb}"`);
      }
    }
    // Updates up to the next action or screenshot, or until the awaited event comes.
    // At most 300 updates a call: a long wait (S held through the day) must
    // not outlast the browser protocol's timeout on a busy machine.
    const until = Math.min(due.length ? due[0][0] - 1 : ticks, shotsAt.length ? shotsAt[0][0] : ticks, ticks, tick + 299);
    const want = stretch + 1 < stretches.length ? stretches[stretch + 1].event : null;
    const r = await page.evaluate((from, until, want, armedAt, timed) => {
      const lines = window.yorie.lines;
      const ms = [];
      let t = from;
      for (; t <= until; t++) {
        const n = lines.length;
        const t0 = performance.now();
        const going = Module._yorie_test_step();
        if (timed) ms.push(performance.now() - t0);
        if (!going) return { t, ended: true, ms };
        if (want && t >= armedAt)
          for (let i = n; i < lines.length; i++) {
            const e = lines[i].replace(/^tick \d+ /, '');
            if (e === want || e.startsWith(want + ' ')) return { t, seen: true, ms };
          }
      }
      return { t: t - 1, ms };
    }, tick, Math.max(until, tick), want, armedAt, !!times);
    if (times) {
      // Each update is counted in the scene that was on when it began.
      const lines = await page.evaluate(() => window.yorie.lines.filter((l) => / scene /.test(l)));
      r.ms.forEach((ms, i) => {
        const at = tick + i;
        let scene = 'launch';
        for (const l of lines) {
          const [, t, , name, id] = l.split(' ');
          if (Number(t) < at) scene = `${name} ${id || ''}`.trim();
        }
        if (!times.has(scene)) times.set(scene, []);
        times.get(scene).push(ms);
      });
    }
    tick = r.t + 1;
    if (r.seen) {
      stretch++;
      queue(r.t);
    }
    while (shotsAt.length && shotsAt[0][0] <= r.t) {
      const [, file] = shotsAt.shift();
      await canvas.screenshot({ path: file });
    }
    if (r.ended) break;
  }
  return (await page.evaluate(() => window.yorie.lines)).filter((l) => l.startsWith('tick '));
}

