// The magazine in headless Chromium, driven as a reader would: load, answer
// the prompt, reach the menu, open a review and page it, extract it (Alt+E
// on a Dvorak keyboard), close it (Alt+Q on an AZERTY one), open the
// text-mode screen, go back, stay in the menu, quit, run again. The canvas
// (and the view that scales it, by its own pixels) must show the headless
// host's snapshots of the same screens pixel for pixel, the extract must
// arrive as a download with the headless run's name and bytes, the audio
// node must have taken the machine's samples with no underrun over 30 s in
// the menu and its pages (a return to the tab among them), and stop when
// the magazine ends; the console must stay free of errors. After None at the
// prompt the key help (the ? button) must offer no clicks. At 200x150,
// 160x100, 1024x768 and 2560x1440, in both modes, the frame must be the
// largest 4:3 box the room beside the one-line header leaves, from the
// first frame on. The Screenshot button and F12 must download the screen
// as the desktop's F12 writes it (4:3, in both modes), the Fullscreen
// button and Alt+Enter must enter and leave fullscreen, the browser's
// pointer must show over the canvas unless the magazine draws its own, and
// after Run again a reader with a touch screen must reach a review by
// tapping, as the headless host's clicks do. Without AudioWorklet the
// sound must play through the script node.
//   node browser_test.mjs VOK SITE_DIR COMPARE_SHOT
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser, serve, setHidden, skip, watchCanvas } from './browser.mjs';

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
  [2000, 'alt+q'],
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
// Alt+letters as other layouts send them: the letter typed, on the key
// where QWERTY has another (E on Dvorak's D, Q on AZERTY's A).
const altKeys = { 'alt+e': { key: 'e', code: 'KeyD' }, 'alt+q': { key: 'q', code: 'KeyA' } };
// The sizes a reader's window may have, smallest first.
const viewports = [[200, 150], [160, 100], [2560, 1440], [1024, 768]];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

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

  // The frame: the largest 4:3 box of whole pixels (its width a multiple of
  // 4) in the room the header leaves, whose one line is above it or beside.
  const checkLayout = async (when) => {
    const got = await page.evaluate(() => {
      const box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };
      const keys = document.getElementById('keys');
      return { frame: box(VokPage.shown()), header: box(document.querySelector('header')),
               keys: keys.offsetParent ? box(keys) : [0, 0, 0, 0],
               width: innerWidth, height: innerHeight, cursor: getComputedStyle(VokPage.shown()).cursor };
    });
    const [x, y, w, h] = got.frame, [, , hw, hh] = got.header;
    const above = hw === got.width;
    // After a touch, the keys to tap take a column on the right.
    const room = above ? [got.width - got.keys[2], got.height - hh] : [got.width - hw - got.keys[2], got.height];
    const want = Math.floor(Math.min(room[0], (room[1] * 4) / 3) / 4) * 4;
    const where = `${when} at ${got.width}x${got.height}`;
    if (w !== want || h !== (want * 3) / 4) fail(`${where}: the frame is ${w}x${h}, not ${want}x${(want * 3) / 4}`);
    if ((above ? hh : hw) > (above ? 24 : 60)) fail(`${where}: the header takes ${hw}x${hh}`);
    if (x < 0 || y < (above ? hh : 0) || x + w > room[0] || y + h > got.height) {
      fail(`${where}: the frame at ${x},${y} leaves the room`);
    }
    return got;
  };
  // At every size, as it comes (no frame drawn since), and the canvas's own
  // pixels, scaled or not, the headless host's.
  const checkSizes = async (when, shot, dir = headless) => {
    // And in mode 13h where the frame is whole pixels (5x6) of it: the canvas itself.
    const header = await page.evaluate(() => document.querySelector('header').getBoundingClientRect().height);
    await page.setViewport({ width: 1800, height: 1200 + header });
    const keys = await page.evaluate(() => document.getElementById('keys').getBoundingClientRect().width);
    const sizes = when === 'mode 13h' ? [[1600 + keys, 1200 + header], ...viewports] : viewports;
    for (const [width, height] of sizes) {
      await page.setViewport({ width, height });
      await page.waitForFunction((w) => VokPage.shown().getBoundingClientRect().width <= w, {}, width);
      await sleep(100);
      const got = await checkLayout(when);
      if ((got.frame[2] === 1600) !== (await page.evaluate(() => VokPage.shown().id === 'screen'))) {
        fail(`${when} at ${width}x${height}: the ${got.frame[2] === 1600 ? 'view' : 'canvas'} shows`);
      }
      await expectScreen(shot, dir, true);
    }
  };
  await checkLayout('the first frame');

  // Waits until the canvas shows the headless snapshot (a blinking cursor
  // may take a few frames to come round), at most 5 s.
  const expectScreen = async (name, dir = headless, view = false) => {
    const png = fs.readFileSync(path.join(dir, name + '.png')).toString('base64');
    const { differing } = await watchCanvas(page, png, { tries: 100, pauseMs: 50, view });
    if (differing !== 0) fail(`${name}: ${differing} pixels differ from the headless host`);
  };
  // The browser's pointer over the canvas: shown or hidden.
  const expectPointer = async (shown, when) => {
    const cursor = await page.evaluate(() => getComputedStyle(VokPage.shown()).cursor);
    if ((cursor !== 'none') !== shown) fail(`${when}: the browser's pointer is ${cursor}`);
  };

  // The Screenshot button downloads a PNG of the page, and so does F12
  // (compared at the end, away from the counted sound; each in a folder of
  // its own); the Fullscreen button, and Alt+Enter back.
  const screenshots = [];
  const takeScreenshot = async (how, name, folderName = name) => {
    const folder = path.join(downloads, folderName);
    fs.mkdirSync(folder);
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    await how();
    let shots = [];
    for (let i = 0; i < 50 && !shots.length; ++i) {
      await new Promise((r) => setTimeout(r, 100));
      shots = fs.readdirSync(folder).filter((f) => /^vok-\d{8}-\d{6}\.png$/.test(f));
    }
    if (shots.length !== 1) fail(`${name}: the screenshot downloaded ${shots.join(', ') || 'nothing'}`);
    screenshots.push([path.join(folder, shots[0]), name]);
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  };
  // The board's screen blinks: a screenshot made just as the blink turns
  // shows the other phase. Three, each once the canvas shows the snapshot's
  // phase again; one of them must be the snapshot.
  const checkF12 = async () => {
    for (let i = 1; i <= 3; ++i) {
      if (i > 1) await expectScreen('ansi');
      await takeScreenshot(() => page.keyboard.press('F12'), 'ansi', `ansi-${i}`);
    }
  };
  const checkButtons = async () => {
    await takeScreenshot(() => page.click('#shot'), 'page1');
    await page.click('#full');
    await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
    await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 });
    await expectScreen('page1');
  };
  // The screenshots are the screen at 1600x1200 as F12 writes it on the
  // desktop (mode 13h at 5x6, text mode as the hosts scale it).
  const checkScreenshots = () => {
    const differences = {};
    for (const [file, name] of screenshots) {
      const png = fs.readFileSync(file);
      const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];  // the header's size
      if (w !== 1600 || h !== 1200) fail(`the screenshot of ${name} is ${w}x${h}, not 1600x1200`);
      try {
        execFileSync(compareShot, [file, path.join(headless, name + '.png')]);
        differences[name] = null;
      } catch (e) {
        if (differences[name] !== null) differences[name] = `${e.stdout}${e.stderr}`;
      }
    }
    for (const [name, difference] of Object.entries(differences)) {
      if (difference !== null) fail(`the screenshot is not ${name}: ${difference}`);
    }
  };

  // The key help (the ? button) follows the answer to the prompt: after
  // None it offers no clicks.
  const checkHelp = async () => {
    await page.click('#help');
    const help = await page.evaluate(() => ({
      answer: document.body.dataset.answer,
      hidden: document.getElementById('panel').hidden,
      text: document.getElementById('panel').innerText,
    }));
    await page.click('#help');
    if (help.answer !== 'keys' || help.hidden || /click/i.test(help.text)) {
      fail(`after None the key help (${help.answer}, ${help.hidden ? 'hidden' : 'shown'}) says '${help.text}'`);
    }
  };
  let audioFrom = null;
  let hiddenAudio = 0;
  for (const [ms, key, shot, hide] of tour) {
    await new Promise((r) => setTimeout(r, ms));
    if (hide) {
      await setHidden(page, true);
      await new Promise((r) => setTimeout(r, 300));
      const before = await page.evaluate(() => ({ ...VokPage.page }));
      await new Promise((r) => setTimeout(r, 1700));
      const after = await page.evaluate(() => ({ ...VokPage.page }));
      if (after.frames !== before.frames) fail('frames drawn while the tab was hidden');
      hiddenAudio = after.audioFrames - before.audioFrames;
      // The sound is counted from the menu on, the return to the tab first
      // (the start-up and the intro compute in long stretches that a page's
      // single thread cannot fill).
      audioFrom = after;
      await setHidden(page, false);
      await new Promise((r) => setTimeout(r, 500));  // the sound restarts with a fresh lead
      await expectPointer(true, 'the menu without a mouse');
    }
    if (altKeys[key]) {
      await page.evaluate((k) => window.dispatchEvent(new KeyboardEvent('keydown', { ...k, altKey: true })),
                          altKeys[key]);
    } else if (key) {
      await page.keyboard.press(puppeteerKeys[key] || key);
    }
    if (key === 'n') await checkHelp();
    if (shot) await expectScreen(shot);
    if (shot === 'prompt') await checkSizes('text mode', 'prompt');
    if (shot === 'page1') await checkButtons();
    if (shot === 'ansi') await checkF12();
  }
  const audio = await page.evaluate(() => ({ ...VokPage.page }));
  await page.waitForFunction(() => VokPage.page.ended, { timeout: 30000 });
  await expectScreen('final');
  // At the DOS prompt the sound stops: no more samples asked for, none missed.
  const atEnd = await page.evaluate(() => ({ ...VokPage.page }));
  await sleep(1000);
  const later = await page.evaluate(() => ({ ...VokPage.page, state: VokPage.audioGraph().context.state }));
  if (later.state !== 'suspended' || later.underruns !== atEnd.underruns ||
      later.audioFrames !== atEnd.audioFrames) {
    fail(`the sound goes on at the DOS prompt (${later.state}, ` +
         `${later.underruns - atEnd.underruns} underruns a second)`);
  }
  await expectPointer(true, 'the DOS prompt');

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
  checkScreenshots();

  // Run again: a fresh machine at the DOS prompt, without a reload.
  const frames = audio.frames;
  await page.click('#again');
  await page.waitForFunction((f) => !VokPage.page.ended && VokPage.page.frames > f, { timeout: 5000 },
                             frames);
  await expectScreen('prompt');

  // A touch screen: taps are clicks. The magazine draws its pointer: the
  // browser's is hidden over it.
  await page.keyboard.press('m');
  for (const [ms, x, y] of taps) {
    await new Promise((r) => setTimeout(r, ms));
    if (x === undefined) break;
    await expectPointer(false, 'the menu with a mouse');
    const box = await page.evaluate(() => {
      const r = VokPage.shown().getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    await page.touchscreen.tap(box.left + ((x + 0.5) * box.width) / 320,
                               box.top + ((y + 0.5) * box.height) / 200);
  }
  await expectScreen('tapped', tapped);
  await checkSizes('mode 13h', 'tapped', tapped);

  // Without AudioWorklet (a page served over plain http from another
  // machine has none) the script node plays the same queue.
  const plain = await browser.newPage();
  plain.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
  plain.on('pageerror', (e) => errors.push(String(e)));
  await plain.evaluateOnNewDocument(() => { delete window.AudioWorkletNode; });
  await plain.goto(server.url, { waitUntil: 'load' });
  await plain.waitForFunction(() => VokPage.page.frames > 0, { timeout: 10000 });
  await plain.keyboard.press('n');
  await sleep(3000);
  const fallback = await plain.evaluate(() => ({ ...VokPage.page, node: String(VokPage.audioGraph().node) }));
  if (!fallback.node.includes('ScriptProcessor') || !(fallback.audioFrames > 0)) {
    fail(`without AudioWorklet the sound does not play (${fallback.node}, ${fallback.audioFrames} samples)`);
  }
  await plain.close();
  if (errors.length) fail('console errors: ' + errors.join(' | '));
  console.log(`browser test passed: 8 screens, at ${viewports.length} sizes in both modes, and ` +
              `${screenshots.length} screenshots equal, ${want} downloaded, ` +
              `${seconds.toFixed(1)} s of sound at ${rate} Hz without underrun`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
