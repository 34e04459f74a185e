/*
 * Writes a list of parts to one file and reports success only once the close has succeeded, as
 * buffered data may fail as late as that. Opening, writing and closing share one error string, in
 * which the first reason stays.
 */
#include "host/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace host {
namespace {

FILE* OpenOutput(const std::string& path, std::string& error) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) error = std::strerror(errno);
  return f;
}

bool CloseOutput(FILE* f, const std::string& path, bool failed, std::string& error) {
  // The first reason that shows: a write's own (kept in error by the
  // writer), the stream's last one at its flush, or the close's.
  errno = 0;
  // ferror stays set after an earlier failed write, so a flush that succeeds is not enough by
  // itself.
  const bool flushed = std::fflush(f) == 0 && !std::ferror(f);
  if (!flushed && error.empty()) error = std::strerror(errno ? errno : EIO);
  errno = 0;
  const bool closed = std::fclose(f) == 0;
  if (!closed && error.empty()) error = std::strerror(errno ? errno : EIO);
  if (!failed && flushed && closed) return true;
  if (error.empty()) error = std::strerror(EIO);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  return false;
}

}  // namespace

bool WriteOutput(const std::string& path, std::initializer_list<std::string_view> parts,
                 std::string& error) {
  error.clear();
  FILE* f = OpenOutput(path, error);
  if (!f) return false;
  errno = 0;
  bool written = true;
  for (const std::string_view part : parts) {
    // After a short write the && skips the remaining parts, so errno still holds that write's
    // reason when the loop ends; an empty part counts as written.
    written = written && std::fwrite(part.data(), 1, part.size(), f) == part.size();
  }
  if (!written) error = std::strerror(errno ? errno : EIO);
  return CloseOutput(f, path, !written, error);
}

}  // namespace host
