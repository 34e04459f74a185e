/*
 * Holds the help text and turns the command line into Options. ParseOptions works in two passes: a
 * loop reads the arguments one by one and checks each value by itself, then a row of tests refuses
 * combinations that do not go together. Testing after the loop makes the order of the options on
 * the command line irrelevant to those rules. The first problem found ends the parse with one
 * message in error.
 */
#include "host/options.h"

#include <string_view>

#include "host/parse_number.h"
#include "host/quoted.h"
#include "host/script.h"

namespace host {

// GNU's shape: what it is, the options in 80 columns, where to read more.
const char* const kUsage =
    "Usage: vok [OPTION]...\n"
    "The disk magazine in a window, as it ran from the DOS prompt; or headless,\n"
    "driven by a script; or written out as a static archive.\n"
    "\n"
    "  --save-dir DIR          the window's screenshots (F12), recordings (F11) and\n"
    "                          review extracts (E) all into DIR (default: the\n"
    "                          desktop's Pictures, Music and Documents, in VOK)\n"
    "  --headless              run without a window, driven by --script FILE\n"
    "  --script FILE           the headless run's script\n"
    "  --out DIR               where a headless run's snapshots, final.png and\n"
    "                          final.txt go, made when missing (default .)\n"
    "  --wav FILE              record what the sound card plays (headless)\n"
    "  --wav-heard FILE        record what is heard, at 48 kHz (headless)\n"
    "  --max-seconds N         end a headless run after N seconds of machine time\n"
    "                          (default 3600)\n"
    "  --sound-filter MODEL    the card's output filter: sb1, sb2, sbpro (default),\n"
    "                          clean or off (with --export: of its music/vok.wav)\n"
    "  --export DIR            write the issue as a static archive (HTML, text, PNG,\n"
    "                          WAV); DIR ending in .zip: as one ZIP file\n"
    "  --force                 with --export: write into a folder that is not\n"
    "                          empty (or over an existing ZIP file)\n"
    "  --page N                open page N (a review 0..50, 60 or 61, an article)\n"
    "                          first, without the intro; Escape leads to the menus\n"
    "  --place FILE            start at the menu FILE names (and the answer for the\n"
    "                          input device), without the intro; write there the\n"
    "                          reader's place when vok ends\n"
    "  --no-sound-card         a PC without a Sound Blaster\n"
    "  --sound-card-port P     the card's base port in hex, 210..260 (default 220)\n"
    "  --no-mouse-driver       a PC without a mouse driver\n"
    "  --heap-kb N             free conventional memory in KB (default 560)\n"
    "  -h, --help              this text\n"
    "  --version               this build's version and licence\n"
    "\n"
    "Keys, scripts, files and exit codes: 'man 6 vok', and docs/using.md in the\n"
    "source (README.txt beside vok.exe).\n";

// Writes into options as it goes, so after a false return some fields may already be set. An
// option given twice keeps its later value.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
  // The options that mean something only to a headless run, and one that an
  // export cannot honour (it always runs without a pointer), as given.
  std::string headless_only, not_for_export, window_only;
  // Starts at 1 because argv[0] is the program's own name.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the next argument as the value of arg, whatever it looks like: in "--out --force" the
    // folder is "--force". It moves i on, so the loop does not read the value again as an option.
    const auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = "option " + std::string(arg) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    int64_t n = 0;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      // Does not end the loop: an unknown option after --help is still refused.
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--script") {
      if (!value(options.script)) return false;
    } else if (arg == "--out") {
      if (!value(options.out_dir)) return false;
      // Remembers the option's name for the message below. With several of them the last one is
      // named.
      headless_only = arg;
    } else if (arg == "--save-dir") {
      if (!value(options.save_dir)) return false;
      // Refused here because an empty save_dir could not be told from an option that was not
      // given.
      if (options.save_dir.empty()) {
        error = "--save-dir takes a folder";
        return false;
      }
      window_only = arg;
    } else if (arg == "--export") {
      if (!value(options.export_dir)) return false;
      // The tests after the loop take an empty export_dir to mean that no export was asked for, so
      // an empty name must not get that far.
      if (options.export_dir.empty()) {
        error = "--export takes a folder";
        return false;
      }
    } else if (arg == "--force") {
      options.force = true;
    } else if (arg == "--wav") {
      if (!value(options.wav)) return false;
    } else if (arg == "--wav-heard") {
      if (!value(options.wav_heard)) return false;
    } else if (arg == "--sound-filter") {
      if (!value(v)) return false;
      if (!SoundFilterByName(v, options.sound_filter)) {
        error = "--sound-filter takes";
        // The names come from the table of models, so the message keeps up with it.
        for (const SoundFilterModel& m : kSoundFilterModels) error += std::string(" ") + m.name;
        error += ", not " + Quoted(v);
        return false;
      }
    } else if (arg == "--page") {
      // For an editor who wants to see one page at once.
      if (!value(v)) return false;
      // 0 is a page like the others, which is why the test after the loop asks for page >= 0 and
      // not for a nonzero value.
      if (!ParseNumber(v, 0, 255, n)) {
        error = "--page takes a page code from 0 to 255, not " + Quoted(v);
        return false;
      }
      options.page = int(n);
    } else if (arg == "--place") {
      // For vok-kit preview, which reopens the issue where the editor was.
      if (!value(options.place)) return false;
    } else if (arg == "--max-seconds") {
      if (!value(v)) return false;
      double seconds = 0;
      // The range given to ParseSeconds starts at 0, so 0 itself is turned away separately: a run
      // with that limit would be over at its first Sync.
      if (!ParseSeconds(v, 0, double(kLongestRunSeconds), seconds) || seconds == 0) {
        error = "--max-seconds takes a number of seconds above 0 and up to " +
                std::to_string(kLongestRunSeconds) + ", not " + Quoted(v);
        return false;
      }
      options.max_seconds = seconds;
      headless_only = arg;
    } else if (arg == "--no-sound-card") {
      // A base of 0 stands for no card. --sound-card-port writes the same field, so of the two
      // options the later one counts.
      options.machine.blaster_base = 0;
    } else if (arg == "--sound-card-port") {
      if (!value(v)) return false;
      // The low four bits must be zero: 220 passes, while 225 leaves 5 and is refused. The value
      // is read as hex, with or without the card present.
      if (!ParseHexNumber(v, 0x210, 0x260, n) || (n & 0xF) != 0) {
        error = "--sound-card-port takes 210, 220, ... 260 (hex), not " + Quoted(v);
        return false;
      }
      options.machine.blaster_base = uint16_t(n);
    } else if (arg == "--no-mouse-driver") {
      options.machine.mouse_driver = false;
      not_for_export = arg;
    } else if (arg == "--heap-kb") {
      if (!value(v)) return false;
      if (!ParseNumber(v, 0, 640, n)) {
        error = "--heap-kb takes 0..640, not " + Quoted(v);
        return false;
      }
      // Kept in bytes: the largest value, 640, becomes 655360.
      options.machine.heap_bytes = uint32_t(n) * 1024;
    } else {
      error = "unknown option " + Quoted(arg);
      return false;
    }
  }
  // Comes before the other tests on --export, so that a command line with both modes is told to
  // choose one and not that some lesser option does not fit.
  if (!options.export_dir.empty() && options.headless) {
    error = "--export and --headless are two ways to run; choose one";
    return false;
  }
  // When both are given, the message names --page.
  if (!options.export_dir.empty() && (options.page >= 0 || !options.place.empty())) {
    error = std::string(options.page >= 0 ? "--page" : "--place") +
            " does not go with --export: the archive's walk starts as the magazine does";
    return false;
  }
  // Without --export there is nothing for it to overwrite, so it is refused and not silently
  // ignored.
  if (options.force && options.export_dir.empty()) {
    error = "--force goes with --export";
    return false;
  }
  // --script, --wav and --wav-heard are not remembered in headless_only. With --export they are
  // caught by the last test, which looks at their fields.
  if (!options.export_dir.empty() && !headless_only.empty()) {
    error = headless_only + " goes with --headless, not --export";
    return false;
  }
  if (!options.export_dir.empty() && !not_for_export.empty()) {
    error = not_for_export +
            " does not go with --export: the archive's walk answers the start-up's question "
            "for the input device with \"None\"";
    return false;
  }
  // Both other modes are ruled out here, since neither opens a window that could save anything.
  if (!window_only.empty() && (options.headless || !options.export_dir.empty())) {
    error = window_only + " goes with the window, not --headless or --export";
    return false;
  }
  // An empty file name counts as no script: --script "" ends here too.
  if (options.headless && options.script.empty()) {
    error = "--headless needs --script FILE";
    return false;
  }
  // These three are judged by their values, so one given as an empty string passes as if it were
  // absent. By now a headless run is known to have its script.
  if (!options.headless &&
      (!options.script.empty() || !options.wav.empty() || !options.wav_heard.empty())) {
    error = "--script, --wav and --wav-heard go with --headless";
    return false;
  }
  return true;
}

}  // namespace host
