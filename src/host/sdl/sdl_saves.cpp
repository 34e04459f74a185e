// The desktop host's files for the reader: screenshots, recordings and
// review extracts (reader_files.h), each announced in the window's title.
#include <SDL.h>

#include <cstdio>
#include <ctime>
#include <system_error>

#include "host/cp437.h"
#include "host/display.h"
#include "host/png.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/window_title.h"
#include "host/sharp_scale.h"
#include "host/wav.h"
#include "pc/clock.h"
#include "pc/dos.h"
#include "pc/utf8_path.h"

namespace host {
namespace {

// vok-YYYYMMDD-HHMMSS, local time, for what the reader keeps (screenshots,
// recordings).
std::string TimeStamp() {
  char name[32];
  const std::time_t t = std::time(nullptr);
  std::strftime(name, sizeof name, "vok-%Y%m%d-%H%M%S", std::localtime(&t));
  return name;
}

}  // namespace

void SdlHost::KeepFiles(const std::string& save_dir, std::string_view keep_suffix) {
  save_dir_ = save_dir;
  keep_suffix_ = keep_suffix;
}

void SdlHost::Save(Keepsake kind, std::string_view stem, std::string_view extension,
                   const char* what,
                   const std::function<bool(const std::string& path, std::string& error)>& write) {
  std::filesystem::path path;
  std::string error;
  const bool saved = ReserveFile(KeepsakeFolder(kind, save_dir_), stem, extension, path, error) &&
                     write(pc::Utf8FromPath(path), error);
  if (saved) {
    Notice("saved " + ShownPath(path));
    return;
  }
  if (!path.empty()) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);  // the reserved name, or what a writer left
  }
  const std::string line = std::string("cannot save the ") + what + ": " + error;
  std::fprintf(stderr, "vok: %s\n", line.c_str());
  Notice(line);
}

void SdlHost::WriteRecording(std::vector<int16_t> samples) {
  Save(Keepsake::kRecording, TimeStamp(), ".wav", "recording",
       [&](const std::string& path, std::string& error) {
         return WriteWav16(path, pacer_.device_rate_hz, samples, error);
       });
}

void SdlHost::Screenshot() {
  // 4:3 in both modes, 320x200 by whole pixels (5x6).
  const Image shot = ScaleSharp(RenderDisplay(pc::Now()), kScreenshotWidth, kScreenshotHeight);
  Save(Keepsake::kScreenshot, TimeStamp(), ".png", "screenshot",
       [&](const std::string& path, std::string& error) { return WritePng(path, shot, error); });
}

// The program's extract, under its DOS name (in the PC's character set),
// copied out of the run's folder.
void SdlHost::FileWritten(std::string_view dos_name) {
  if (keep_suffix_.empty() || dos_name.size() <= keep_suffix_.size() ||
      dos_name.substr(dos_name.size() - keep_suffix_.size()) != keep_suffix_) {
    return;
  }
  const std::filesystem::path from = pc::DosFilePath(dos_name);
  Save(Keepsake::kExtract, Cp437ToUtf8(dos_name.substr(0, dos_name.size() - keep_suffix_.size())),
       keep_suffix_, "extract", [&](const std::string& path, std::string& error) {
         std::error_code ec;
         std::filesystem::copy_file(from, pc::PathFromUtf8(path),
                                    std::filesystem::copy_options::overwrite_existing, ec);
         if (ec) error = ec.message();
         return !ec;
       });
}

void SdlHost::Notice(const std::string& note) {
  title_note_ = note;
  note_until_ns_ = WallNs() + kNoticeNs;
  ShowTitle();
}

// "VOK", "VOK — saved Pictures/VOK/vok-20270104-105335.png", "VOK — press a
// key to close".
void SdlHost::ShowTitle() {
  if (note_until_ns_ != 0 && WallNs() >= note_until_ns_) {
    note_until_ns_ = 0;
    title_note_.clear();
  }
  std::string title = title_;
  const std::string note = !title_note_.empty() ? title_note_
                           : holding_           ? std::string("press a key to close")
                                                : std::string();
  if (!note.empty()) title += " \u2014 " + note;
  if (window_) SetWindowTitle(window_, title);
}

}  // namespace host
