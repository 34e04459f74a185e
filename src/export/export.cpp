#include "export/export.h"

#include <atomic>
#include <cstdio>

#include "embedded/blobs.h"
#include "export/names.h"
#include "export/pages.h"
#include "export/store.h"
#include "export/words.h"
#include "export/zip.h"
#include "host/quit_requests.h"
#include "pc/utf8_path.h"

namespace fs = std::filesystem;

namespace archive {
namespace {

// A quit request: the walk's program asked to quit too, every later step
// skipped, and the store undoes what it did.
std::atomic<bool> quit_requested{false};

void OnQuitRequest() {
  quit_requested = true;
  pc::RequestQuit();
}

// What the program writes into its folder: its three data files (and the
// module again for the heard music).
uint64_t WorkBytes() {
  const EmbeddedItem* items[] = {&MusicBlob1, &MusicBlob2, &IndexBlob, &TextBlob};
  uint64_t bytes = 0;
  for (const EmbeddedItem* item : items) bytes += item->output_size;
  return bytes;
}

// The program's private folder, gone again afterwards.
struct WorkFolder {
  fs::path path;
  ~WorkFolder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

int WriteArchive(const ExportOptions& options, const Destination& target, std::string& error) {
  WorkFolder work;
  if (!MakeWorkFolder(target, WorkBytes(), work.path, error)) return kExportFailed;
  const auto failed = [&] {
    if (quit_requested) return kExportInterrupted;
    error += " (its work folder: " + Shown(work.path) + ")";
    return kExportFailed;
  };
  pc::MachineConfig machine = options.machine;
  machine.directory = work.path;
  // A mouse driver, so that the start-up asks for the input device; the
  // walk answers "None", so no pointer is on the screenshots.
  machine.mouse_driver = true;
  Walk walk;
  if (quit_requested || !WalkIssue(machine, options.program, walk, error)) return failed();
  Music music;
  if (quit_requested ||
      !RenderHeard(walk.module, machine, options.sound_filter, MusicTags(), music, error)) {
    return failed();
  }
  std::vector<ArchiveFile> files;
  Archive archive(walk, music);
  if (!archive.Build(files, error)) return kExportFailed;
  if (quit_requested) return kExportInterrupted;
  if (target.kind == TargetKind::kFolder) {
    return StoreFolder(target, files, quit_requested, error);
  }
  std::vector<ZipMember> members;
  for (const ArchiveFile& file : files) members.push_back({file.path, file.bytes});
  std::string folder = ZipFolderName(pc::Utf8FromPath(target.place.filename()));
  if (folder.empty()) folder = Slug(IssueName());
  return StoreFile(target, ZipBytes(folder, members), quit_requested, error);
}

}  // namespace

int RunExport(const ExportOptions& options, std::string& error) {
  Destination target;
  const int claimed = ClaimTarget(options.dir, options.force, target, error);
  if (claimed != kExportWritten) return claimed;
  const int code = WriteArchive(options, target, error);
  EndClaim(target, code == kExportWritten);
  return code;
}

int RunExportHost(const host::Options& options, void (*program)()) {
  host::ListenForQuitRequests(OnQuitRequest, options.magazine);
  ExportOptions export_options;
  export_options.dir = pc::PathFromUtf8(options.export_dir);
  export_options.force = options.force;
  export_options.sound_filter = options.sound_filter;
  export_options.machine = options.machine;
  export_options.program = program;
  std::string error;
  const int code = RunExport(export_options, error);
  if (code == kExportInterrupted) {
    std::fprintf(stderr, "vok: export interrupted; %s left as it was\n",
                 Shown(export_options.dir).c_str());
  } else if (code != kExportWritten) {
    std::fprintf(stderr, "vok: %s\n", error.c_str());
  }
  return code;
}

}  // namespace archive
