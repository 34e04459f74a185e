#pragma once
// The files the hosts write for the reader (snapshots, texts, recordings)
// are written whole or not at all: a write that fails part-way (a full disk,
// a file size limit) leaves no partial file behind, and gives its reason.
#include <initializer_list>
#include <string>
#include <string_view>

namespace host {

// Writes the parts, one after the other, as the whole file path, created
// or truncated. When a write fails (a write, the stream's flush or the
// close), the partial file is removed (a regular file only: never a device
// such as /dev/full) and error gets the reason; then false.
bool WriteOutput(const std::string& path, std::initializer_list<std::string_view> parts,
                 std::string& error);

}  // namespace host
