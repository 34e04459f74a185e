#pragma once
// The host's side of the DOS file calls (dos.cpp): plain files of the
// current directory, by descriptor. DOS knows only plain files, so a name
// that is a link (on Windows any reparse point), a directory, a pipe or a
// device does not open, and neither does a file whose owner may not write
// it (the read-only attribute). Failures come back as DOS error codes (the
// list in dos.h). One implementation per host system: host_files_posix.cpp,
// host_files_windows.cpp.
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace pc {

// Opens the file for reading and writing, or creates it (truncated to length
// 0 if it is there): a descriptor, or -1 with the DOS error in error.
int OpenHostFile(const std::filesystem::path& path, bool create, uint16_t& error);
// The size in bytes; false for a bad descriptor.
bool HostFileSize(int fd, int64_t& bytes);
// Moves to a byte offset from the start.
bool SeekHostFile(int fd, int64_t offset);
// One transfer: the bytes moved, 0 at the end or when nothing more fits, -1
// on an error. An interrupted call is tried again.
int64_t ReadHostFile(int fd, void* buffer, size_t bytes);
int64_t WriteHostFile(int fd, const void* buffer, size_t bytes);
bool CloseHostFile(int fd);
// Deletes a plain file (a directory or a read-only file gives 5).
uint16_t EraseHostFile(const std::filesystem::path& path);

}  // namespace pc
