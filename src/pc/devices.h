#pragma once
// Internal to src/pc: how the machine's parts reach one another. Not for the
// program.
#include <cstdint>

namespace pc::dev {

// Port handlers of the devices; each returns true when the port is its own.
bool VgaIn(uint16_t port, uint8_t& value);
bool VgaOut(uint16_t port, uint8_t value);
bool BlasterIn(uint16_t port, uint8_t& value);
bool BlasterOut(uint16_t port, uint8_t value);
bool TimerOut(uint16_t port, uint8_t value);
bool PicIn(uint16_t port, uint8_t& value);
bool PicOut(uint16_t port, uint8_t value);

// Polls that found nothing new, for the machine's idle loops: a keyboard
// poll that found no key, after its charge (it may let the host keep the
// program waiting there), and any other poll whose answer repeats the last.
void KeyboardFoundNothing();
void PollRepeated();

// Power-on resets of the parts.
void ResetInterrupts();
void ResetVideo();
void ResetKeyboard();
void ResetMouse(bool installed);
void ResetSpeaker();
void ResetBlaster(uint16_t base);
void ResetDos(uint32_t heap_bytes);
void ResetConsole();

// The BIOS keeps its interrupt handlers as stubs in the ROM area; a stub
// address is how a C++ handler appears in the vector table.
inline constexpr uint16_t kStubBase = 0xE000;
inline constexpr uint16_t kMouseEntry = 0xFF33;

}  // namespace pc::dev
