#pragma once
// The private folder of one run of a window host: the emulated DOS's
// current directory (C:\VOK), so that the magazine's data files never meet
// another run's, nor depend on the folder it was started from. It is made
// under the system's folder for a user's passing files ($XDG_RUNTIME_DIR,
// else $TMPDIR, else /tmp on POSIX; %TEMP% on Windows) as vok-run-PID-XXXXXX,
// PID the process's id. The headless host keeps the current directory.
//
// A folder left by a run that was killed is removed by the next run, once
// the process of its name is gone; folders of live runs, of other users, and
// anything not named so are never touched. The platform's calls are in
// run_folder_posix.cpp and run_folder_windows.cpp.
#include <cstdint>
#include <filesystem>
#include <string>

namespace host {

// Makes the folder (after removing those of runs that are gone); false with
// the reason.
bool MakeRunFolder(std::filesystem::path& folder, std::string& error);
// Removes the folder and whatever the run left in it.
void RemoveRunFolder(const std::filesystem::path& folder);

// The process id in a run folder's name ("vok-run-1234-Ab3dEf": 1234), false
// for a name that is not one.
bool RunFolderPid(const std::string& name, uint64_t& pid);

// The platform's part.
// Where run folders are made.
std::filesystem::path RunFolderRoot();
uint64_t ThisProcessId();
bool ProcessRunning(uint64_t pid);
// Makes a new folder of a unique name beginning with prefix in root, only
// the user's to enter; false with the reason.
bool MakeUniqueFolder(const std::filesystem::path& root, const std::string& prefix,
                      std::filesystem::path& folder, std::string& reason);
// Whether the folder (not followed when a link) is one this user owns.
bool OwnFolder(const std::filesystem::path& folder);

}  // namespace host
