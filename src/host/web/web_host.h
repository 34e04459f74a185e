#pragma once
// The web host: the magazine in a browser tab (built with emscripten), on a
// canvas, with Web Audio and the page's keyboard and pointer events.
//
// The program's loops block, so Sync hands control back to the browser
// through Asyncify's sleep: whenever machine time has run ahead of the wall
// clock, and at every frame shown. The page's event handlers run only then,
// and call the vok_* functions of web_host.cpp. Machine time follows the
// wall clock; while the tab is hidden the machine stands still, and it goes
// on from where it stood, without catching up. Frames go to the canvas at
// the start of each retrace, and only when the display changed. The timer
// interrupts come from machine time; the card's bytes and the speaker's
// tones, with their machine times, go through the output stage (with the
// options' filter) into a ring of samples at the page's audio rate, which
// the page's audio node drains.
//
// The page (page.js) owns the canvas, the buttons and the audio graph; its
// side of the seam is declared in web_host.cpp.
#include <string_view>

#include "host/options.h"

namespace host {

// Runs the program on the page, again and again: after each run the canvas
// keeps the final DOS prompt until the reader asks for another run, which
// starts on a freshly powered-on machine (the program resets its own
// globals as it starts). Files the program
// creates live in the page's memory; those whose names end with
// download_suffix are handed to the reader as downloads when closed.
// Never returns.
[[noreturn]] void RunWeb(const Options& options, void (*program)(),
                         std::string_view download_suffix);

}  // namespace host
