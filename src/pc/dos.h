#pragma once
// DOS services: files in the current directory, the heap, and the way a
// program ends (Halt, run-time errors and the exit-procedure chain).
//
// Every file function returns the DOS error code of its failure, 0 on
// success:   2 file not found   3 path not found   4 too many open files
//            5 access denied    6 invalid handle   100 read past the end
//            101 short write (disk full)           103 file not open
// A program that must stop on a failure passes the result to IoCheck.
// Names are plain DOS names in the current directory; a name with a drive,
// a directory separator or a character DOS refuses in a file name gives 3.
// DOS knows only plain files: a host link is never followed, and a link,
// directory, pipe or device under the name gives 5, as does a file whose
// owner may not write it (the read-only attribute: refused for writing and
// deleting even when the host user is root). The handles a program leaves
// open are closed when it ends (RunProgram) and at power-on.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "pc/interrupts.h"

namespace pc {

// A file variable: the DOS handle and the record size that the counts of
// the block functions and the positions of FileSize/FileSeek are in.
struct DosFile {
  int handle = -1;
  uint16_t record_size = 1;
};

// Creates the file, or truncates it to length 0 if it exists.
uint16_t FileCreate(DosFile& f, std::string_view name, uint16_t record_size);
// Opens an existing file for reading and writing (DOS access mode 2).
uint16_t FileOpen(DosFile& f, std::string_view name, uint16_t record_size);
// The size in whole records.
uint16_t FileSize(DosFile& f, int32_t& records);
// Moves to a record; a position past the end gives 100.
uint16_t FileSeek(DosFile& f, int32_t record);
// Reads or writes count records. With a count pointer, a short transfer is
// reported there and is no error; without one, a short read is 100 and a
// short write 101. A short read leaves the rest of the buffer unchanged.
uint16_t FileRead(DosFile& f, void* buffer, uint16_t count, uint16_t* done = nullptr);
uint16_t FileWrite(DosFile& f, const void* buffer, uint16_t count, uint16_t* done = nullptr);
// Writes text and CR LF (text files).
uint16_t FileWriteLine(DosFile& f, std::string_view text);
uint16_t FileClose(DosFile& f);
// Deletes a file (DOS function 41h).
uint16_t FileErase(std::string_view name);

// The host's path of a file of the current directory, by its DOS name.
std::filesystem::path DosFilePath(std::string_view name);

// Writes a line to the standard error handle (DOS handle 2). This machine
// gives it to the host's standard error, not to the screen.
void WriteStdErrLine(std::string_view text);

// Fault injection for tests: the directory refuses every create, write and
// delete with 5; the disk holds only so many more bytes (short writes give
// 101). Negative means no limit.
struct DosFaults {
  bool read_only = false;
  int64_t disk_free_bytes = -1;
};
void SetDosFaults(DosFaults faults);

// Where in the program a run-time error was raised: the call site, taken
// as a default argument (CodeSite::Here()).
struct CodeSite {
  const char* file = "";
  unsigned line = 0;
  static constexpr CodeSite Here(const char* file = __builtin_FILE(),
                                 unsigned line = __builtin_LINE()) {
    return CodeSite{file, line};
  }
};

// The heap: a budget of free conventional memory (the machine
// configuration's heap size). GetMem of more than MaxAvail() is run-time
// error 203.
void* GetMem(uint32_t size, CodeSite where = CodeSite::Here());
void FreeMem(void* block, uint32_t size);
uint32_t MaxAvail();

// Ending the program. Halt ends it with an exit code and no error location;
// RunError with a run-time error number and the location of the call, as a
// code address SSSS:OOOO derived from the source position. Both throw
// ProgramStop, which unwinds to RunProgram, where the exit procedure runs.
struct ProgramStop {
  uint16_t code = 0;
  FarPtr location;
};
[[noreturn]] void Halt(uint16_t code);
[[noreturn]] void RunError(uint16_t code, CodeSite where = CodeSite::Here());
// RunError(code) unless code is 0.
void IoCheck(uint16_t code, CodeSite where = CodeSite::Here());

// The exit procedure: at the end of the program, an installed procedure is
// removed and called with the exit code and the error location (0:0 for a
// halt and for the normal end). It may end the program anew with Halt or
// RunError, which replaces code and location; the chain then goes on with
// whatever procedure is installed by then. When no procedure is left and the
// location is not 0:0, the run-time writes "Runtime error N at SSSS:OOOO."
// (hexadecimal address, RuntimeErrorLine) on the console and ends with exit
// code N.
using ExitProcedure = void (*)(int16_t exit_code, FarPtr error_location);
std::string RuntimeErrorLine(uint16_t code, FarPtr location);
void SetExitProc(ExitProcedure procedure);  // nullptr removes it
ExitProcedure GetExitProc();

// Runs a program's main from the start of the run to its exit code: main's
// normal return is exit code 0. A quit request of the host that escapes main
// ends the run with 0 without the exit procedure (a program that wants to
// clean up catches QuitRequest itself).
int RunProgram(void (*main)());

// COMMAND.COM around the program: before it, the prompt and the command
// line typed at it; after it, the prompt again on a fresh line with what the
// keyboard buffer holds echoed after it, as if typed.
inline constexpr const char* kDosPrompt = "C:\\VOK>";
void TypeCommandLine(std::string_view command);
void ShowPromptAfterExit();

}  // namespace pc
