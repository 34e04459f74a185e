#include "folder_checks.h"

#include <string>

#include "host/parse_number.h"
#include "host/read_file.h"
#include "menu/menu_actions.h"

namespace fs = std::filesystem;

namespace {

// Whether `folder` holds a file NNN-....EXT whose number is `code`.
bool HasPageFile(const fs::path& folder, int code, const std::string& ext) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    const size_t dash = name.find('-');
    int64_t number = -1;
    if (dash != std::string::npos && host::ParseNumber(name.substr(0, dash), 0, 255, number) &&
        number == code && entry.path().extension() == ext) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<manifest::Diagnostic> CheckIssueFolder(const fs::path& dir) {
  std::vector<manifest::Diagnostic> problems;
  const fs::path manifest_path = dir / "issue.txt";
  std::string text;
  if (!host::ReadFile(manifest_path, text)) {
    problems.push_back({manifest_path.string(), 0, 0, "cannot be read (every issue has one)"});
    return problems;
  }
  manifest::Manifest m;
  manifest::ReadManifest(manifest_path.string(), text, m, problems);
  for (const manifest::Manifest::PageUse& page : m.pages) {
    const bool screen = page.action == kActionTextScreen;
    const char* folder = screen ? "ansi" : "articles";
    if (!HasPageFile(dir / folder, page.code, screen ? ".ans" : ".txt")) {
      problems.push_back({manifest_path.string(), page.line, page.column,
                          "page " + std::to_string(page.code) + " has no file " + folder + "/" +
                              std::to_string(page.code) + "-*" + (screen ? ".ans" : ".txt")});
    }
  }
  return problems;
}
