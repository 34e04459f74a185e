// DOS files, the heap and the end of a program.
#include "pc/dos.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "pc/console.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "test_dir.h"

namespace fs = std::filesystem;

namespace {

// Rows count from 0 here. A cell is two bytes with the character first, so row 1 starts at offset
// 160. Trailing blanks are dropped, which makes a blank row compare equal to "".
std::string ScreenRow(int row) {
  std::string s;
  for (int c = 0; c < 80; ++c) s += char(pc::Mem(0xB800, uint16_t((row * 80 + c) * 2)));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class Dos : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = FreshDirForThisTest("dos");
    pc::MachineConfig config;
    config.directory = dir;
    // HeapHasABudget depends on this exact size.
    config.heap_bytes = 64 * 1024;
    pc::PowerOn(config, nullptr);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(Dos, FilesRoundTripInRecords) {
  pc::DosFile f;
  ASSERT_EQ(pc::FileCreate(f, "a.dat", 4), 0);
  const char data[12] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'};
  // Counts and positions are in records of the size given at create or open: 3 records of 4 are 12
  // bytes, and seeking to record 2 lands on byte 8, the "i".
  ASSERT_EQ(pc::FileWrite(f, data, 3), 0);
  ASSERT_EQ(pc::FileClose(f), 0);
  ASSERT_EQ(pc::FileOpen(f, "a.dat", 4), 0);
  int32_t records = 0;
  ASSERT_EQ(pc::FileSize(f, records), 0);
  EXPECT_EQ(records, 3);
  ASSERT_EQ(pc::FileSeek(f, 2), 0);
  char back[4] = {};
  ASSERT_EQ(pc::FileRead(f, back, 1), 0);
  EXPECT_EQ(std::string(back, 4), "ijkl");
  ASSERT_EQ(pc::FileClose(f), 0);
  // Create truncates.
  ASSERT_EQ(pc::FileCreate(f, "a.dat", 1), 0);
  ASSERT_EQ(pc::FileClose(f), 0);
  EXPECT_EQ(fs::file_size(dir / "a.dat"), 0u);
}

// A host that notes every file handed to it, with its size at that moment.
class FileHost : public pc::Host {
 public:
  explicit FileHost(fs::path dir) : dir_(std::move(dir)) {}
  int64_t Sync(int64_t& now_ns) override { return now_ns + 1'000'000'000; }
  void FileWritten(std::string_view name) override {
    // Taking the size during the call shows whether the data had already reached the file when the
    // host was told of it.
    written.push_back(std::string(name) + ":" + std::to_string(fs::file_size(dir_ / name)));
  }
  std::vector<std::string> written;

 private:
  fs::path dir_;
};

TEST_F(Dos, ClosingACreatedFileHandsItToTheHostWhole) {
  FileHost host(dir);
  pc::MachineConfig config;
  config.directory = dir;
  // Powering on again replaces the null host from SetUp with the recording one.
  pc::PowerOn(config, &host);
  pc::DosFile a, b, c;
  ASSERT_EQ(pc::FileCreate(a, "a.rev", 1), 0);
  ASSERT_EQ(pc::FileCreate(b, "b.dat", 1), 0);
  ASSERT_EQ(pc::FileWriteLine(a, "line"), 0);
  ASSERT_EQ(pc::FileWrite(b, "xyz", 3), 0);
  ASSERT_EQ(pc::FileClose(b), 0);
  ASSERT_EQ(pc::FileClose(a), 0);
  // Opened, not created: written to, but not the program's new file.
  ASSERT_EQ(pc::FileOpen(c, "b.dat", 1), 0);
  ASSERT_EQ(pc::FileWrite(c, "w", 1), 0);
  ASSERT_EQ(pc::FileClose(c), 0);
  EXPECT_EQ(pc::FileClose(c), 103);
  // The order is that of closing, not of creating. The line's 4 characters and its CR LF make 6
  // bytes. The later write through c adds no entry.
  EXPECT_EQ(host.written, (std::vector<std::string>{"b.dat:3", "a.rev:6"}));
}

TEST_F(Dos, FailuresGiveTheirDosCodes) {
  pc::DosFile f;
  EXPECT_EQ(pc::FileOpen(f, "missing.dat", 1), 2);
  EXPECT_EQ(pc::FileErase("missing.dat"), 2);
  EXPECT_EQ(pc::FileCreate(f, "sub/x.dat", 1), 3);
  // The backslash counts as a path separator, so a name that leads out of the machine's directory
  // gets the same code 3 as a directory that does not exist.
  EXPECT_EQ(pc::FileCreate(f, "..\\x.dat", 1), 3);
  fs::create_directory(dir / "taken.rev");
  EXPECT_EQ(pc::FileCreate(f, "taken.rev", 1), 5);

  ASSERT_EQ(pc::FileCreate(f, "short.dat", 1), 0);
  ASSERT_EQ(pc::FileWrite(f, "12345", 5), 0);
  ASSERT_EQ(pc::FileClose(f), 0);
  // Five bytes hold two whole records of 2, so record 3 lies past the end and the odd byte is not
  // counted as a record.
  ASSERT_EQ(pc::FileOpen(f, "short.dat", 2), 0);
  char buf[8] = {};
  EXPECT_EQ(pc::FileSeek(f, 3), 100);       // past the end
  EXPECT_EQ(pc::FileRead(f, buf, 4), 100);  // 2 whole records of 4 asked
  ASSERT_EQ(pc::FileSeek(f, 0), 0);
  // With a place to put the count, a short read succeeds and reports 2 records; the same request
  // without one fails with 100.
  uint16_t done = 0;
  EXPECT_EQ(pc::FileRead(f, buf, 4, &done), 0);
  EXPECT_EQ(done, 2);
  ASSERT_EQ(pc::FileClose(f), 0);
  EXPECT_EQ(pc::FileClose(f), 103);

  pc::SetDosFaults({.read_only = false, .disk_free_bytes = 3});
  ASSERT_EQ(pc::FileCreate(f, "full.dat", 1), 0);
  // The 3 bytes that fit are written before the disk is full, so the error still leaves a partial
  // file behind.
  EXPECT_EQ(pc::FileWrite(f, "12345", 5), 101);
  ASSERT_EQ(pc::FileClose(f), 0);
  EXPECT_EQ(fs::file_size(dir / "full.dat"), 3u);

  pc::SetDosFaults({.read_only = true});
  EXPECT_EQ(pc::FileCreate(f, "ro.dat", 1), 5);
  EXPECT_EQ(pc::FileErase("short.dat"), 5);
  pc::SetDosFaults({});
  EXPECT_EQ(pc::FileErase("short.dat"), 0);
}

TEST_F(Dos, TooManyOpenFiles) {
  pc::DosFile files[16];
  for (int i = 0; i < 15; ++i) ASSERT_EQ(pc::FileCreate(files[i], "f" + std::to_string(i), 1), 0);
  // Fifteen files may be open at once, and the sixteenth create gets code 4. The loop below gives
  // the handles back.
  EXPECT_EQ(pc::FileCreate(files[15], "f15", 1), 4);
  for (int i = 0; i < 15; ++i) pc::FileClose(files[i]);
}

// DOS has no links: neither a name that links to a file, nor a dangling
// link, nor a pipe opens, and what a link points at stays as it was.
TEST_F(Dos, OnlyPlainFilesOpen) {
  const fs::path outside = dir / "outside";
  fs::create_directory(outside);
  std::ofstream(outside / "user.txt") << "precious";
  fs::create_symlink(outside / "user.txt", dir / "linked.rev");
  fs::create_symlink(outside / "new.txt", dir / "dangling.idx");
  // An ordinary blocking open of a pipe waits for its other end, so a missing check would hang the
  // test rather than fail it.
  ASSERT_EQ(::mkfifo((dir / "pipe.snd").c_str(), 0644), 0);
  for (const char* name : {"linked.rev", "dangling.idx", "pipe.snd"}) {
    SCOPED_TRACE(name);
    pc::DosFile f;
    EXPECT_EQ(pc::FileCreate(f, name, 1), 5);
    EXPECT_EQ(pc::FileOpen(f, name, 1), 5);
    EXPECT_EQ(f.handle, -1);
  }
  std::ifstream in(outside / "user.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
  // Creating through the dangling link would have made this file outside the names the program
  // used.
  EXPECT_FALSE(fs::exists(outside / "new.txt"));
}

// The read-only attribute holds whoever runs the machine (root included):
// no open for writing, no create over it, no delete, and the file unchanged.
TEST_F(Dos, ReadOnlyFilesRefuseWritingAndDeleting) {
  std::ofstream(dir / "vok.snd") << "module";
  // Root passes the system's own permission check, so the refusal has to come from looking at the
  // mode bits. Opening fails as well because FileOpen also opens for writing.
  fs::permissions(dir / "vok.snd", fs::perms::owner_read | fs::perms::group_read);
  pc::DosFile f;
  EXPECT_EQ(pc::FileOpen(f, "vok.snd", 1), 5);
  EXPECT_EQ(pc::FileCreate(f, "vok.snd", 1), 5);
  EXPECT_EQ(pc::FileErase("vok.snd"), 5);
  EXPECT_EQ(fs::file_size(dir / "vok.snd"), 6u);
  fs::permissions(dir / "vok.snd", fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(pc::FileErase("vok.snd"), 0);
}

// A program stopped by a failure between open and close leaves nothing
// open behind it: its handles close when it ends, as under DOS.
TEST_F(Dos, HandlesCloseWhenTheProgramEnds) {
  const auto open_descriptors = [] {
    // Listing the directory takes a descriptor of its own, but it does so in both counts and
    // cancels out.
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
  };
  const auto before = open_descriptors();
  // Forty runs are more than the fifteen handles, so a handle kept from each run would show in the
  // handle table as well as in the descriptor count.
  for (int run = 0; run < 40; ++run) {
    pc::RunProgram([] {
      pc::DosFile f;
      pc::IoCheck(pc::FileCreate(f, "a.dat", 1));
      char byte = 0;
      pc::IoCheck(pc::FileRead(f, &byte, 1));  // past the end: 100, f stays open
    });
  }
  EXPECT_EQ(open_descriptors(), before);
  // The second way to end a program is to power the machine on again with all fifteen handles in
  // use. The create afterwards succeeds only if their slots were freed too, since it would
  // otherwise return 4.
  pc::DosFile files[15];
  for (int i = 0; i < 15; ++i) ASSERT_EQ(pc::FileCreate(files[i], "f" + std::to_string(i), 1), 0);
  const pc::MachineConfig config = pc::Config();
  pc::PowerOn(config, nullptr);
  EXPECT_EQ(open_descriptors(), before);
  EXPECT_EQ(pc::FileCreate(files[0], "again", 1), 0);
  EXPECT_EQ(pc::FileClose(files[0]), 0);
}

TEST_F(Dos, HeapHasABudget) {
  EXPECT_EQ(pc::MaxAvail(), 64u * 1024);
  void* a = pc::GetMem(60 * 1024);
  EXPECT_EQ(pc::MaxAvail(), 4u * 1024);
  try {
    // Only 4 KB of the 64 remain, so asking for 5 stops the program with run-time error 203,
    // thrown as a ProgramStop. FreeMem below must be given the same size as GetMem for the budget
    // to come back whole.
    pc::GetMem(5 * 1024);
    FAIL() << "no run-time error";
  } catch (const pc::ProgramStop& stop) {
    EXPECT_EQ(stop.code, 203);
    EXPECT_NE(stop.location, pc::FarPtr{});
  }
  pc::FreeMem(a, 60 * 1024);
  EXPECT_EQ(pc::MaxAvail(), 64u * 1024);
}

TEST_F(Dos, RunTimeErrorWithoutExitProcedureReportsAndExitsWithItsNumber) {
  const int code = pc::RunProgram([] { pc::IoCheck(5); });
  EXPECT_EQ(code, 5);
  const std::string line = ScreenRow(0);
  // The address differs from run to run, so only the length and the fixed text are compared. The
  // ASSERT also keeps substr and back away from a shorter row.
  ASSERT_EQ(line.size(), std::string("Runtime error 5 at 0000:0000.").size()) << line;
  EXPECT_EQ(line.substr(0, 19), "Runtime error 5 at ");
  EXPECT_EQ(line.back(), '.');
}

// A run-time error's address is made from its source file's name: the
// checkout's name for it, wherever the checkout lies and however the
// compiler was given the file (CMake's absolute path, ccache's relative one).
TEST(CodeSite, NamesTheFileAsTheCheckoutDoes) {
  EXPECT_STREQ(pc::CodeSite::Here().file, "tests/pc/dos_test.cpp");
}

// The starting values differ from what a normal stop reports: where begins as 1:1, so a null
// location seen later must have been written by the exit procedure.
struct Seen {
  int16_t code = -1;
  pc::FarPtr where{1, 1};
  int calls = 0;
};
Seen seen;

TEST_F(Dos, ExitProcedureSeesCodeAndLocationAndMayEndAnew) {
  seen = {};
  pc::SetExitProc([](int16_t code, pc::FarPtr where) {
    seen.code = code;
    seen.where = where;
    ++seen.calls;
    pc::WriteLn("report");
    // Halting inside the exit procedure does not call it again, which is why calls stays at 1.
    pc::Halt(uint16_t(code));  // the report ends the program with the stop's code
  });
  EXPECT_EQ(pc::RunProgram([] { pc::RunError(100); }), 100);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.code, 100);
  EXPECT_NE(seen.where, pc::FarPtr{});
  EXPECT_EQ(ScreenRow(0), "report");  // and no run-time report after it
  EXPECT_EQ(ScreenRow(1), "");

  seen = {};
  // This procedure returns instead of halting, so the program keeps the code of its own stop. Halt
  // reports a null location, where RunError gave a real one.
  pc::SetExitProc([](int16_t code, pc::FarPtr where) {
    seen.code = code;
    seen.where = where;
  });
  EXPECT_EQ(pc::RunProgram([] { pc::Halt(1); }), 1);
  EXPECT_EQ(seen.code, 1);
  EXPECT_EQ(seen.where, pc::FarPtr{});
  EXPECT_EQ(pc::RunProgram([] {}), 0);
  // An exit procedure does not outlast the program run, so a later run starts without one.
  EXPECT_EQ(pc::GetExitProc(), nullptr);
}

}  // namespace
