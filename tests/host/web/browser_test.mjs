// The magazine in headless Chromium, driven as a reader would: load, answer
// the prompt, reach the menu, open a review and page it, extract it, open
// the text-mode screen, go back, stay in the menu, quit, run again. The
// canvas must show the headless host's snapshots of the same screens pixel
// for pixel, the extract must arrive as a download with the headless run's
// name and bytes, the audio node must have taken the machine's samples with
// no underrun over 30 s in the menu and its pages, and the console must stay
// free of errors. The Screenshot button must download the page as the
// desktop's F12 writes it, the Fullscreen button and Alt+Enter must enter
// and leave fullscreen, and after Run again a reader with a touch screen
// must reach a review by tapping, as the headless host's clicks do.
//   node browser_test.mjs VOK SITE_DIR COMPARE_SHOT
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser, serve, skip, watchCanvas } from './browser.mjs';

const [vok, site, compareShot] = process.argv.slice(2);
if (!fs.existsSync(path.join(site, 'vok.wasm'))) skip(`the web build is missing (${site})`);

// The tour: [milliseconds after the previous step, key, snapshot after it,
// 'hide' for a while with the tab hidden (which the headless run does not
// see: the machine stands still meanwhile)].
const tour = [
  [1500, null, 'prompt'],
  [0, 'n'],
  [10000, null, null, 'hide'],  // 2 s hidden in the menu: the machine stands still meanwhile
  [0, '1'],
  [1000, '1'],
  [1000, '1'],
  [2000, null, 'page1'],
  [0, 'pgdn'],
  [1500, null, 'page2'],
  [0, 'alt+e'],
  [2000, 'esc'],
  [1000, 'esc'],
  [1000, 'esc'],
  [1000, '2'],
  [1000, '2'],
  [2000, null, 'ansi'],
  [0, 'esc'],
  [1000, 'esc'],
  [16000, 'esc'],  // 30 s after the menu's first appearance, back in it with the balls
];
const puppeteerKeys = { esc: 'Escape', pgdn: 'PageDown' };

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vok-web-'));
const fail = (why) => {
  console.log('FAIL: ' + why);
  process.exit(1);
};

// 1. The same tour on the headless host.
const headless = path.join(work, 'headless');
fs.mkdirSync(headless);
let script = '';
for (const [ms, key, shot] of tour) {
  script += `wait ${ms}\n`;
  if (key) script += `key ${key}\n`;
  if (shot) script += `shot ${shot}\n`;
}
script += 'wait 15000\n';  // the closing screens, until the program ends by itself
fs.writeFileSync(path.join(headless, 'tour.txt'), script);
execFileSync(vok, ['--headless', '--script', 'tour.txt', '--out', '.'], { cwd: headless });
const extracts = fs.readdirSync(headless).filter((f) => f.endsWith('.rev'));
if (extracts.length !== 1) fail(`the headless run wrote ${extracts.length} extracts`);
// The taps after Run again, with the mouse: [ms after the previous, x, y]
// in screen pixels, to the second review of the first group.
const taps = [[10000, 5, 25], [1000, 5, 25], [1000, 20, 38], [2000]];
const tapped = path.join(work, 'tapped');
fs.mkdirSync(tapped);
fs.writeFileSync(path.join(tapped, 'taps.txt'), 'wait 1500\nkey m\n' +
    taps.map(([ms, x, y]) => `wait ${ms}\n` + (x === undefined ? 'shot tapped\n' : `click ${x} ${y}\n`))
        .join(''));
execFileSync(vok, ['--headless', '--script', 'taps.txt', '--out', '.'], { cwd: tapped });

// 2. In the browser.
const server = await serve(site);
const browser = await launchBrowser();
const errors = [];
try {
  const page = await browser.newPage();
  page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
  page.on('pageerror', (e) => errors.push(String(e)));
  const downloads = path.join(work, 'downloads');
  fs.mkdirSync(downloads);
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.setViewport({ width: 1024, height: 768 });
  await page.goto(server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => VokPage.page.frames > 0, { timeout: 10000 });

  // Waits until the canvas shows the headless snapshot (a blinking cursor
  // may take a few frames to come round), at most 5 s.
  const expectScreen = async (name, dir = headless) => {
    const png = fs.readFileSync(path.join(dir, name + '.png')).toString('base64');
    const { differing } = await watchCanvas(page, png, { tries: 100, pauseMs: 50 });
    if (differing !== 0) fail(`${name}: ${differing} pixels differ from the headless host`);
  };

  // The Screenshot button downloads a PNG of the page (compared at the end,
  // away from the counted sound); the Fullscreen button, and Alt+Enter back.
  let screenshot = null;
  const checkButtons = async () => {
    await page.click('#shot');
    let shots = [];
    for (let i = 0; i < 50 && !shots.length; ++i) {
      await new Promise((r) => setTimeout(r, 100));
      shots = fs.readdirSync(downloads).filter((f) => /^vok-\d{8}-\d{6}\.png$/.test(f));
    }
    if (shots.length !== 1) fail(`the Screenshot button downloaded ${shots.join(', ') || 'nothing'}`);
    screenshot = path.join(downloads, shots[0]);
    await page.click('#full');
    await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
    await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 });
    await expectScreen('page1');
  };
  // The screenshot is the page at 5x6, as F12 writes it on the desktop.
  const checkScreenshot = () => {
    const png = fs.readFileSync(screenshot);
    const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];  // the header's size
    if (w !== 1600 || h !== 1200) fail(`the screenshot is ${w}x${h}, not 1600x1200`);
    try {
      execFileSync(compareShot, [screenshot, path.join(headless, 'page1.png')]);
    } catch (e) {
      fail(`the screenshot is not page 1: ${e.stdout}${e.stderr}`);
    }
  };

  let audioFrom = null;
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  let hiddenAudio = 0;
  for (const [ms, key, shot, hide] of tour) {
    await new Promise((r) => setTimeout(r, ms));
    if (hide) {
      await setHidden(true);
      await new Promise((r) => setTimeout(r, 300));
      const before = await page.evaluate(() => ({ ...VokPage.page }));
      await new Promise((r) => setTimeout(r, 1700));
      const after = await page.evaluate(() => ({ ...VokPage.page }));
      if (after.frames !== before.frames) fail('frames drawn while the tab was hidden');
      hiddenAudio = after.audioFrames - before.audioFrames;
      await setHidden(false);
      await new Promise((r) => setTimeout(r, 500));  // the sound restarts with a fresh lead
    }
    if (key && key.startsWith('alt+')) {
      await page.keyboard.down('Alt');
      await page.keyboard.press('Key' + key.slice(4).toUpperCase());
      await page.keyboard.up('Alt');
    } else if (key) {
      await page.keyboard.press(puppeteerKeys[key] || key);
    }
    // The sound is counted from the menu on, after the hidden spell (the
    // start-up and the intro compute in long stretches that a page's single
    // thread cannot fill, and a tab shown again restarts its sound).
    if (hide) audioFrom = await page.evaluate(() => ({ ...VokPage.page }));
    if (shot) await expectScreen(shot);
    if (shot === 'page1') await checkButtons();
  }
  const audio = await page.evaluate(() => ({ ...VokPage.page }));
  await page.waitForFunction(() => VokPage.page.ended, { timeout: 30000 });
  await expectScreen('final');

  // The extract: a download with the DOS name and the same bytes.
  const want = extracts[0];
  for (let i = 0; i < 50 && !fs.existsSync(path.join(downloads, want)); ++i) {
    await new Promise((r) => setTimeout(r, 100));
  }
  if (!fs.existsSync(path.join(downloads, want))) {
    fail(`no download named ${want} (got ${fs.readdirSync(downloads).join(', ') || 'none'})`);
  }
  if (!fs.readFileSync(path.join(downloads, want)).equals(fs.readFileSync(path.join(headless, want)))) {
    fail(`the downloaded ${want} differs from the headless run's`);
  }

  // The sound: the node took about 30 s of samples, and never ran dry.
  const rate = await page.evaluate(() => VokPage.audioRate());
  const seconds = (audio.audioFrames - audioFrom.audioFrames) / rate;
  if (!(seconds > 27)) fail(`the audio node took only ${seconds.toFixed(1)} s of samples`);
  const underruns = audio.underrunsAt.slice(audioFrom.underruns);
  if (underruns.length) fail(`${underruns.length} underruns in the menu (at ${underruns} ms)`);
  if (hiddenAudio !== 0) fail(`the audio node took ${hiddenAudio} samples while the tab was hidden`);
  checkScreenshot();

  // Run again: a fresh machine at the DOS prompt, without a reload.
  const frames = audio.frames;
  await page.click('#again');
  await page.waitForFunction((f) => !VokPage.page.ended && VokPage.page.frames > f, { timeout: 5000 },
                             frames);
  await expectScreen('prompt');

  // A touch screen: taps are clicks.
  await page.keyboard.press('m');
  for (const [ms, x, y] of taps) {
    await new Promise((r) => setTimeout(r, ms));
    if (x === undefined) break;
    const box = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    await page.touchscreen.tap(box.left + ((x + 0.5) * box.width) / 320,
                               box.top + ((y + 0.5) * box.height) / 200);
  }
  await expectScreen('tapped', tapped);
  if (errors.length) fail('console errors: ' + errors.join(' | '));
  console.log(`browser test passed: 8 screens and the screenshot equal, ${want} downloaded, ` +
              `${seconds.toFixed(1)} s of sound at ${rate} Hz without underrun`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
