#pragma once
// The emulated PC as a whole: its configuration, power-on, and the link to
// the host that gives it a clock, input, a screen and a speaker.
//
// Polling calls (KeyPressed, ReadKey, Delay, mouse service 3, reads of port
// 3DAh, WaitFor) synchronise the host. Once the host has asked the program
// to quit, every polling call throws QuitRequest, so the program unwinds
// from wherever it is to its entry. AcknowledgeQuit stops the throwing
// (after the entry caught it), so that clean-up may still wait and poll.
#include <cstdint>
#include <filesystem>

namespace pc {

class Host;

struct MachineConfig {
  uint16_t blaster_base = 0x220;  // 0: no sound card
  bool mouse_driver = true;
  uint32_t heap_bytes = 560u * 1024u;     // free conventional memory
  std::filesystem::path directory = ".";  // the current directory of DOS
};

// Resets memory, devices, BIOS state and the clock, and attaches the host
// (which may be null: then nothing is synchronised). The text screen starts
// in mode 03h, cleared, as at a DOS prompt.
void PowerOn(const MachineConfig& config, Host* host);
const MachineConfig& Config();
Host* CurrentHost();

struct QuitRequest {};
// Host side: ask the program to quit.
void RequestQuit();
bool QuitPending();
void AcknowledgeQuit();

// Called by every polling call: synchronises the host when it is due, then
// throws QuitRequest if a quit is pending and not acknowledged.
void PollPoint();

}  // namespace pc
