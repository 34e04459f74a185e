#include "pc/timing.h"

#include "pc/clock.h"
#include "pc/devices.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace pc {
namespace {
uint16_t tone_hz = 0;

void SetTone(uint16_t hz) {
  if (hz == tone_hz) return;
  tone_hz = hz;
  if (Host* host = CurrentHost()) host->SpeakerChanged(hz, Now());
}
}  // namespace

void Delay(uint32_t ms) {
  WaitFor(int64_t(ms) * 1'000'000);
}

// Frequencies below 19 Hz cannot be made by the timer's 16-bit divisor.
void Sound(uint16_t hz) {
  SetTone(hz < 19 ? 19 : hz);
}
void NoSound() {
  SetTone(0);
}
uint16_t SpeakerTone() {
  return tone_hz;
}

namespace dev {
void ResetSpeaker() {
  tone_hz = 0;
}
}  // namespace dev
}  // namespace pc
