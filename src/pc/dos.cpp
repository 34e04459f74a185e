// DOS files on the host's directory, the heap and the program's end.
#include "pc/dos.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "pc/clock.h"
#include "pc/console.h"
#include "pc/devices.h"
#include "pc/host.h"
#include "pc/host_files.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/memory.h"

namespace pc {
namespace {

constexpr int kMaxOpenFiles = 15;  // FILES=20 less the five standard handles

// All state of the DOS layer sits in one instance. A slot pairs a host descriptor with the name
// FileCreate gave it, so handles and created must change together: OpenWith fills a slot,
// FileClose and CloseAllFiles empty it. ResetDos puts everything back at power-on.
struct Dos {
  // The host descriptors behind the open DOS handles (-1 a free slot).
  int handles[kMaxOpenFiles] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // The names of the files FileCreate opened, by slot (empty for the rest).
  std::string created[kMaxOpenFiles];
  DosFaults faults;
  uint32_t heap_budget = 0;
  uint32_t heap_used = 0;
  ExitProcedure exit_procedure = nullptr;
};
Dos dos;

bool ValidName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    // Unsigned, so that where char is signed a byte of 0x80 or above doesn't count as a control
    // character.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
        c == '<' || c == '>' || c == '|') {
      return false;
    }
  }
  return name != "." && name != "..";
}

void ChargeBytes(int64_t bytes) {
  // Bytes over bytes per millisecond gives milliseconds, and the factor of a million turns them
  // into nanoseconds. Multiplying first keeps the fraction: 1 byte at 500 per ms costs 2000 ns,
  // not 0.
  Charge(Costs::kDosCall / 4 + bytes * 1'000'000 / Costs::kDiskBytesPerMs);
}

int* FreeHandle() {
  for (int& h : dos.handles) {
    if (h < 0) return &h;
  }
  return nullptr;
}

void ReleaseHandle(int fd) {
  for (int& h : dos.handles) {
    if (h == fd) h = -1;
  }
}

// Only plain files of the directory open (host_files.h).
uint16_t OpenWith(DosFile& f, std::string_view name, uint16_t record_size, bool create) {
  Charge(Costs::kDosCall);
  if (!ValidName(name)) return 3;
  if (record_size == 0) return 5;
  // The slot is found before the host is asked, so that a full table neither creates nor truncates
  // a file. The slot stays free if the open fails, and f changes only on success.
  int* slot = FreeHandle();
  if (!slot) return 4;
  if (create && dos.faults.read_only) return 5;
  uint16_t error = 0;
  const int fd = OpenHostFile(DosFilePath(name), create, error);
  if (fd < 0) return error;
  *slot = fd;
  // An opened file clears the name, so FileClose reports only created files to the host.
  dos.created[slot - dos.handles] = create ? std::string(name) : std::string();
  f.handle = fd;
  f.record_size = record_size;
  return 0;
}

// A program's handles close when it ends, as DOS closes them at its exit.
void CloseAllFiles() {
  for (int& h : dos.handles) {
    if (h >= 0) CloseHostFile(h);
    h = -1;
  }
  // The names are dropped unreported: FileWritten is called only from FileClose.
  for (std::string& name : dos.created) name.clear();
}

// Code addresses of run-time errors: a segment from the source file and the
// line as the offset, so that one call site always reports one address.
FarPtr CodeAddress(CodeSite where) {
  // FNV-1a hash of the file name, so the segment depends only on its text.
  uint32_t h = 2166136261u;
  for (const char* p = where.file; *p; ++p) h = (h ^ uint8_t(*p)) * 16777619u;
  return FarPtr{uint16_t(0x1000 + (h % 0x7000)), uint16_t(where.line)};
}

std::string Hex4(uint16_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", v);
  return buf;
}

}  // namespace

uint16_t FileCreate(DosFile& f, std::string_view name, uint16_t record_size) {
  return OpenWith(f, name, record_size, true);
}

uint16_t FileOpen(DosFile& f, std::string_view name, uint16_t record_size) {
  return OpenWith(f, name, record_size, false);
}

uint16_t FileSize(DosFile& f, int32_t& records) {
  Charge(Costs::kDosCall / 4);
  if (f.handle < 0) return 103;
  int64_t bytes = 0;
  if (!HostFileSize(f.handle, bytes)) return 6;
  // A partial last record isn't counted: 1000 bytes in records of 128 give 7.
  records = int32_t(bytes / f.record_size);
  return 0;
}

uint16_t FileSeek(DosFile& f, int32_t record) {
  Charge(Costs::kDosCall / 4);
  if (f.handle < 0) return 103;
  int64_t bytes = 0;
  if (!HostFileSize(f.handle, bytes)) return 6;
  const int64_t offset = int64_t(record) * f.record_size;
  // The end itself is allowed, so that a program can append: with 10 whole records, record 10 is
  // accepted and 11 gives 100.
  if (record < 0 || offset > bytes) return 100;
  if (!SeekHostFile(f.handle, offset)) return 100;
  return 0;
}

uint16_t FileRead(DosFile& f, void* buffer, uint16_t count, uint16_t* done) {
  if (f.handle < 0) return 103;
  const size_t want = size_t(count) * f.record_size;
  size_t got = 0;
  // The host may move less than asked in one call, so this goes on until the end of the file or an
  // error; both count as a short read.
  while (got < want) {
    const int64_t n = ReadHostFile(f.handle, static_cast<char*>(buffer) + got, want - got);
    if (n <= 0) break;
    got += size_t(n);
  }
  ChargeBytes(int64_t(got));
  // With records of 128, 300 bytes count as 2 records, though the other 44 bytes are in the buffer
  // too.
  const uint16_t records = uint16_t(got / f.record_size);
  if (done) {
    *done = records;
    return 0;
  }
  return records == count ? 0 : 100;
}

uint16_t FileWrite(DosFile& f, const void* buffer, uint16_t count, uint16_t* done) {
  if (f.handle < 0) return 103;
  if (dos.faults.read_only) return 5;
  size_t want = size_t(count) * f.record_size;
  if (dos.faults.disk_free_bytes >= 0 && int64_t(want) > dos.faults.disk_free_bytes) {
    // Cut to whole records: with 300 bytes free and records of 128, 256 bytes are written.
    want = size_t(dos.faults.disk_free_bytes) / f.record_size * f.record_size;
  }
  size_t put = 0;
  while (put < want) {
    const int64_t n = WriteHostFile(f.handle, static_cast<const char*>(buffer) + put, want - put);
    if (n <= 0) break;
    put += size_t(n);
  }
  // Only what was really written uses up the limit; a negative limit stays as it is.
  if (dos.faults.disk_free_bytes >= 0) dos.faults.disk_free_bytes -= int64_t(put);
  ChargeBytes(int64_t(put));
  const uint16_t records = uint16_t(put / f.record_size);
  if (done) {
    *done = records;
    return 0;
  }
  return records == count ? 0 : 101;
}

uint16_t FileWriteLine(DosFile& f, std::string_view text) {
  std::string line(text);
  line += "\r\n";
  const uint16_t record_size = f.record_size;
  // Records of one byte make FileWrite count in bytes. The file's own size is put back before
  // either return.
  f.record_size = 1;
  uint16_t done = 0;
  const uint16_t err = FileWrite(f, line.data(), uint16_t(line.size()), &done);
  f.record_size = record_size;
  if (err) return err;
  // Because done was passed, FileWrite returns 0 for a short write, so it has to be noticed here.
  return done == line.size() ? 0 : 101;
}

uint16_t FileClose(DosFile& f) {
  Charge(Costs::kDosCall);
  if (f.handle < 0) return 103;
  // The name is taken out before ReleaseHandle, which wipes the descriptor that finds its slot.
  std::string created;
  for (int i = 0; i < kMaxOpenFiles; ++i) {
    if (dos.handles[i] == f.handle) created = std::move(dos.created[i]);
  }
  ReleaseHandle(f.handle);
  const bool closed = CloseHostFile(f.handle);
  f.handle = -1;
  if (!closed) return 6;
  // The host hears of the file only after a successful close.
  if (!created.empty() && CurrentHost()) CurrentHost()->FileWritten(created);
  return 0;
}

uint16_t FileErase(std::string_view name) {
  Charge(Costs::kDosCall);
  if (!ValidName(name)) return 3;
  if (dos.faults.read_only) return 5;
  return EraseHostFile(DosFilePath(name));
}

// Doesn't check the name itself; OpenWith and FileErase run ValidName first. An absolute name
// would replace the directory in the join.
std::filesystem::path DosFilePath(std::string_view name) {
  return Config().directory / std::filesystem::path(std::string(name));
}

void WriteStdErrLine(std::string_view text) {
  std::fprintf(stderr, "%.*s\n", int(text.size()), text.data());
  std::fflush(stderr);
}

void SetDosFaults(DosFaults faults) {
  dos.faults = faults;
}

void* GetMem(uint32_t size, CodeSite where) {
  if (size > MaxAvail()) RunError(203, where);
  // A request for 0 bytes still gets a block, so null means only that the host's memory ran out.
  // The block comes zeroed.
  void* block = std::calloc(1, size ? size : 1);
  if (!block) RunError(203, where);
  dos.heap_used += size;
  return block;
}

void FreeMem(void* block, uint32_t size) {
  if (!block) return;
  std::free(block);
  // Size must be what GetMem was given, or the budget drifts. The clamp keeps the unsigned count
  // from wrapping: freeing 100 with 60 in use leaves 0.
  dos.heap_used -= std::min(size, dos.heap_used);
}

uint32_t MaxAvail() {
  // Can't wrap, since GetMem refuses whatever would take heap_used past the budget.
  return dos.heap_budget - dos.heap_used;
}

void Halt(uint16_t code) {
  throw ProgramStop{code, FarPtr{}};
}

void RunError(uint16_t code, CodeSite where) {
  throw ProgramStop{code, CodeAddress(where)};
}

void IoCheck(uint16_t code, CodeSite where) {
  if (code != 0) RunError(code, where);
}

void SetExitProc(ExitProcedure procedure) {
  dos.exit_procedure = procedure;
}
ExitProcedure GetExitProc() {
  return dos.exit_procedure;
}

std::string RuntimeErrorLine(uint16_t code, FarPtr location) {
  return "Runtime error " + std::to_string(code) + " at " + Hex4(location.seg) + ":" +
         Hex4(location.ofs) + ".";
}

int RunProgram(void (*main)()) {
  ProgramStop stop;
  try {
    main();
  } catch (const ProgramStop& s) {
    stop = s;
  } catch (const QuitRequest&) {
    CloseAllFiles();
    return 0;
  }
  while (ExitProcedure procedure = dos.exit_procedure) {
    // Removed before the call, so a procedure that ends in Halt or RunError isn't run again. One
    // that it installs meanwhile is picked up by the loop.
    dos.exit_procedure = nullptr;
    try {
      procedure(int16_t(stop.code), stop.location);
    } catch (const ProgramStop& s) {
      stop = s;
    } catch (const QuitRequest&) {
      // Once acknowledged, the quit no longer throws at poll points, so the remaining procedures
      // can finish. Code and location stay as they were.
      AcknowledgeQuit();
    }
  }
  // Closed only after the chain, so exit procedures can still use open files.
  CloseAllFiles();
  if (stop.location != FarPtr{}) WriteLn(RuntimeErrorLine(stop.code, stop.location));
  // Only the low byte is returned: 259 becomes 3.
  return stop.code & 0xFF;
}

void TypeCommandLine(std::string_view command) {
  Write(kDosPrompt);
  WriteLn(command);
}

void ShowPromptAfterExit() {
  if (WhereX() != 1) WriteLn();
  Write(kDosPrompt);
  // The shell reads the buffer through the BIOS; only printable keys echo.
  for (const uint16_t word : BufferedKeys()) {
    const uint8_t ch = uint8_t(word);
    // Extended keys have 0 in the low byte and are skipped along with control characters.
    if (ch >= 0x20) WriteChar(ch);
  }
  // BufferedKeys leaves the words in place; moving the head to the tail empties the buffer.
  SetMemW(kBiosDataSeg, kKbdHead, MemW(kBiosDataSeg, kKbdTail));
}

namespace dev {
void ResetDos(uint32_t heap_bytes) {
  // Faults don't outlast a power-on, so a test has to set them after it.
  dos.faults = DosFaults{};
  dos.heap_budget = heap_bytes;
  dos.heap_used = 0;
  dos.exit_procedure = nullptr;
  CloseAllFiles();
}
}  // namespace dev
}  // namespace pc
