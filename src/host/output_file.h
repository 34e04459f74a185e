#pragma once
// The files the hosts write for the reader (snapshots, texts, recordings)
// are written whole or not at all: a write that fails part-way (a full disk,
// a file size limit) leaves no partial file behind, and gives its reason.
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace host {

// Opens path for writing, created or truncated; null with the reason in
// `error` when it cannot be opened.
FILE* OpenOutput(const std::string& path, std::string& error);

// Closes f. When a write failed (`failed`, or an error of the stream or of
// the close), the partial file is removed (a regular file only: never a
// device such as /dev/full) and error gets the reason; then false.
bool CloseOutput(FILE* f, const std::string& path, bool failed, std::string& error);

// Writes the parts, one after the other, as the whole file path (as above).
bool WriteOutput(const std::string& path, std::initializer_list<std::string_view> parts,
                 std::string& error);

}  // namespace host
