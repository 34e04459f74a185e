/*
 * Answers the sixteen ports from the card's base, using one state record driven by port writes and
 * the machine clock. A byte written to base+0Ch is either a command or the operand of the command
 * before it, as the expect field records; samples go on to the host. The reset answer and the busy
 * bit come from comparing stored times with Now(), so no timer event is needed.
 */
#include "pc/sound_blaster.h"

#include "pc/clock.h"
#include "pc/devices.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace pc {
namespace {

enum class Expect : uint8_t { kCommand, kTimeConstant, kSample };

struct Dsp {
  uint16_t base = 0;
  bool in_reset = false;
  bool answer_waiting = false;
  int64_t answer_ready_ns = 0;
  int64_t busy_until_ns = 0;
  Expect expect = Expect::kCommand;
  bool speaker_on = false;
  uint8_t time_constant = 0;
};
Dsp dsp;

}  // namespace

bool BlasterSpeakerOn() {
  return dsp.speaker_on;
}
uint8_t BlasterTimeConstant() {
  return dsp.time_constant;
}
void HoldBlasterBusy(int64_t until_ns) {
  dsp.busy_until_ns = until_ns;
}

namespace dev {

bool BlasterIn(uint16_t port, uint8_t& value) {
  if (dsp.base == 0 || port < dsp.base || port > dsp.base + 0x0F) return false;
  switch (port - dsp.base) {
    case 0x0A:
      // AAh appears once 20,000 ns have passed since the reset. Reading it uses it up, while an
      // earlier read gives FFh and leaves it waiting.
      value = dsp.answer_waiting && Now() >= dsp.answer_ready_ns ? 0xAA : 0xFF;
      if (value == 0xAA) dsp.answer_waiting = false;
      return true;
    case 0x0C:
      value = Now() < dsp.busy_until_ns ? 0xFF : 0x7F;
      return true;
    case 0x0E:
      value = dsp.answer_waiting && Now() >= dsp.answer_ready_ns ? 0xFF : 0x7F;
      return true;
    default:
      value = 0xFF;
      return true;
  }
}

bool BlasterOut(uint16_t port, uint8_t value) {
  if (dsp.base == 0 || port < dsp.base || port > dsp.base + 0x0F) return false;
  const uint16_t reg = uint16_t(port - dsp.base);
  if (reg == 0x06) {
    if (value & 1) {
      dsp.in_reset = true;
    } else if (dsp.in_reset) {
      // Only a 0 that follows a 1 completes the reset, which also drops any operand still
      // expected.
      dsp.in_reset = false;
      dsp.answer_waiting = true;
      dsp.answer_ready_ns = Now() + kDspResetNs;
      dsp.expect = Expect::kCommand;
      dsp.speaker_on = false;
    }
    return true;
  }
  if (reg != 0x0C) return true;
  // A byte written at 10,000 ns makes the DSP read busy until 12,500 ns.
  dsp.busy_until_ns = Now() + kDspBusyNs;
  switch (dsp.expect) {
    case Expect::kTimeConstant:
      dsp.time_constant = value;
      dsp.expect = Expect::kCommand;
      break;
    case Expect::kSample:
      // The next byte is a command again, so each sample needs its own 10h.
      dsp.expect = Expect::kCommand;
      if (Host* host = CurrentHost()) host->DirectOutput(value, Now());
      break;
    case Expect::kCommand:
      if (value == 0xD1) dsp.speaker_on = true;
      if (value == 0xD3) dsp.speaker_on = false;
      if (value == 0x40) dsp.expect = Expect::kTimeConstant;
      if (value == 0x10) dsp.expect = Expect::kSample;
      break;
  }
  return true;
}

void ResetBlaster(uint16_t base) {
  dsp = Dsp{};
  dsp.base = base;
}

}  // namespace dev
}  // namespace pc
