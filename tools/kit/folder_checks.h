#pragma once
// The checks of an issue's folder that `vok-kit check` runs, over the one
// walk of the folder and its one reader (tools/issue_folder) that the
// build's tools use too, so that a folder that passes builds: every file
// the walk refuses or finds out of place, the manifest's own rules
// (tools/manifest/manifest.h), then what the manifest says of the
// rest of the folder: every page an item opens is an article of articles/
// and every text screen an ANSI screen of ansi/, each file named for its
// page code ("112-special-releases.txt"); then every broken rule of each
// review source of reviews/ and their totals (tools/issuec), every broken rule of each
// article and screen (tools/articlec), each opened by a menu a reader
// reaches; of the art of art/ (tools/art), the words the pictures draw and
// pictures artgen drew for other words; of the song music/vok.mod
// (tools/composer). Each broken rule is one diagnostic,
// "file:line:column: what is wrong (the limit)", line or column 0 where the rule concerns the whole
// file or line; all of them are given, in the order of the files.
#include <filesystem>
#include <vector>

#include "manifest.h"

std::vector<Diagnostic> CheckIssueFolder(const std::filesystem::path& dir);
