/*
 * Makes and removes a run's private folder, and sweeps away those of dead runs. The process id
 * written into the name by MakeRunFolder is what RunFolderPid reads back in a later run's sweep.
 */
#include "host/run_folder.h"

#include <system_error>

#include "pc/utf8_path.h"

namespace host {
namespace {

constexpr std::string_view kPrefix = "vok-run-";

// Folders of runs whose process is gone: a run killed before its end.
void RemoveLeftFolders(const std::filesystem::path& root) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    uint64_t pid = 0;
    const std::filesystem::path path = it->path();
    // The name is tested first, so pid is meaningful in the tests after it, and nothing is removed
    // unless all of them pass.
    if (!RunFolderPid(pc::Utf8FromPath(path.filename()), pid) || pid == ThisProcessId() ||
        ProcessRunning(pid) || !OwnFolder(path)) {
      continue;
    }
    std::error_code ignored;
    // A folder that cannot be removed is left, and neither the sweep nor the new run fails for it.
    std::filesystem::remove_all(path, ignored);
  }
}

}  // namespace

bool RunFolderPid(const std::string& name, uint64_t& pid) {
  if (name.compare(0, kPrefix.size(), kPrefix) != 0) return false;
  size_t i = kPrefix.size();
  pid = 0;
  const size_t digits = i;
  // Nineteen digits always fit in 64 bits; a twentieth stops the loop and then fails the test for
  // '-'.
  while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - digits < 19)
    pid = pid * 10 + uint64_t(name[i++] - '0');
  return i > digits && i + 1 < name.size() && name[i] == '-';
}

bool MakeRunFolder(std::filesystem::path& folder, std::string& error) {
  const std::filesystem::path root = RunFolderRoot();
  RemoveLeftFolders(root);
  std::string reason;
  if (!MakeUniqueFolder(root, std::string(kPrefix) + std::to_string(ThisProcessId()) + "-", folder,
                        reason)) {
    error = "cannot make a folder for this run in " + pc::Utf8FromPath(root) + ": " + reason;
    return false;
  }
  return true;
}

void RemoveRunFolder(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace host
