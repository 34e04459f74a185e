// Opens each HTML file listed in LIST (one path a line) in one headless
// Chromium, as a reader opening the archive from disk would, and prints a
// line for every page that did not open, that made the browser say
// anything on its console (a message, a script error, a resource it could
// not load, which Chromium reports there), or in which axe-core finds an
// accessibility violation (WCAG 2.1 A and AA, and axe's best practices).
// With SCREEN and SHOT it also saves the text-mode cells of page SCREEN
// (its pre.screen) as they are drawn at zoom 1, blinking stopped, in SHOT.
//   node open_pages.mjs LIST [SCREEN SHOT]
// Exits 0 when it could look at every page (what it printed is the
// verdict), and as browser.mjs's skip() says when there is no browser.
import fs from 'node:fs';
import { pathToFileURL } from 'node:url';
import { launchBrowser, skip } from '../host/web/browser.mjs';

const [list, screen, shot] = process.argv.slice(2);
const files = fs.readFileSync(list, 'utf8').split('\n').filter((line) => line);
const axePath = new URL('../host/web/node_modules/axe-core/axe.min.js', import.meta.url);
if (!fs.existsSync(axePath)) skip('axe-core is not installed (scripts/setup.sh installs it)');
const axe = fs.readFileSync(axePath, 'utf8');
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  let said;  // what the page being opened said
  page.on('console', (m) => said.push(`console ${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => said.push(`script error: ${e.message}`));
  for (const file of files) {
    said = [];
    try {
      await page.goto(pathToFileURL(file).href, { waitUntil: 'load', timeout: 10000 });
      const found = await page.evaluate(async (source) => {
        // eslint-disable-next-line no-eval
        (0, eval)(source);
        const result = await window.axe.run(document, {
          runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] },
          preload: false,  // it would fetch the style sheets again, which file:// forbids
        });
        return result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).slice(0, 3).join(', ')})`);
      }, axe);
      for (const line of found) said.push(`axe ${line}`);
    } catch (e) {
      said.push(`not opened: ${e.message}`);
    }
    for (const line of said) console.log(`${file}: ${line}`);
  }
  if (screen) {
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1 });
    await page.goto(pathToFileURL(screen).href, { waitUntil: 'load', timeout: 10000 });
    await page.evaluate(() => document.fonts.ready);
    await (await page.$('pre.screen')).screenshot({ path: shot });
  }
} finally {
  await browser.close();
}
