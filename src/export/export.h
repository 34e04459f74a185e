#pragma once
// vok --export DIR [--force]: the issue written out as a static archive,
// read from the running program (export/walk.h), in DIR (or the same files
// in one ZIP, below a folder of the ZIP's own name, for DIR ending in .zip;
// export/zip.h):
//   index.html            the top menu, and a list of everything below
//   issue.html            every review and article on one page
//   start-up.html, intro.html   the screens before the top menu
//   menu-NN-*.html        every menu: its screenshot and its rows as links
//   page-CCC-*.html       every page by page code: its text, a review's four
//                         scores, a screenshot per screen page
//   screen-CCC-*.html     the text-mode screen as coloured cells, its PNG and
//                         its .ans file; advert-*.html the picture advert;
//                         credits.html the closing credits; about.html;
//                         music.html
//   images/ text/ ansi/   screenshots (PNG), page texts (UTF-8), ANSI files
//   music/                vok.mod (the module as the program carries it) and
//                         vok.wav (what a reader hears)
//   style.css, fonts/      the style sheet and the text-mode font
//   manifest.json         what wrote it (version, commit), the music's filter,
//                         every file: path, page code or menu, title, size,
//                         SHA-256, MIME type
//   SHA256SUMS            every file's SHA-256, as sha256sum -c reads them
// The same build writes the same bytes. A DIR that is missing is created;
// one that holds anything is refused unless force is set (then files of the
// same names are replaced and others left alone); an existing FILE.zip is
// refused unless force is set, and so is a target another export is
// writing. Nothing is changed unless the whole archive was written
// (export/store.h); a quit request (export/export.cpp listens for them as
// the other hosts do) stops the export and leaves the target as it was.
#include <filesystem>
#include <string>

#include "host/options.h"
#include "pc/machine.h"

namespace archive {

struct ExportOptions {
  std::filesystem::path dir;  // a folder, or a FILE.zip
  bool force = false;
  host::SoundFilter sound_filter = host::kDefaultSoundFilter;  // of music/vok.wav
  pc::MachineConfig machine;  // its directory is replaced by a private one
  void (*program)() = nullptr;
};

inline constexpr int kExportWritten = 0;
inline constexpr int kExportFailed = 1;
inline constexpr int kExportRefused = 2;
inline constexpr int kExportInterrupted = 130;  // as a shell counts a Ctrl+C

// One of the four codes above (refused: before any work, for the target or
// the options, or a target another program made meanwhile; failed: the
// walk, or a file that could not be written; interrupted: a quit request,
// and nothing written); error says why when it is neither 0 nor
// interrupted.
int RunExport(const ExportOptions& options, std::string& error);

// The entry of the hosts' table: the command line's --export (its path as
// UTF-8), with the reason on standard error when the archive was not
// written, listening for quit requests while it works.
int RunExportHost(const host::Options& options, void (*program)());

}  // namespace archive
