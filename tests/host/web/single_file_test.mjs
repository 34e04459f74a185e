// vok.html, the whole page in one file, as a reader opens it by
// double-click: from file:// in headless Chromium, with no server and no
// network. It must be at most 1 MB, show the build's version in its about
// line, reach the start-up prompt and, through the menus, a review's first
// page exactly as the headless host shows them, play sound (the audio node
// takes samples after the first key), ask for nothing outside itself (no
// request but the file, data: and blob: URLs) and leave the console free of
// errors.
//   node single_file_test.mjs VOK VOK_HTML
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchBrowser, skip, watchCanvas } from './browser.mjs';

const [vok, html] = process.argv.slice(2).map((p) => path.resolve(p));
if (!fs.existsSync(html)) skip(`the single-file page is missing (${html})`);
const fail = (why) => {
  console.log('FAIL: ' + why);
  process.exit(1);
};
const size = fs.statSync(html).size;
if (size > 1024 * 1024) fail(`vok.html is ${size} bytes, above 1 MB`);
const version = execFileSync(vok, ['--version'], { encoding: 'utf8' }).split('\n')[0];

// The tour: [ms after the previous step, key, snapshot after it].
const tour = [[1500, null, 'prompt'], [0, 'n'], [10000, '1'], [1000, '1'], [1000, '1'],
              [2000, null, 'page1']];
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vok-single-'));
fs.writeFileSync(path.join(work, 'tour.txt'), tour.map(([ms, key, shot]) =>
    `wait ${ms}\n` + (key ? `key ${key}\n` : '') + (shot ? `shot ${shot}\n` : '')).join(''));
execFileSync(vok, ['--headless', '--script', 'tour.txt', '--out', '.'], { cwd: work });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const url = pathToFileURL(path.resolve(html)).href;
const browser = await launchBrowser();
const errors = [], outside = [];
try {
  const page = await browser.newPage();
  page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.setRequestInterception(true);
  page.on('request', (r) => {
    const u = r.url();
    if (u === url || u.startsWith('data:') || u.startsWith('blob:')) {
      r.continue();
    } else {
      outside.push(u);
      r.abort();
    }
  });
  await page.setViewport({ width: 1024, height: 768 });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => VokPage.page.frames > 0, { timeout: 10000 });
  const about = await page.$eval('#about', (e) => e.textContent);
  if (about !== version) fail(`the about line says '${about}', vok --version '${version}'`);
  for (const [ms, key, shot] of tour) {
    if (shot) {
      const png = fs.readFileSync(path.join(work, shot + '.png')).toString('base64');
      const got = await watchCanvas(page, png, { tries: 40, pauseMs: 50 + ms / 40, view: true });
      if (got.matchedMs < 0) fail(`${shot}: ${got.differing} pixels differ from the headless host's`);
    } else {
      await sleep(ms);
    }
    if (key) await page.keyboard.press(key === 'n' ? 'n' : key);
  }
  await page.waitForFunction(() => VokPage.page.audioFrames > 0, { timeout: 10000 })
      .catch(() => fail('no audio frames were played'));
} finally {
  await browser.close();
}
if (outside.length) fail('requests outside the file: ' + outside.join(', '));
if (errors.length) fail('console errors: ' + errors.join(' | '));
fs.rmSync(work, { recursive: true, force: true });
console.log(`ok: vok.html (${size} bytes) from file:// reached a review page with sound`);
