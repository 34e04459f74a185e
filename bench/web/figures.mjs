// The web host's figures, measured in headless Chromium on this machine
// (1280x1024): the bytes of a cold load (and that nothing is asked for
// after it), the time from navigation to the start-up prompt on the canvas,
// the CPU of the page idle in the menu with the balls on against that of
// bare.html (the floor: what any page showing such a screen with sound
// asks of the browser, and no more), both counted as the renderer and GPU
// processes together, in ROUNDS rounds of SECONDS each taken by turns (the
// page hidden while the bare page runs), and the median of each; the CPU
// while the intro changes the whole frame at every step; the memory (JS
// heap and wasm memory), the time from the key that turns the sound on
// (Options, Toggle Sound) to its first sample leaving the audio graph (the
// device's own output latency, as the browser reports it, added), and the
// underruns in steady play and on returns to the tab.
//   node bench/web/figures.mjs [VOK] [SITE_DIR] [SECONDS] [ROUNDS]
// VOK (default build/default/src/vok) makes the headless prompt to wait for.
// Only the processes of the browser started here are measured.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser, serve, setHidden, watchCanvas } from '../../tests/host/web/browser.mjs';

const [vok = 'build/default/src/vok', site = 'build/web/site', seconds = '15', rounds = '3'] =
    process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vok-web-figures-'));
fs.writeFileSync(path.join(work, 'prompt.script'), 'wait 1500\nshot prompt\n');
execFileSync(path.resolve(vok), ['--headless', '--script', 'prompt.script', '--out', '.'],
             { cwd: work });
const prompt = fs.readFileSync(path.join(work, 'prompt.png')).toString('base64');

const server = await serve(site);
const browser = await launchBrowser();
const ticks = 100;  // USER_HZ, the unit of /proc/PID/stat's times
// A process's fields after its name, or null once it has ended.
const stat = (pid) => {
  try {
    return fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  } catch {
    return null;
  }
};
// The renderer and GPU processes among the descendants of the browser
// started here: where a page's drawing costs.
function renderers() {
  const parents = new Map();
  for (const p of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    const fields = stat(p);
    if (fields) parents.set(p, fields[1]);
  }
  const root = String(browser.process().pid);
  const inTree = (p) => {
    for (let q = p, n = 0; q && n < 64; q = parents.get(q), ++n) if (q === root) return true;
    return false;
  };
  return [...parents.keys()].filter((p) => p !== root && inTree(p)).filter((p) => {
    try {
      return /--type=(renderer|gpu-process)/.test(fs.readFileSync(`/proc/${p}/cmdline`, 'utf8'));
    } catch {
      return false;
    }
  });
}
const cpuTicks = (pid) => {
  const fields = stat(pid);
  return fields ? Number(fields[11]) + Number(fields[12]) : null;
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// The renderers' CPU over SECONDS, in percent of a core: of those there at
// the start (one that ends meanwhile counts for nothing) and those started
// meanwhile (all of their time).
async function rendererCpu(windowSeconds = Number(seconds)) {
  const before = new Map(renderers().map((p) => [p, cpuTicks(p)]));
  await sleep(windowSeconds * 1000);
  let sum = 0;
  for (const p of new Set([...before.keys(), ...renderers()])) {
    const after = cpuTicks(p);
    if (after !== null) sum += after - (before.get(p) ?? 0);
  }
  return (sum * 100) / ticks / windowSeconds;
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const range = (xs) => `${Math.min(...xs).toFixed(1)}-${Math.max(...xs).toFixed(1)}`;

try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 1024 });
  await page.goto(server.url, { waitUntil: 'load' });
  // The prompt on the canvas: the first moment the canvas equals the
  // headless host's picture of it (cursor in either phase).
  const promptMs =
      (await watchCanvas(page, prompt, { tries: 2000, pauseMs: 5, skipCursor: true })).matchedMs;
  const loadBytes = server.served.bytes;
  const loadRequests = server.served.requests.length;

  await page.keyboard.press('n');
  await sleep(1500);  // the prompt's answer, the palette's fade
  const introCpu = await rendererCpu(6);  // the intro: the whole frame at every step
  await sleep(6000);  // the menu with its balls
  const frame = await page.evaluate(() => {
    const r = VokPage.shown().getBoundingClientRect();
    return `w=${r.width}&h=${r.height}`;
  });
  // By turns: the page, then the bare page while the page stands hidden.
  const bareServer = await serve(path.dirname(new URL(import.meta.url).pathname));
  const cpu = [], bareCpu = [];
  for (let r = 0; r < Number(rounds); ++r) {
    cpu.push(await rendererCpu());
    await setHidden(page, true);
    const bare = await browser.newPage();
    await bare.setViewport({ width: 1280, height: 1024 });
    await bare.goto(`${bareServer.url}bare.html?${frame}`, { waitUntil: 'load' });
    await bare.keyboard.press('n');
    await sleep(2000);
    bareCpu.push(await rendererCpu());
    await bare.close();
    await setHidden(page, false);
    await sleep(2000);
  }
  bareServer.close();
  const metrics = await page.metrics();
  // Watches the audio node's output for the first loud sample after a mark.
  await page.evaluate(async () => {
    const { context, node } = VokPage.audioGraph();
    const source = `registerProcessor('watch', class extends AudioWorkletProcessor {
      constructor() { super(); this.marked = false; this.port.onmessage = () => { this.marked = true; }; }
      process(inputs) {
        const x = inputs[0] && inputs[0][0];
        const i = this.marked && x ? x.findIndex((v) => Math.abs(v) > 0.003) : -1;
        if (i >= 0) { this.port.postMessage(currentTime + i / sampleRate); this.marked = false; }
        return true;
      }
    });`;
    await context.audioWorklet.addModule(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
    const watch = new AudioWorkletNode(context, 'watch');
    node.connect(watch);
    watch.connect(context.destination);
    window.vokSound = { mark: 0, heardMs: 0, port: watch.port };
    watch.port.onmessage = (e) => {
      const stamp = context.getOutputTimestamp();
      window.vokSound.heardMs =
          stamp.performanceTime + (e.data + (context.outputLatency || 0) - stamp.contextTime) * 1000;
    };
  });
  // Sound off, 3 s for the card's output to settle to silence, sound on.
  await page.keyboard.press('5');
  await sleep(1000);
  await page.keyboard.press('1');
  await sleep(3000);
  await page.keyboard.press('5');
  await sleep(1000);
  await page.evaluate(() => {
    window.vokSound.mark = performance.now();
    window.vokSound.port.postMessage('mark');
  });
  await page.keyboard.press('1');
  await sleep(1500);
  const sound = await page.evaluate(() => ({ mark: window.vokSound.mark, heardMs: window.vokSound.heardMs }));
  const wasmBytes = await page.evaluate(() => HEAPU8.length);
  const steadyUnderruns = await page.evaluate(() => VokPage.page.underruns);
  // Eight returns to the tab, each after 1 s hidden: the underruns from the
  // return to 1.5 s after it.
  let returnUnderruns = 0;
  for (let i = 0; i < 8; ++i) {
    await setHidden(page, true);
    await sleep(1000);
    const before = await page.evaluate(() => VokPage.page.underruns);
    await setHidden(page, false);
    await sleep(1500);
    returnUnderruns += (await page.evaluate(() => VokPage.page.underruns)) - before;
  }
  const mb = (b) => (b / 1048576).toFixed(1);

  console.log(`cold load:          ${(loadBytes / 1024).toFixed(0)} KB in ${loadRequests} requests` +
              ` (${server.served.requests.slice(0, loadRequests).join(', ')}); after the prompt: ` +
              (server.served.requests.slice(loadRequests).join(', ') || 'none'));
  console.log(`navigation->prompt: ${promptMs < 0 ? 'never' : promptMs.toFixed(0) + ' ms'}`);
  console.log(`menu, balls on:     renderer + GPU cpu, median of ${rounds} rounds of ${seconds} s:` +
              ` ${median(cpu).toFixed(1)} % of a core (${range(cpu)}) against` +
              ` ${median(bareCpu).toFixed(1)} % (${range(bareCpu)}) for bare.html, the floor:` +
              ` ${(median(cpu) / median(bareCpu)).toFixed(2)}x`);
  console.log(`the intro:          renderer + GPU cpu ${introCpu.toFixed(1)} % over 6 s (its fades change the whole frame)`);
  console.log(`sound on -> heard:   ${sound.heardMs ? (sound.heardMs - sound.mark).toFixed(0) + ' ms' : 'never'}`);
  console.log(`underruns:          ${steadyUnderruns} from the first sample through the toggle;` +
              ` ${returnUnderruns} in 8 returns to the tab`);
  console.log(`memory:             JS heap ${mb(metrics.JSHeapUsedSize)} MB + wasm ${mb(wasmBytes)} MB` +
              ` = ${mb(metrics.JSHeapUsedSize + wasmBytes)} MB`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
