/*
 * Gives each test its own folder as the machine's current directory and fills it with issue files.
 * SetUp makes the folder before powering on, since the configuration names it. A test then writes
 * an index from MakeRecord's records and a text from plain lines, or copies the built files, and
 * TearDown removes the folder.
 */
#pragma once
// A machine whose current directory is a fresh temporary folder, with
// helpers that write small issue files into it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/issue_files.h"
#include "pc/machine.h"
#include "power_on.h"
#include "test_dir.h"

class IssueDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = FreshDirForThisTest("content");
    pc::MachineConfig config;
    config.directory = dir;
    PowerOnProgram(config, nullptr);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  void WriteFile(const char* name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  void WriteIndex(const std::vector<ReviewRecord>& records) {
    // The records go out exactly as they lie in memory, so the layout of ReviewRecord is the
    // layout of the file.
    WriteFile(kIssueIndexName, std::string(reinterpret_cast<const char*>(records.data()),
                                           records.size() * sizeof(ReviewRecord)));
  }
  // Each line is padded with zero bytes to 60.
  void WriteText(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
      // Cut first, then filled, so line n starts at byte n * 60: a line of 3 characters gets 57
      // zero bytes, and one of 70 loses its last 10.
      std::string padded = line.substr(0, kTextLineBytes);
      padded.resize(kTextLineBytes, '\0');
      bytes += padded;
    }
    WriteFile(kIssueTextName, bytes);
  }
  // Copies the issue's compiled files; false when they have not been built.
  bool CopyRealIssueFiles() {
    const char* binary = std::getenv("VOK_BINARY_DIR");
    if (binary == nullptr) return false;
    const std::filesystem::path assets = std::filesystem::path(binary) / "assets";
    for (const char* name : {kIssueIndexName, kIssueTextName}) {
      if (!std::filesystem::exists(assets / name)) return false;
      std::filesystem::copy_file(assets / name, dir / name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    return true;
  }

  std::filesystem::path dir;
};

inline ReviewRecord MakeRecord(const std::string& name, uint8_t group, uint8_t type,
                               int32_t zip_size = 0) {
  ReviewRecord r;
  r.game_name.Assign(name);
  r.group_number = group;
  r.type_number = type;
  r.zip_size = zip_size;
  return r;
}

inline std::string C(int digit) {
  return ColourEscape(digit);
}
