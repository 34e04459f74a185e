// The page in Firefox (Debian's firefox-esr, headless, through puppeteer-
// core's WebDriver BiDi), driven by keys: the start-up prompt, the top menu
// (the balls turned off in Options, so that it holds still) and a review's
// first page must be the headless host's snapshots of the same keys pixel
// for pixel (the view that scales them too). The sound must start where
// there is a device to play on (the audio node takes samples), and where
// there is none (no sound server) the header must say "no sound device";
// the console must stay free of errors.
//   node firefox_test.mjs VOK SITE_DIR
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fail, launchFirefox, serve, skip, sleep, watchCanvas } from './browser.mjs';

const [vok, site] = process.argv.slice(2).map((p) => path.resolve(p));
if (!fs.existsSync(path.join(site, 'vok.wasm'))) skip(`the web build is missing (${site})`);

// [ms after the previous step, key, snapshot after it]
const tour = [
  [1500, null, 'prompt'],
  [0, 'n'],
  [12000, '5'],  // Options
  [1000, '2'],   // Toggle VOK Balls
  [1000, 'esc'],
  [1500, null, 'menu'],
  [0, '1'],
  [1000, '1'],
  [1000, '1'],
  [2000, null, 'page1'],
];
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vok-firefox-'));
fs.writeFileSync(path.join(work, 'tour.txt'), tour.map(([ms, key, shot]) =>
    `wait ${ms}\n` + (key ? `key ${key}\n` : '') + (shot ? `shot ${shot}\n` : '')).join(''));
execFileSync(vok, ['--headless', '--script', 'tour.txt', '--out', '.'], { cwd: work });

const server = await serve(site);
const browser = await launchFirefox();
const errors = [];
try {
  const page = await browser.newPage();
  page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.setViewport({ width: 1024, height: 768 });
  await page.goto(server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => VokPage.page.frames > 0, { timeout: 10000 });
  for (const [ms, key, shot] of tour) {
    await sleep(ms);
    if (key) await page.keyboard.press(key === 'esc' ? 'Escape' : key);
    if (shot) {
      const png = fs.readFileSync(path.join(work, shot + '.png')).toString('base64');
      const { differing } = await watchCanvas(page, png, { tries: 100, pauseMs: 50, view: true });
      if (differing !== 0) fail(`${shot}: ${differing} pixels differ from the headless host`);
    }
  }
  const sound = await page.evaluate(() => ({
    state: VokPage.audioGraph().context.state,
    frames: VokPage.page.audioFrames,
    notice: document.getElementById('notice').hidden ? '' : document.getElementById('notice').textContent,
  }));
  if (sound.state === 'running' ? !(sound.frames > 0) || sound.notice : sound.notice !== 'no sound device') {
    fail(`the sound is ${sound.state} with ${sound.frames} samples played, and the header says '${sound.notice}'`);
  }
  if (errors.length) fail('console errors: ' + errors.join(' | '));
  const version = await browser.version();
  console.log(`firefox test passed: ${tour.filter((s) => s[2]).length} screens in ${version}; sound ` +
              (sound.state === 'running' ? `played (${sound.frames} samples)` : 'not played: "no sound device" shown'));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
