// A phone without a keyboard: the page in headless Chromium emulating a
// touch screen (a coarse pointer, three device pixels to the CSS pixel), in
// portrait (390x844) and landscape (844x390), driven by taps alone: the
// word "[M]ouse" at the start-up prompt, the menu rows on the screen, the
// on-screen keys below or beside it. From the prompt through the options
// (the balls off, so that the menus hold still), to a review's second page
// and back to the top menu, then the board's text-mode screen and back.
// Every screen must be the headless host's snapshot of the same clicks and
// keys, pixel for pixel (the view that scales it too); the on-screen keys
// must be at least 44 CSS px, below the screen in portrait and beside it in
// landscape, the header one line, the screen the largest 4:3 box of its
// room at the top of the page; the help must follow the answer to the
// prompt; the console must stay free of errors.
//   node touch_test.mjs VOK SITE_DIR
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fail, launchBrowser, serve, skip, sleep, watchCanvas } from './browser.mjs';

const [vok, site] = process.argv.slice(2).map((p) => path.resolve(p));
if (!fs.existsSync(path.join(site, 'vok.wasm'))) skip(`the web build is missing (${site})`);

// The route: [ms after the previous step, what is tapped, snapshot after
// it]. A tap is ['screen', x, y] in screen pixels (a click for the headless
// host; at the prompt, on "[M]ouse", the key it offers) or ['key', name]
// (an on-screen key). The menus' click rows lie 6 pixels apart from y = 20
// (the font's height and a line).
const row = (n) => 23 + 6 * (n - 1);
const route = [
  [1500, null, 'prompt'],
  [0, ['word', 30, 44, 'm']],
  // The menu's first click after the intro only arms the button (the
  // magazine waits to see it up once); the second opens Options, or lands
  // on no item of it.
  [12000, ['screen', 5, row(5)]],
  [1000, ['screen', 5, row(5)]],       // Options
  [1000, ['screen', 5, row(2)]],       // Toggle VOK Balls
  [1000, ['key', 'esc']],
  [1500, null, 'menu'],
  [0, ['screen', 5, row(1)]],          // Reviews
  [1000, ['screen', 5, row(1)]],       // the first group
  [1000, ['screen', 20, 37]],          // its first review (the rows below the group's name)
  [2000, null, 'page1'],
  [0, ['key', 'pgdn']],
  [1500, null, 'page2'],
  [0, ['key', 'esc']],
  [1000, ['key', 'esc']],
  [1000, ['key', 'esc']],
  [1500, null, 'top'],
  [0, ['screen', 5, row(2)]],          // BBS Adverts
  [1000, ['screen', 5, row(2)]],       // the board's text-mode screen
  [2000, null, 'ansi'],
  [0, ['key', 'esc']],
  [1000, ['key', 'esc']],
  [1500, null, 'back'],
];

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vok-touch-'));
let script = '';
for (const [ms, tap, shot] of route) {
  script += `wait ${ms}\n`;
  if (tap && tap[0] === 'word') script += `key ${tap[3]}\n`;
  if (tap && tap[0] === 'screen') script += `click ${tap[1]} ${tap[2]}\n`;
  if (tap && tap[0] === 'key') script += `key ${tap[1]}\n`;
  if (shot) script += `shot ${shot}\n`;
}
fs.writeFileSync(path.join(work, 'route.txt'), script);
execFileSync(vok, ['--headless', '--script', 'route.txt', '--out', '.'], { cwd: work });

const server = await serve(site);
const browser = await launchBrowser();
const errors = [];
try {
  for (const [width, height] of [[390, 844], [844, 390]]) {
    const where = `${width}x${height}`;
    const page = await browser.newPage();
    page.on('console', (m) => m.type() === 'error' && errors.push(`${where}: ${m.text()}`));
    page.on('pageerror', (e) => errors.push(`${where}: ${e}`));
    await page.setViewport({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForFunction(() => VokPage.page.frames > 0, { timeout: 10000 });

    // The layout: the keys shown, large enough, below the screen or beside
    // it; the header one line; the frame the largest 4:3 box of the stage,
    // which starts right below the header.
    const got = await page.evaluate(() => {
      const box = (e) => { const r = e.getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width, h: r.height }; };
      const keys = [...document.querySelectorAll('#keys button')].filter((b) => b.offsetParent);
      return { header: box(document.querySelector('header')), stage: box(document.getElementById('stage')),
               frame: box(VokPage.shown()), keys: keys.map(box), labels: keys.map((b) => b.textContent),
               dpr: devicePixelRatio };
    });
    const portrait = height > width;
    if (got.header.h > 24) fail(`${where}: the header is ${got.header.h} px tall`);
    if (Math.abs(got.stage.y - got.header.h) > 0.5) fail(`${where}: the screen is not at the top`);
    const want = Math.floor(Math.min(got.stage.w * got.dpr, (got.stage.h * got.dpr * 4) / 3) / 4) * 4 / got.dpr;
    if (Math.abs(got.frame.w - want) > 0.05) fail(`${where}: the frame is ${got.frame.w} px wide, not ${want}`);
    if (portrait && got.frame.w < width - 2) fail(`${where}: the screen is ${got.frame.w} px wide, not the page's width`);
    const labels = got.labels.join(' ');
    if (labels !== 'M N Esc PgUp PgDn E Space 1–E') fail(`${where}: the keys are ${labels}`);
    for (const [i, k] of got.keys.entries()) {
      if (k.w < 44 || k.h < 44) fail(`${where}: the key ${got.labels[i]} is ${k.w}x${k.h}`);
      const beside = k.x >= got.stage.x + got.stage.w - 0.5, below = k.y >= got.stage.y + got.stage.h - 0.5;
      if (portrait ? !below : !beside) fail(`${where}: the key ${got.labels[i]} is not ${portrait ? 'below' : 'beside'} the screen`);
      if (k.x + k.w > width + 0.5 || k.y + k.h > height + 0.5) fail(`${where}: the key ${got.labels[i]} leaves the page`);
    }

    const expectScreen = async (name) => {
      const png = fs.readFileSync(path.join(work, name + '.png')).toString('base64');
      const { differing } = await watchCanvas(page, png, { tries: 100, pauseMs: 50, view: true });
      if (differing !== 0) fail(`${where}, ${name}: ${differing} pixels differ from the headless host`);
    };
    const tapScreen = async (x, y) => {
      const r = await page.evaluate(() => {
        const b = VokPage.shown().getBoundingClientRect();
        return { left: b.left, top: b.top, width: b.width, height: b.height };
      });
      await page.touchscreen.tap(r.left + ((x + 0.5) * r.width) / 320, r.top + ((y + 0.5) * r.height) / 200);
    };
    for (const [ms, tap, shot] of route) {
      await sleep(ms);
      if (tap && tap[0] === 'key') await page.tap(`#keys button[data-key="${tap[1]}"]`);
      else if (tap) await tapScreen(tap[1], tap[2]);
      if (tap && tap[0] === 'word') {
        // The help follows the answer: clicks offered, the prompt's keys gone.
        const after = await page.evaluate(() => ({
          answer: document.body.dataset.answer,
          m: document.querySelector('#keys [data-key="m"]').offsetParent !== null,
        }));
        if (after.answer !== 'mouse' || after.m) fail(`${where}: after [M]ouse the page's answer is ${after.answer}`);
      }
      if (shot) await expectScreen(shot);
    }
    await page.close();
  }
  if (errors.length) fail('console errors: ' + errors.join(' | '));
  console.log(`touch test passed: ${route.filter((s) => s[2]).length} screens by taps alone at 390x844 and 844x390`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
