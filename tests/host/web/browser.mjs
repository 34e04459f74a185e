// What the browser test and the web figures share: the site served on
// 127.0.0.1 as any static server would (no special headers), Debian's
// chromium through puppeteer-core, and the way to say "skipped".
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

// Without a browser the test cannot run: it says so, and fails only in CI.
export function skip(why) {
  console.log('skipped: ' + why);
  process.exit(process.env.CI ? 1 : 0);
}

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// Serves the folder's files, nothing else; counts the bytes sent.
export function serve(dir) {
  const served = { bytes: 0, requests: [] };
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') ||
                 'index.html';
    const file = path.join(dir, path.basename(name));
    served.requests.push(name);
    if (path.basename(name) !== name || !fs.existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    const body = fs.readFileSync(file);
    served.bytes += body.length;
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'Last-Modified': fs.statSync(file).mtime.toUTCString() });
    res.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    served,
    close: () => server.close(),
  })));
}

export async function launchBrowser(extraArgs = []) {
  let puppeteer;
  try {
    puppeteer = (await import('puppeteer-core')).default;
  } catch {
    skip('puppeteer-core is not installed (scripts/setup.sh installs it)');
  }
  let chromium = '';
  try {
    chromium = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    skip('chromium is not installed (scripts/setup.sh installs it)');
  }
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--mute-audio', ...extraArgs],
  });
}

// Watches the page's canvas until it shows the PNG (base64) pixel for pixel,
// trying `tries` times `pauseMs` apart; rows whose index within a 16-row
// cell is 14 or 15 (the text cursor's scan lines) are skipped when
// `skipCursor`. Gives when it matched (performance.now(), or -1) and the
// fewest pixels that differed.
export function watchCanvas(page, png, { tries, pauseMs, skipCursor = false }) {
  return page.evaluate(async (data, tries, pauseMs, skipCursor) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const ref = document.createElement('canvas');
    ref.width = img.width;
    ref.height = img.height;
    ref.getContext('2d').drawImage(img, 0, 0);
    const want = ref.getContext('2d').getImageData(0, 0, img.width, img.height).data;
    const canvas = document.getElementById('screen');
    const skipped = (i) => skipCursor && Math.floor(i / 4 / img.width) % 16 >= 14;
    let fewest = Infinity;
    for (let t = 0; t < tries; ++t) {
      if (canvas.width === img.width && canvas.height === img.height) {
        const got = canvas.getContext('2d').getImageData(0, 0, img.width, img.height).data;
        let n = 0;
        for (let i = 0; i < got.length; i += 4) {
          if (skipped(i)) continue;
          if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2]) ++n;
        }
        fewest = Math.min(fewest, n);
        if (n === 0) return { matchedMs: performance.now(), differing: 0 };
      }
      await new Promise((r) => setTimeout(r, pauseMs));
    }
    return { matchedMs: -1, differing: fewest };
  }, png, tries, pauseMs, skipCursor);
}
