#pragma once
// vok --export DIR [--force]: the issue written out as a static archive,
// read from the running program (export/walk.h), in DIR:
//   index.html            the top menu, and a list of everything below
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
//   style.css, manifest.json (every file: path, page code or menu, title,
//                         size, SHA-256)
// The same build writes the same bytes. A DIR that is missing is created;
// one that holds anything is refused unless force is set (then files of the
// same names are replaced and others left alone).
#include <filesystem>
#include <string>

#include "host/options.h"
#include "pc/machine.h"

namespace archive {

struct ExportOptions {
  std::filesystem::path dir;
  bool force = false;
  pc::MachineConfig machine;  // its directory is replaced by a private one
  void (*program)() = nullptr;
};

inline constexpr int kExportWritten = 0;
inline constexpr int kExportFailed = 1;
inline constexpr int kExportRefused = 2;

// One of the three codes above; error says why when it is not 0.
int RunExport(const ExportOptions& options, std::string& error);

// The entry of the hosts' table: the command line's --export, with the
// reason on standard error when the archive was not written.
int RunExportHost(const host::Options& options, void (*program)());

}  // namespace archive
