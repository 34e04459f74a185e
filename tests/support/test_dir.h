#pragma once
// A fresh, empty folder under the temporary directory for one test, named
// for what uses it and for this process, so that two runs of the suite at
// the same time never share one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

inline std::filesystem::path FreshTestDir(std::string_view name) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("vok-" + std::string(name) + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The same, named for the running test: its suite and its name.
inline std::filesystem::path FreshDirForThisTest(std::string_view prefix) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return FreshTestDir(std::string(prefix) + "-" + info->test_suite_name() + "-" + info->name());
}
