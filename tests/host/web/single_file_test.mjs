// vok.html, the whole page in one file, as a reader opens it by
// double-click: from file:// in headless Chromium, with no server and no
// network. It must be at most 1 MB, show the build's version in its about
// line and the text font's credit (name, author, licence) in its panel of
// keys and about lines (F1 opens and closes it), reach the start-up prompt
// and, through the menus, a review's first page exactly as the headless
// host shows them, play sound (the audio node takes samples after the first
// key), ask for nothing outside itself (no request but the file, data: and
// blob: URLs) and leave the console free of errors. The served site's
// index.html opened the same way must say in its stage that it must be
// served and that vok.html opens from a file, and throw nothing on keys;
// the site's README.txt must carry the font's credit too.
//   node single_file_test.mjs VOK VOK_HTML SITE_DIR
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchBrowser, skip, watchCanvas } from './browser.mjs';

const [vok, html, site] = process.argv.slice(2).map((p) => path.resolve(p));
if (!fs.existsSync(html)) skip(`the single-file page is missing (${html})`);
const fail = (why) => {
  console.log('FAIL: ' + why);
  process.exit(1);
};
const size = fs.statSync(html).size;
if (size > 1024 * 1024) fail(`vok.html is ${size} bytes, above 1 MB`);
const version = execFileSync(vok, ['--version'], { encoding: 'utf8' }).split('\n')[0];
// The font's credit, wherever the page or its folder names it.
const credit = [/Px IBM VGA8/, /Ultimate Oldschool PC Font Pack/, /VileR/, /CC BY-SA 4\.0/];
const lacks = (text) => credit.filter((c) => !c.test(text.replace(/\s+/g, ' ')));
const readme = fs.readFileSync(path.join(site, 'README.txt'), 'utf8');
if (lacks(readme).length) fail(`the site's README.txt lacks ${lacks(readme).join(', ')}`);
if (!/vok\.html/.test(readme)) fail("the site's README.txt does not name vok.html");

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
  // F1 opens the panel with the credit, and closes it again.
  await page.keyboard.press('F1');
  const panel = await page.$eval('#panel', (e) => ({ hidden: e.hidden, text: e.innerText }));
  if (panel.hidden) fail('F1 does not open the panel');
  if (lacks(panel.text).length) fail(`the about panel lacks ${lacks(panel.text).join(', ')}`);
  await page.keyboard.press('F1');
  if (!(await page.$eval('#panel', (e) => e.hidden))) fail('F1 does not close the panel');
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

  // The served page opened from a file: words in the stage, no error on keys.
  const unserved = await browser.newPage();
  unserved.on('console', (m) => m.type() === 'error' && errors.push('index.html: ' + m.text()));
  unserved.on('pageerror', (e) => errors.push('index.html: ' + String(e)));
  await unserved.goto(pathToFileURL(path.join(site, 'index.html')).href, { waitUntil: 'load' });
  for (const key of ['n', 'm', '1', 'Escape', 'PageDown', 'F1', 'F12', 'Enter']) await unserved.keyboard.press(key);
  await unserved.mouse.click(300, 300);
  await sleep(500);
  const stage = await unserved.$eval('#stage', (e) => e.innerText.replace(/\s+/g, ' '));
  if (!/must be served/.test(stage) || !/vok\.html/.test(stage)) {
    fail(`index.html from a file says '${stage}'`);
  }
} finally {
  await browser.close();
}
if (outside.length) fail('requests outside the file: ' + outside.join(', '));
if (errors.length) fail('console errors: ' + errors.join(' | '));
fs.rmSync(work, { recursive: true, force: true });
console.log(`ok: vok.html (${size} bytes) from file:// reached a review page with sound; ` +
            'index.html from file:// says it must be served');
