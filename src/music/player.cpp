#include "music/player.h"

#include <algorithm>

#include "music/module.h"
#include "music/sequencer.h"
#include "pc/ports.h"

// Their power-on values are set by ResetProgramState (shell/program_state.h).
std::atomic<uint16_t> MusicVolume{0};
uint16_t SoundPort = 0;
bool SoundOn = false;
bool MusicPlaying = false;
uint16_t OutputPort = 0;
uint16_t PlayerDivisor = 0;
pc::FarPtr SavedTimerVector;
uint8_t SavedInterruptMask = 0;

namespace {

constexpr uint8_t kTimerVector = 0x08;
constexpr uint16_t kPicCommand = 0x20;
constexpr uint16_t kPicMask = 0x21;
constexpr uint16_t kTimerData = 0x40;
constexpr uint16_t kTimerControl = 0x43;
constexpr uint8_t kTimerMode = 0x36;  // channel 0, low then high byte, mode 3, binary
constexpr uint8_t kEndOfInterrupt = 0x20;

constexpr uint16_t kDspReset = 0x06;
constexpr uint16_t kDspReadData = 0x0A;
constexpr uint16_t kDspWrite = 0x0C;
constexpr uint16_t kDspReadStatus = 0x0E;
constexpr uint8_t kDspReady = 0xAA;
constexpr uint8_t kSpeakerOn = 0xD1;
constexpr uint8_t kSetTimeConstant = 0x40;
constexpr uint8_t kTimeConstant = 0xCE;
constexpr uint8_t kDirectOutput = 0x10;

constexpr int kDspWritePolls = 60000;
constexpr int kInterruptPolls = 64;
constexpr int kCommandPolls = 10 * 255;
constexpr int kStatusPolls = 512;
constexpr int kResetAttempts = 6;

// Reads port until bit 7 is clear, at most polls times.
bool WaitReady(uint16_t port, int polls) {
  for (int i = 0; i < polls; ++i) {
    if ((pc::In(port) & 0x80) == 0) return true;
  }
  return false;
}

void WriteWhenReady(uint8_t value, int polls) {
  if (WaitReady(OutputPort, polls)) pc::Out(OutputPort, value);
}

// Up to 6 attempts to read the reset answer AAh.
bool Answers(uint16_t base) {
  for (int attempt = 0; attempt < kResetAttempts; ++attempt) {
    bool waiting = false;
    for (int i = 0; i < kStatusPolls && !waiting; ++i) {
      waiting = (pc::In(uint16_t(base + kDspReadStatus)) & 0x80) != 0;
    }
    if (waiting && pc::In(uint16_t(base + kDspReadData)) == kDspReady) return true;
  }
  return false;
}

void WriteMask(uint8_t mask) {
  pc::DisableInterrupts();
  pc::Out(kPicMask, mask);
  pc::EnableInterrupts();
}

void SetTimerDivisor(uint8_t low, uint8_t high) {
  pc::Out(kTimerControl, kTimerMode);
  pc::Out(kTimerData, low);
  pc::Out(kTimerData, high);
}

}  // namespace

uint16_t TimerDivisorFor(uint32_t rate_hz) {
  // A rate of 0 or one beyond the timer's clock would leave no divisor; one
  // below 4661 Hz would not fit the byte the timer is given.
  return uint16_t(std::clamp<uint32_t>(kTimerHz / std::max<uint32_t>(rate_hz, 1), 1, 255));
}

void ResetMusicState() {
  for (SampleRecord& sample : SampleTable) sample = SampleRecord{};
  for (uint8_t& pattern : OrderTable) pattern = 0;
  SongLength = 0;
  for (uint8_t*& buffer : PatternBuffers) buffer = nullptr;
  HeaderBuffer = nullptr;
  SoundPort = 0;
  SoundOn = true;
  MusicVolume = 256;
  MusicPlaying = false;
  OutputPort = 0;
  PlayerDivisor = 253;
  SavedTimerVector = pc::FarPtr{};
  SavedInterruptMask = 0;
  SetTiming(PlayerDivisor);
  ResetSpeed();
  for (ChannelState& channel : Channels) channel = ChannelState{};
  SongPosition = 1;
  PatternCursor = 1;
  TickCountdown = 1;
  CurrentPattern = nullptr;
}

void InitPlayer() {
  SavedTimerVector = pc::GetIntVec(kTimerVector);
  MusicVolume = 256;
  ResetSpeed();
  MusicPlaying = false;
}

uint16_t DetectBlaster() {
  uint16_t found = 0;
  for (uint16_t base = 0x210; base <= 0x260 && found == 0; base = uint16_t(base + 0x10)) {
    pc::Out(uint16_t(base + kDspReset), 1);
    for (int i = 0; i < 4; ++i) pc::In(uint16_t(base + kDspReset));  // a short delay
    pc::Out(uint16_t(base + kDspReset), 0);
    if (Answers(base)) found = base;
  }
  if (found == 0) return 0;
  // Reset once more without reading the answer; the pause of an empty
  // counting loop between the two writes takes no machine time.
  pc::Out(uint16_t(found + kDspReset), 1);
  pc::Out(uint16_t(found + kDspReset), 0);
  const uint16_t port = uint16_t(found + kDspWrite);
  if (!WaitReady(port, kCommandPolls)) return 0;
  pc::Out(port, kSpeakerOn);
  if (!WaitReady(port, kCommandPolls)) return 0;
  return port;
}

uint8_t LoadAndPlay(std::string_view file_name, uint16_t port, uint32_t rate_hz) {
  PlayerDivisor = TimerDivisorFor(rate_hz);
  SetTiming(PlayerDivisor);
  if (port == 0) return 3;
  OutputPort = port;
  const uint8_t result = LoadModule(file_name);
  if (result != 0) return result;
  ResetSequencer();
  DspWrite(kSetTimeConstant);
  DspWrite(kTimeConstant);
  SavedInterruptMask = pc::In(kPicMask);
  WriteMask(0xFC);  // IRQ 0 (timer) and IRQ 1 (keyboard) stay enabled
  pc::SetIntVec(kTimerVector, &PlayerInterrupt);
  SetTimerDivisor(uint8_t(PlayerDivisor), 0);
  MusicPlaying = true;
  return 0;
}

void StopMusic() {
  if (!MusicPlaying) return;
  MusicPlaying = false;
  WriteMask(0xFF);
  SetTimerDivisor(0, 0);  // 65536: the standard 18.2 Hz
  pc::SetIntVec(kTimerVector, SavedTimerVector);
  WriteMask(SavedInterruptMask & 0xFC);
  ReleaseModule();
}

void PlayerInterrupt() {
  // When the card does not take the command, its sample is not sent either:
  // alone it would arrive as a command (D3h would switch the speaker off).
  const bool ready = WaitReady(OutputPort, kInterruptPolls);
  if (ready) pc::Out(OutputPort, kDirectOutput);
  const uint32_t mixed = MixSample();
  if (ready) WriteWhenReady(uint8_t((mixed * MusicVolume) >> 8), kInterruptPolls);
  ClockSample();
  pc::Out(kPicCommand, kEndOfInterrupt);
}

void DspWrite(uint8_t value) {
  WriteWhenReady(value, kDspWritePolls);
}
