// The web host's figures, measured in headless Chromium on this machine:
// the bytes of a cold load (and that nothing is asked for after it), the
// time from navigation to the start-up prompt on the canvas, the CPU of the
// page's renderer process idle in the menu with the balls on (and, for
// scale, of bare.html, which asks the browser for the same audio node,
// timers and canvas updates with nothing of the magazine, whole and each
// part alone), and the
// memory (JS heap and wasm memory), and the time from the key that turns
// the sound on (Options, Toggle Sound) to its first sample leaving the audio
// graph (the device's own output latency, as the browser reports it, added).
//   node bench/web/figures.mjs [VOK] [SITE_DIR] [SECONDS]
// VOK (default build/default/src/vok) makes the headless prompt to wait for.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser, serve, watchCanvas } from '../../tests/host/web/browser.mjs';

const [vok = 'build/default/src/vok', site = 'build/web/site', seconds = '10'] =
    process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vok-web-figures-'));
fs.writeFileSync(path.join(work, 'prompt.txt'), 'wait 1500\nshot prompt\n');
execFileSync(path.resolve(vok), ['--headless', '--script', 'prompt.txt', '--out', '.'],
             { cwd: work });
const prompt = fs.readFileSync(path.join(work, 'prompt.png')).toString('base64');

const server = await serve(site);
const browser = await launchBrowser();
const ticks = 100;  // USER_HZ, the unit of /proc/PID/stat's times
const cpuTicks = (pid) => {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return Number(fields[11]) + Number(fields[12]);
};
// The renderer processes are the browser's children started with --type=renderer.
const renderers = () => fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p)).filter((p) => {
  try {
    return fs.readFileSync(`/proc/${p}/cmdline`, 'utf8').includes('--type=renderer');
  } catch {
    return false;
  }
});
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// The renderers' CPU over SECONDS, in percent of a core.
async function rendererCpu() {
  const pids = renderers();
  const before = pids.map(cpuTicks);
  await sleep(Number(seconds) * 1000);
  const after = pids.map(cpuTicks);
  return after.reduce((sum, t, i) => sum + t - before[i], 0) * 100 / ticks / Number(seconds);
}

try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  // Watches the audio node's output for the first loud sample after a mark.
  await page.evaluateOnNewDocument(() => {
    const create = AudioContext.prototype.createScriptProcessor;
    window.vokSound = { mark: 0, heardMs: 0 };
    AudioContext.prototype.createScriptProcessor = function (...args) {
      const context = this, node = create.apply(this, args);
      // After the page's own handler has filled the buffer.
      let handler = null;
      Object.defineProperty(node, 'onaudioprocess', { get: () => handler, set: (f) => { handler = f; } });
      node.addEventListener('audioprocess', (e) => {
        if (handler) handler(e);
        const w = window.vokSound, out = e.outputBuffer.getChannelData(0);
        if (!w.mark || w.heardMs) return;
        const i = out.findIndex((v) => Math.abs(v) > 0.003);
        if (i < 0) return;
        const stamp = context.getOutputTimestamp();
        const at = e.playbackTime + i / context.sampleRate + (context.outputLatency || 0);
        w.heardMs = stamp.performanceTime + (at - stamp.contextTime) * 1000;
      });
      return node;
    };
  });
  await page.goto(server.url, { waitUntil: 'load' });
  // The prompt on the canvas: the first moment the canvas equals the
  // headless host's picture of it (cursor in either phase).
  const promptMs =
      (await watchCanvas(page, prompt, { tries: 2000, pauseMs: 5, skipCursor: true })).matchedMs;
  const loadBytes = server.served.bytes;
  const loadRequests = server.served.requests.length;

  await page.keyboard.press('n');
  await sleep(12000);  // the intro, then the menu with its balls
  const cpu = await rendererCpu();
  const metrics = await page.metrics();
  // Sound off, 3 s for the card's output to settle to silence, sound on.
  await page.keyboard.press('5');
  await sleep(1000);
  await page.keyboard.press('1');
  await sleep(3000);
  await page.keyboard.press('5');
  await sleep(1000);
  await page.evaluate(() => { window.vokSound.mark = performance.now(); });
  await page.keyboard.press('1');
  await sleep(1500);
  const sound = await page.evaluate(() => window.vokSound);
  const wasmBytes = await page.evaluate(() => HEAPU8.length);
  const underruns = await page.evaluate(() => VokPage.page.underruns);
  const mb = (b) => (b / 1048576).toFixed(1);
  // The same browser work without the magazine (bare.html), for scale.
  await page.close();
  await sleep(1000);
  const bareServer = await serve(path.dirname(new URL(import.meta.url).pathname));
  const bare = await browser.newPage();
  await bare.setViewport({ width: 1024, height: 768 });
  await bare.goto(bareServer.url + 'bare.html', { waitUntil: 'load' });
  await bare.keyboard.press('n');
  await sleep(3000);
  const bareCpu = await rendererCpu();
  // And its parts, each alone.
  const partCpu = {};
  for (const part of ['timer', 'timer+draw', 'audio']) {
    await bare.goto(`${bareServer.url}bare.html?${part}`, { waitUntil: 'load' });
    await bare.keyboard.press('n');
    await sleep(3000);
    partCpu[part] = await rendererCpu();
  }
  bareServer.close();

  console.log(`cold load:          ${(loadBytes / 1024).toFixed(0)} KB in ${loadRequests} requests` +
              ` (${server.served.requests.slice(0, loadRequests).join(', ')}); after the prompt: ` +
              (server.served.requests.slice(loadRequests).join(', ') || 'none'));
  console.log(`navigation->prompt: ${promptMs < 0 ? 'never' : promptMs.toFixed(0) + ' ms'}`);
  console.log(`menu, balls on:     renderer cpu ${cpu.toFixed(2)} % of a core over ${seconds} s` +
              ` (a bare page doing the same browser work: ${bareCpu.toFixed(2)} %; of that,` +
              ` 70 timers a second alone ${partCpu.timer.toFixed(2)} %, with a canvas update` +
              ` each ${partCpu['timer+draw'].toFixed(2)} %, the audio node alone` +
              ` ${partCpu.audio.toFixed(2)} %)`);
  console.log(`sound on -> heard:   ${sound.heardMs ? (sound.heardMs - sound.mark).toFixed(0) + ' ms' : 'never'}`);
  console.log(`underruns:          ${underruns} (from the first sample to the end)`);
  console.log(`memory:             JS heap ${mb(metrics.JSHeapUsedSize)} MB + wasm ${mb(wasmBytes)} MB` +
              ` = ${mb(metrics.JSHeapUsedSize + wasmBytes)} MB`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
