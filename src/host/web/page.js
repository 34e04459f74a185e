// The page around the magazine (appended to the emscripten runtime): the
// canvas, the buttons, the keyboard, the pointer, the sound and the
// downloads. The machine calls VokPage.present/download/started/ended/
// pointer/audio/audioQueued/untilVisible; the page calls the machine's
// vok_* functions while the machine sleeps.
var VokPage = (function () {
  'use strict';
  const stage = document.getElementById('stage');
  // The machine's frame at its own size (320x200 or 720x400), and the view
  // of it at the frame's own device pixels where the frame is not whole
  // pixels of the screen (the machine scales it sharp bilinear; its pixels
  // live here, outside the machine's memory).
  const screen = document.getElementById('screen');
  const view = document.getElementById('view');
  // Desynchronized: the canvas goes to the screen without waiting for the
  // page's own frame (half the CPU of the usual path in Chromium).
  const context = screen.getContext('2d', { alpha: false, desynchronized: true });
  const viewContext = view.getContext('2d', { alpha: false, desynchronized: true });
  const again = document.getElementById('again');
  let audio = null;
  // The machine takes calls once it has started.
  let ready = false;

  // What the machine sees of the page, for the tests and the figures.
  const page = {
    frames: 0,
    firstFrameMs: 0,
    downloads: [],
    audioFrames: 0,   // samples the audio node played
    underruns: 0,
    underrunsAt: [],  // audio clock, ms
    ended: false,
  };

  // The frame: the largest 4:3 box of whole device pixels that fits the
  // stage (its width a multiple of 4, so that its height is exact). Shown
  // as the screen canvas itself where it is whole pixels of it (the browser
  // repeats them), else as the view, 1:1: the machine draws it whole at
  // each new size (vok_view), then what changes.
  let shown = screen, viewImage = null, viewPixels = null, viewSent = '';
  function layout() {
    const dpr = window.devicePixelRatio || 1;
    const box = stage.getBoundingClientRect();
    const w = Math.max(4, Math.floor(Math.min(box.width * dpr, (box.height * dpr * 4) / 3) / 4) * 4);
    const h = (w * 3) / 4;
    const whole = w % screen.width === 0 && h % screen.height === 0;
    if (!whole && (view.width !== w || view.height !== h || !viewImage)) {
      view.width = w;
      view.height = h;
      viewImage = new ImageData(w, h);
      viewPixels = new Uint32Array(viewImage.data.buffer);
    }
    const size = whole ? [0, 0] : [w, h];
    if (ready && String(size) !== viewSent) {
      viewSent = String(size);
      _vok_view(size[0], size[1]);
    }
    shown = whole ? screen : view;
    screen.hidden = !whole;
    view.hidden = whole;
    shown.style.width = w / dpr + 'px';
    shown.style.height = h / dpr + 'px';
  }
  new ResizeObserver(layout).observe(stage);
  window.addEventListener('resize', layout);  // a new device pixel ratio
  layout();

  // The machine's pixels as they lie in its memory (a view, not a copy), of
  // which the box x, y, w, h changed.
  let image = null;
  function present(rgba, width, height, x, y, w, h) {
    if (screen.width !== width || screen.height !== height) {
      screen.width = width;
      screen.height = height;
      layout();
    }
    if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== rgba ||
        image.width !== width) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                            width, height);
    }
    context.putImageData(image, 0, 0, x, y, w, h);
    if (page.frames++ === 0) page.firstFrameMs = performance.now();
  }
  // Rows of the view from the machine, then the box they made, to show.
  function viewRows(rgba, x, y, w, rows) {
    if (w === view.width) {
      viewPixels.set(HEAPU32.subarray(rgba >> 2, (rgba >> 2) + w * rows), y * w);
      return;
    }
    for (let r = 0; r < rows; ++r) {
      const from = (rgba >> 2) + r * w;
      viewPixels.set(HEAPU32.subarray(from, from + w), (y + r) * view.width + x);
    }
  }
  const viewShown = (x, y, w, h) => viewContext.putImageData(viewImage, 0, 0, x, y, w, h);

  function save(blob, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }

  function download(name, bytes) {
    page.downloads.push(name);
    save(new Blob([bytes], { type: 'application/octet-stream' }), name);
  }

  // As the desktop's F12: the screen as the machine scales it, 4:3, as a
  // PNG. Made a band at a time between the machine's steps, so that the
  // sound goes on.
  let shooting = false;
  async function screenshot() {
    if (shooting) return;  // one at a time: the machine keeps one display taken
    shooting = true;
    const big = document.createElement('canvas');
    big.width = _vok_screenshot_width();
    big.height = _vok_screenshot_height();
    const c = big.getContext('2d');
    const band = 100;
    for (let y = 0; y < big.height; y += band) {
      if (y) await new Promise((r) => setTimeout(r, 0));
      const rows = Math.min(band, big.height - y);
      const rgba = _vok_screenshot_rows(y, rows);
      c.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, big.width * rows * 4),
                                   big.width, rows), 0, y);
    }
    const t = new Date();
    const two = (n) => String(n).padStart(2, '0');
    const name = 'vok-' + t.getFullYear() + two(t.getMonth() + 1) + two(t.getDate()) + '-' +
                 two(t.getHours()) + two(t.getMinutes()) + two(t.getSeconds()) + '.png';
    big.toBlob((blob) => save(blob, name), 'image/png');
    shooting = false;
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  // The samples on their way out, in the order the machine gave them: the
  // audio worklet runs this queue (its module is made of this function's
  // text), and so does the page itself where there is no AudioWorklet.
  function AudioQueue() {
    const chunks = [];
    let offset = 0;
    this.given = 0;    // samples received
    this.gone = 0;     // of those, played or dropped
    this.played = 0;
    this.flowing = false;
    this.push = (chunk) => {
      chunks.push(chunk);
      this.given += chunk.length;
    };
    // Drops what is queued; an underrun counts again only once samples flow.
    this.drop = () => {
      chunks.length = 0;
      offset = 0;
      this.gone = this.given;
      this.flowing = false;
    };
    // Fills out; true when it ran short while the samples flowed.
    this.fill = (out) => {
      let n = 0;
      while (n < out.length && chunks.length) {
        const chunk = chunks[0], k = Math.min(chunk.length - offset, out.length - n);
        out.set(chunk.subarray(offset, offset + k), n);
        n += k;
        offset += k;
        if (offset === chunk.length) {
          chunks.shift();
          offset = 0;
        }
      }
      out.fill(0, n);
      this.gone += n;
      this.played += n;
      const short = this.flowing && n < out.length;
      this.flowing = this.flowing || n > 0;
      return short;
    };
  }
  // The worklet's processor: the queue on the audio thread, fed by messages
  // (chunks of samples, or 'drop'), reporting how far it got every eight
  // render quanta and at once when it runs short. (Every 64 measured no
  // cheaper on the audio thread and ran the queue dry after the page's
  // thread stalled, as a fullscreen toggle makes it.)
  function audioProcessor() {
    registerProcessor('vok-audio', class extends AudioWorkletProcessor {
      constructor() {
        super();
        this.queue = new AudioQueue();
        this.quanta = 0;
        this.port.onmessage = (e) => (e.data === 'drop' ? this.queue.drop() : this.queue.push(e.data));
      }
      process(inputs, outputs) {
        const out = outputs[0][0], short = this.queue.fill(out);
        if (short || ++this.quanta % 8 === 0) {
          const q = this.queue;
          this.port.postMessage({ gone: q.gone, played: q.played, frame: currentFrame + out.length,
                                  short: short, at: currentTime });
        }
        return true;
      }
    });
  }

  // The audio side as the page knows it: what it was sent, and the latest
  // report of how far it got (at which frame of the audio clock).
  const sent = { given: 0, base: 0, report: { gone: 0, played: 0, frame: 0 } };
  let port = null, localQueue = null, audioNode = null;
  function underrun(atSeconds) {
    page.underruns++;
    page.underrunsAt.push(Math.round(atSeconds * 1000));
  }
  function sendAudio(message) {
    // Counted first: a transferred array's length reads 0 after.
    if (message === 'drop') sent.base = sent.given;
    else sent.given += message.length;
    if (port) port.postMessage(message, message === 'drop' ? [] : [message.buffer]);
    else if (localQueue) message === 'drop' ? localQueue.drop() : localQueue.push(message);
  }
  // Samples given and not yet played: the last report, moved on by the
  // audio clock since (the node plays at its rate while it has samples).
  function audioQueued() {
    if (!audio) return 0;
    let gone = localQueue ? localQueue.gone : sent.report.gone;
    if (port) gone += Math.max(0, Math.round(audio.currentTime * audio.sampleRate) - sent.report.frame);
    return Math.max(0, sent.given - Math.min(sent.given, Math.max(gone, sent.base)));
  }

  // The sound starts with the reader's first key or click (the browser
  // allows no sooner), on an AudioWorklet where there is one.
  async function startAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (audio || !Context) return;
    audio = new Context({ latencyHint: 'interactive' });
    if (audio.audioWorklet && window.AudioWorkletNode) {
      // As a data: URL, which a page opened from file:// may load too (a
      // blob: URL of that page's opaque origin may not).
      const source = AudioQueue.toString() + '\n(' + audioProcessor.toString() + ')();\n';
      await audio.audioWorklet.addModule('data:text/javascript;charset=utf-8,' +
                                         encodeURIComponent(source));
      const node = new AudioWorkletNode(audio, 'vok-audio',
                                        { numberOfInputs: 0, outputChannelCount: [1] });
      port = node.port;
      port.onmessage = (e) => {
        sent.report = e.data;
        page.audioFrames = e.data.played;
        if (e.data.short) underrun(e.data.at);
      };
      node.connect(audio.destination);
      audioNode = node;
    } else {
      localQueue = new AudioQueue();
      const node = audio.createScriptProcessor(512, 0, 1);
      node.onaudioprocess = (e) => {
        if (localQueue.fill(e.outputBuffer.getChannelData(0))) underrun(audio.currentTime);
        page.audioFrames = localQueue.played;
      };
      node.connect(audio.destination);
      audioNode = node;
    }
    if (document.hidden || page.ended) audio.suspend();
    _vok_audio_start(audio.sampleRate);
    // A browser with no device to play on (no sound server) never gets the
    // context running: the header says so while the sound is wanted.
    const notice = document.getElementById('notice');
    const check = () => {
      notice.hidden = audio.state === 'running' || document.hidden || page.ended;
    };
    audio.addEventListener('statechange', check);
    setTimeout(check, 1500);
  }
  // Silence at once (a hidden tab, the magazine's end), and sound again
  // from a fresh start: whatever was queued is dropped either way.
  function pauseAudio(paused) {
    if (!audio) return;
    sendAudio('drop');
    paused ? audio.suspend() : audio.resume();
  }

  // Named keys by KeyboardEvent.key (so the keypad's arrows count too), as
  // the BIOS names them. F5 (reload) and F11 (the browser's fullscreen) stay
  // the browser's; F12 is the screenshot, as on the desktop.
  const named = {
    Escape: 'esc', Enter: 'enter', Backspace: 'backspace', Tab: 'tab',
    ArrowUp: 'up', ArrowDown: 'down', ArrowLeft: 'left', ArrowRight: 'right',
    PageUp: 'pgup', PageDown: 'pgdn', Home: 'home', End: 'end', Insert: 'ins', Delete: 'del',
    F1: 'f1', F2: 'f2', F3: 'f3', F4: 'f4', F6: 'f6', F7: 'f7', F8: 'f8', F9: 'f9', F10: 'f10',
  };
  const keyNamed = (name) => ccall('vok_key_named', 'boolean', ['string'], [name]);

  // A key for the magazine, by its name in the headless scripts (esc, pgdn,
  // alt+e) or as the character it types: from the keyboard, the on-screen
  // keys and the words tapped at the prompt.
  function typeKey(key) {
    if ([...key].length === 1) _vok_key_text(key.codePointAt(0));
    else keyNamed(key);
    answered(key);
  }
  // The answer to the start-up prompt, which the help follows: the first M
  // or N of a run (the prompt takes no other key).
  function answered(key) {
    if (document.body.dataset.answer !== 'prompt') return;
    if (/^m$/i.test(key)) document.body.dataset.answer = 'mouse';
    if (/^n$/i.test(key)) document.body.dataset.answer = 'keys';
  }

  // The key help and about lines: the ? button and F1 open and close them,
  // and so does Esc while they are open.
  const panel = document.getElementById('panel');
  const helpButton = document.getElementById('help');
  function showPanel(shown) {
    panel.hidden = !shown;
    helpButton.setAttribute('aria-expanded', String(shown));
  }

  window.addEventListener('keydown', (e) => {
    if (e.code === 'F1' || (e.key === 'Escape' && !panel.hidden)) {
      e.preventDefault();
      if (!e.repeat) showPanel(panel.hidden);
      return;
    }
    if (!ready) return;
    startAudio();
    if (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (e.code === 'F12') {
      e.preventDefault();
      if (!e.repeat) screenshot();
      return;
    }
    if (e.ctrlKey || e.metaKey) return;  // the browser's own shortcuts
    if (e.altKey) {
      // The letter the key types in the reader's layout; where Alt makes it
      // type something else (a Mac's Option), the key's place.
      const letter = /^[a-z]$/i.test(e.key) ? e.key : (/^Key([A-Z])$/.exec(e.code) || [])[1];
      if (letter) {
        e.preventDefault();
        typeKey('alt+' + letter.toLowerCase());
      }
      return;
    }
    if (named[e.key] || [...e.key].length === 1) {
      e.preventDefault();
      typeKey(named[e.key] || e.key);
    }
  });
  // A lone Alt would otherwise move the focus to the browser's menu.
  window.addEventListener('keyup', (e) => {
    if (e.key === 'Alt') e.preventDefault();
  });

  // The pointer, absolute: its hot spot under the browser's one (which is
  // hidden while the magazine draws its own). Where the magazine does not
  // read the mouse, a tap or click on a word that offers a key ("[M]ouse")
  // types it.
  let ownPointer = false, buttonDown = false;
  function at(e) {
    const r = shown.getBoundingClientRect();
    return [Math.floor(((e.clientX - r.left) * 320) / r.width),
            Math.floor(((e.clientY - r.top) * 200) / r.height)];
  }
  const place = (e) => ready && _vok_pointer(...at(e));
  for (const canvas of [screen, view]) {
    canvas.addEventListener('pointermove', place);
    canvas.addEventListener('pointerdown', (e) => {
      if (e.button !== 0 || !ready) return;
      startAudio();
      e.preventDefault();
      if (!ownPointer) {
        const typed = _vok_tap(...at(e));
        if (typed) {
          answered(String.fromCharCode(typed));
          return;
        }
      }
      canvas.setPointerCapture(e.pointerId);
      place(e);
      _vok_button(true);
      buttonDown = true;
    });
    canvas.addEventListener('pointerup', (e) => {
      if (e.button !== 0 || !buttonDown) return;
      buttonDown = false;
      place(e);
      _vok_button(false);
    });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  }

  let visibleAgain = [];
  document.addEventListener('visibilitychange', () => {
    if (!ready) return;
    _vok_visible(!document.hidden);
    if (!page.ended) pauseAudio(document.hidden);
    if (!document.hidden) visibleAgain.splice(0).forEach((resolve) => resolve());
  });

  const clicked = (id, action) => document.getElementById(id).addEventListener('click', (e) => {
    e.currentTarget.blur();  // keys go to the magazine, not to the button
    action();
  });
  clicked('full', toggleFullscreen);
  clicked('shot', screenshot);
  clicked('again', () => _vok_run_again());
  clicked('help', () => showPanel(panel.hidden));
  clicked('panel-close', () => showPanel(false));

  // A touch screen (a coarse pointer, or the first touch) gets the keys
  // beside the screen; they type as the keyboard does.
  const keys = document.getElementById('keys');
  const touch = () => document.body.classList.add('touch');
  if (window.matchMedia && matchMedia('(pointer: coarse)').matches) touch();
  // After the touch's own handlers, which place it in the layout it met.
  window.addEventListener('pointerdown', (e) => e.pointerType === 'touch' && setTimeout(touch));
  keys.addEventListener('click', (e) => {
    const button = e.target.closest('button');
    if (!button) return;
    button.blur();
    if (button.id === 'pad') {
      const open = keys.classList.toggle('pad-open');
      button.setAttribute('aria-pressed', String(open));
    } else if (ready) {
      startAudio();
      typeKey(button.dataset.key);
    }
  });

  return {
    page: page,
    audioRate: () => (audio ? audio.sampleRate : 0),
    audioGraph: () => ({ context: audio, node: audioNode }),
    shown: () => shown,
    present: present,
    viewRows: viewRows,
    viewShown: viewShown,
    download: download,
    started: () => {
      ready = true;
      viewSent = '';
      layout();
      document.body.dataset.answer = 'prompt';
      page.ended = false;
      again.hidden = true;
      if (!document.hidden) pauseAudio(false);
    },
    ended: () => {
      page.ended = true;
      again.hidden = false;
      pauseAudio(true);
    },
    pointer: (drawn) => {
      ownPointer = drawn;
      stage.classList.toggle('own-pointer', drawn);
    },
    audio: (samples) => sendAudio(samples),
    audioQueued: audioQueued,
    untilVisible: () => new Promise((resolve) => {
      if (document.hidden) visibleAgain.push(resolve);
      else resolve();
    }),
  };
})();
