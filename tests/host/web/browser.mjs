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

export function fail(why) {
  console.log('FAIL: ' + why);
  process.exit(1);
}
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// puppeteer-core and the path of a browser Debian installs, or a skip.
async function driver(command) {
  let puppeteer;
  try {
    puppeteer = (await import('puppeteer-core')).default;
  } catch {
    skip('puppeteer-core is not installed (scripts/setup.sh installs it)');
  }
  try {
    return [puppeteer, execFileSync('sh', ['-c', `command -v ${command}`], { encoding: 'utf8' }).trim()];
  } catch {
    skip(`${command} is not installed (scripts/setup.sh installs it)`);
  }
}

// Debian's chromium.
export async function launchBrowser(extraArgs = []) {
  const [puppeteer, chromium] = await driver('chromium');
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--mute-audio', ...extraArgs],
  });
}

// Debian's firefox-esr, through WebDriver BiDi.
export async function launchFirefox() {
  const [puppeteer, firefox] = await driver('firefox-esr');
  return puppeteer.launch({ browser: 'firefox', executablePath: firefox, headless: true });
}

// Watches the page's canvas until it shows the PNG (base64) pixel for pixel,
// trying `tries` times `pauseMs` apart; rows whose index within a 16-row
// cell is 14 or 15 (the text cursor's scan lines) are skipped when
// `skipCursor`. The canvas is the machine's frame at its own size; with
// `view`, where the page shows it through the view (the frame's own device
// pixels, sharp bilinear), the view's own pixels must be the PNG's too:
// each one that lies within one of its pixels that pixel exactly, each one
// across the edge of two (or four; more in a frame smaller than the
// screen) a blend between them, channel by channel (a million pixels compared on the page's thread, which keeps the
// machine waiting).
// Gives when it matched (performance.now(), or -1) and the fewest pixels
// that differed.
export function watchCanvas(page, png, { tries, pauseMs, skipCursor = false, view = false }) {
  return page.evaluate(async (data, tries, pauseMs, skipCursor, view) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const ref = document.createElement('canvas');
    ref.width = img.width;
    ref.height = img.height;
    ref.getContext('2d').drawImage(img, 0, 0);
    const want = ref.getContext('2d').getImageData(0, 0, img.width, img.height).data;
    // The source pixels target pixel t of size `to` covers: first and last.
    const covers = (t, from, to) => [Math.floor((t * from) / to), Math.ceil(((t + 1) * from) / to) - 1];
    const differing = (canvas) => {
      if (!canvas.width || !canvas.height) return Infinity;
      const got = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      // The screen's own size: each pixel exactly. This runs on the page's
      // thread, between the machine's steps: kept short, so that the sound
      // the test counts does not run dry while it looks.
      if (canvas.width === img.width && canvas.height === img.height) {
        let n = 0;
        for (let y = 0; y < canvas.height; ++y) {
          if (skipCursor && y % 16 >= 14) continue;
          for (let i = y * canvas.width * 4, end = i + canvas.width * 4; i < end; i += 4) {
            if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2]) ++n;
          }
        }
        return n;
      }
      const xs = [...Array(canvas.width).keys()].map((x) => covers(x, img.width, canvas.width));
      let n = 0;
      for (let y = 0; y < canvas.height; ++y) {
        const [sy0, sy1] = covers(y, img.height, canvas.height);
        if (skipCursor && (sy0 % 16 >= 14 || sy1 % 16 >= 14)) continue;
        for (let x = 0; x < canvas.width; ++x) {
          const [sx0, sx1] = xs[x], i = (y * canvas.width + x) * 4;
          for (let c = 0; c < 3; ++c) {
            let lo = 255, hi = 0;
            for (let sy = sy0; sy <= sy1; ++sy) {
              for (let sx = sx0; sx <= sx1; ++sx) {
                const v = want[(sy * img.width + sx) * 4 + c];
                lo = Math.min(lo, v);
                hi = Math.max(hi, v);
              }
            }
            if (got[i + c] < lo || got[i + c] > hi) {
              ++n;
              break;
            }
          }
        }
      }
      return n;
    };
    const screen = document.getElementById('screen');
    let fewest = Infinity;
    for (let t = 0; t < tries; ++t) {
      if (screen.width === img.width && screen.height === img.height) {
        let n = differing(screen);
        if (n === 0 && view && VokPage.shown() !== screen) n = differing(VokPage.shown());
        fewest = Math.min(fewest, n);
        if (n === 0) return { matchedMs: performance.now(), differing: 0 };
      }
      await new Promise((r) => setTimeout(r, pauseMs));
    }
    return { matchedMs: -1, differing: fewest };
  }, png, tries, pauseMs, skipCursor, view);
}

// Makes the page believe its tab is hidden or shown again.
export function setHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}
