// Opens each HTML file listed in LIST (one path a line) in one headless
// Chromium, as a reader opening the archive from disk would, and prints a
// line for every page that did not open or that made the browser say
// anything on its console: a message, a script error, a resource it could
// not load (which Chromium reports there).
//   node open_pages.mjs LIST
// Exits 0 when it could look at every page (what it printed is the
// verdict), and as browser.mjs's skip() says when there is no browser.
import fs from 'node:fs';
import { pathToFileURL } from 'node:url';
import { launchBrowser } from '../host/web/browser.mjs';

const files = fs.readFileSync(process.argv[2], 'utf8').split('\n').filter((line) => line);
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
    } catch (e) {
      said.push(`not opened: ${e.message}`);
    }
    for (const line of said) console.log(`${file}: ${line}`);
  }
} finally {
  await browser.close();
}
