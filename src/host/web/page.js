// The page around the magazine (appended to the emscripten runtime): the
// canvas, the buttons, the keyboard, the pointer, the sound and the
// downloads. The machine calls VokPage.present/download/started/ended; the
// page calls the machine's vok_* functions while the machine sleeps.
var VokPage = (function () {
  'use strict';
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  // Desynchronized: the canvas goes to the screen without waiting for the
  // page's own frame (half the CPU of the usual path in Chromium).
  const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
  const again = document.getElementById('again');
  let audio = null;
  let flowing = false;

  // What the machine sees of the page, for the tests and the figures.
  const page = {
    frames: 0,
    firstFrameMs: 0,
    downloads: [],
    audioFrames: 0,
    underruns: 0,
    underrunsAt: [],  // audio clock, ms
    ended: false,
  };

  // Whole pixels both ways when they fit (320x200 as 5x6, 720x400 as 2x3,
  // both 4:3); else the largest 4:3 frame of whole 320x240 steps, or of any
  // size on a small screen. The browser scales nearest-neighbour.
  function layout() {
    const dpr = window.devicePixelRatio || 1;
    const box = stage.getBoundingClientRect();
    const room_w = box.width * dpr, room_h = box.height * dpr;
    const [sx, sy] = canvas.width === 320 ? [5, 6] : [2, 3];
    const whole = Math.floor(Math.min(room_w / (canvas.width * sx), room_h / (canvas.height * sy)));
    let w, h;
    if (whole >= 1) {
      w = canvas.width * sx * whole;
      h = canvas.height * sy * whole;
    } else {
      const steps = Math.floor(Math.min(room_w / 320, room_h / 240));
      w = steps >= 1 ? 320 * steps : Math.min(room_w, (room_h * 4) / 3);
      h = (w * 3) / 4;
    }
    canvas.style.width = w / dpr + 'px';
    canvas.style.height = h / dpr + 'px';
  }
  window.addEventListener('resize', layout);

  // The machine's pixels as they lie in its memory (a view, not a copy), of
  // which the box x, y, w, h changed.
  let image = null;
  function present(rgba, width, height, x, y, w, h) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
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

  // As the desktop's F12: the screen at whole pixels, 4:3, as a PNG.
  function screenshot() {
    const [sx, sy] = canvas.width === 320 ? [5, 6] : [2, 3];
    const big = document.createElement('canvas');
    big.width = canvas.width * sx;
    big.height = canvas.height * sy;
    const c = big.getContext('2d');
    c.imageSmoothingEnabled = false;
    c.drawImage(canvas, 0, 0, big.width, big.height);
    const t = new Date();
    const two = (n) => String(n).padStart(2, '0');
    const name = 'vok-' + t.getFullYear() + two(t.getMonth() + 1) + two(t.getDate()) + '-' +
                 two(t.getHours()) + two(t.getMinutes()) + two(t.getSeconds()) + '.png';
    big.toBlob((blob) => save(blob, name), 'image/png');
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  // The sound starts with the reader's first key or click (the browser
  // allows no sooner). The node takes what the machine put in the ring; a
  // buffer it cannot fill once the sound runs is an underrun.
  function startAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (audio || !Context) return;
    audio = new Context({ latencyHint: 'interactive' });
    const node = audio.createScriptProcessor(512, 0, 1);
    node.onaudioprocess = (e) => {
      const out = e.outputBuffer.getChannelData(0);
      const samples = _vok_audio_samples() >> 2, size = _vok_audio_ring_size();
      const counts = _vok_audio_counts() >> 2;
      const write = HEAPU32[counts], read = HEAPU32[counts + 1];
      const n = Math.min((write - read) >>> 0, out.length);
      for (let i = 0; i < n; ++i) out[i] = HEAPF32[samples + ((read + i) & (size - 1))];
      out.fill(0, n);
      HEAPU32[counts + 1] = (read + n) >>> 0;
      // Short of samples while they flow (not before the machine's first
      // ones, nor around a hidden spell, when the machine stands still).
      if (flowing && n < out.length) {
        page.underruns++;
        page.underrunsAt.push(Math.round(audio.currentTime * 1000));
      }
      page.audioFrames += n;
      flowing = flowing || (n > 0 && !document.hidden);
    };
    node.connect(audio.destination);
    _vok_audio_start(audio.sampleRate);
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

  window.addEventListener('keydown', (e) => {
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
      const letter = /^Key([A-Z])$/.exec(e.code);
      if (letter) {
        e.preventDefault();
        keyNamed('alt+' + letter[1].toLowerCase());
      }
      return;
    }
    if (named[e.key]) {
      e.preventDefault();
      keyNamed(named[e.key]);
    } else if ([...e.key].length === 1) {
      e.preventDefault();
      _vok_key_text(e.key.codePointAt(0));
    }
  });
  // A lone Alt would otherwise move the focus to the browser's menu.
  window.addEventListener('keyup', (e) => {
    if (e.key === 'Alt') e.preventDefault();
  });

  // The pointer, absolute: its hot spot under the browser's (hidden) one.
  function place(e) {
    const r = canvas.getBoundingClientRect();
    _vok_pointer(Math.floor(((e.clientX - r.left) * 320) / r.width),
                 Math.floor(((e.clientY - r.top) * 200) / r.height));
  }
  canvas.addEventListener('pointermove', place);
  canvas.addEventListener('pointerdown', (e) => {
    if (e.button !== 0) return;
    startAudio();
    e.preventDefault();
    canvas.setPointerCapture(e.pointerId);
    place(e);
    _vok_button(true);
  });
  canvas.addEventListener('pointerup', (e) => {
    if (e.button !== 0) return;
    place(e);
    _vok_button(false);
  });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  document.addEventListener('visibilitychange', () => {
    _vok_visible(!document.hidden);
    flowing = false;
    if (audio) document.hidden ? audio.suspend() : audio.resume();
  });

  const clicked = (id, action) => document.getElementById(id).addEventListener('click', (e) => {
    e.currentTarget.blur();  // keys go to the magazine, not to the button
    action();
  });
  clicked('full', toggleFullscreen);
  clicked('shot', screenshot);
  clicked('again', () => _vok_run_again());

  return {
    page: page,
    audioRate: () => (audio ? audio.sampleRate : 0),
    present: present,
    download: download,
    started: () => {
      page.ended = false;
      again.hidden = true;
    },
    ended: () => {
      page.ended = true;
      again.hidden = false;
    },
  };
})();
