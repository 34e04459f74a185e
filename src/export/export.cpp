#include "export/export.h"

#include <cstdio>

#include "export/names.h"
#include "export/pages.h"
#include "export/words.h"
#include "export/zip.h"

namespace fs = std::filesystem;

namespace archive {
namespace {

// A private folder for the program's files, gone again afterwards.
struct WorkDir {
  fs::path path;
  WorkDir() {
    std::error_code ec;
    for (int n = 1; n < 1000 && path.empty(); ++n) {
      const fs::path candidate = fs::temp_directory_path(ec) / ("vok-export-" + Number("%d", n));
      if (fs::create_directory(candidate, ec)) path = candidate;
      if (ec) break;
    }
  }
  ~WorkDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

}  // namespace

int RunExport(const ExportOptions& options, std::string& error) {
  if (!CheckTarget(options.dir, options.force, error)) return kExportRefused;
  const WorkDir work;
  if (work.path.empty()) {
    error = "cannot make a working folder in " + fs::temp_directory_path().string();
    return kExportFailed;
  }
  pc::MachineConfig machine = options.machine;
  machine.directory = work.path;
  // A mouse driver, so that the start-up asks for the input device; the
  // walk answers "None", so no pointer is on the screenshots.
  machine.mouse_driver = true;
  Walk walk;
  if (!WalkIssue(machine, options.program, walk, error)) return kExportFailed;
  Music music;
  if (!RenderHeard(walk.module, machine, options.sound_filter, MusicTags(walk.module), music,
                   error)) {
    return kExportFailed;
  }
  std::vector<ArchiveFile> files;
  Archive archive(walk, music);
  if (!archive.Build(files, error)) return kExportFailed;
  if (KindOfTarget(options.dir) == TargetKind::kZip) {
    std::vector<ZipMember> members;
    for (const ArchiveFile& file : files) members.push_back({file.path, file.bytes});
    const std::string folder = Slug(IssueName());
    if (!StoreFile(options.dir, ZipBytes(folder, members), error)) return kExportFailed;
  } else if (!StoreFolder(options.dir, files, error)) {
    return kExportFailed;
  }
  return kExportWritten;
}

int RunExportHost(const host::Options& options, void (*program)()) {
  ExportOptions export_options;
  export_options.dir = options.export_dir;
  export_options.force = options.force;
  export_options.sound_filter = options.sound_filter;
  export_options.machine = options.machine;
  export_options.program = program;
  std::string error;
  const int code = RunExport(export_options, error);
  if (code != kExportWritten) std::fprintf(stderr, "vok: %s\n", error.c_str());
  return code;
}

}  // namespace archive
