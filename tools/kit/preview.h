#pragma once
// `vok-kit preview`: the issue built natively and shown, then built again
// and shown again on every save in its folder, for an editor at work.
//
// PreviewIssue builds the issue as `vok-kit build --native-only` does
// (build_issue.h) into `out`, then runs its vok in a window (or, headless,
// leaves the archive written). It watches the folder and its subfolders;
// when a file is saved, renamed or removed it checks the folder (printing
// every broken rule, the old build kept until the next save) and, when
// every rule holds, builds what changed and starts vok again at the menu
// the reader was in (vok --place, with kPreviewPlaceName in `out`), showing
// first the page of the file saved when it is a review or an article (vok
// --page); headless, it writes the archive again. Ends on Ctrl+C, or when
// the reader closes the window; the exit code is 0, or 1 when the first
// build failed.
#include <filesystem>

#include "build_issue.h"

// The file in the build folder where vok keeps the reader's menu between
// its runs.
inline constexpr const char* kPreviewPlaceName = "preview-place.txt";

int PreviewIssue(const std::filesystem::path& engine_dir, const std::filesystem::path& issue_dir,
                 const std::filesystem::path& out, bool headless, BuildOptions options);
