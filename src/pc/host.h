#pragma once
// What a host gives the emulated PC. The machine calls Sync at checkpoints
// of machine time (the host chooses the next one), and reports the sound
// devices' output as it happens.
#include <cstdint>
#include <string_view>

namespace pc {

class Host {
 public:
  virtual ~Host() = default;

  // Called by the machine when machine time reaches the checkpoint the host
  // last asked for, from the program thread, outside interrupt handlers.
  // The host does what is due at now_ns: input events, frames, snapshots,
  // pacing against the wall clock (it may sleep, or move now_ns forward when
  // it has fallen behind), quit requests. Returns the next checkpoint, later
  // than now_ns.
  virtual int64_t Sync(int64_t& now_ns) = 0;

  // Called by the machine at a keyboard poll of an idle loop (machine.cpp),
  // at most once between two checkpoints: the program polls every period_ns
  // and does nothing else until input comes. The host may keep it waiting
  // here (for input, or for whatever it has to do next) and returns how many
  // whole periods passed meanwhile; machine time moves on by that many, as
  // if the program had polled all along, and input the host gives the
  // machine here reaches the program at its next poll. Passes end before
  // limit_ns, the next timer interrupt that machine time delivers. 0 (the
  // default): the program goes on polling.
  virtual int64_t Idle(int64_t now_ns, int64_t period_ns, int64_t limit_ns) {
    (void)now_ns;
    (void)period_ns;
    (void)limit_ns;
    return 0;
  }

  // A direct-output byte written to the Sound Blaster DSP at machine time ns
  // (or, on a host that raises the timer interrupts itself, during its
  // current interrupt).
  virtual void DirectOutput(uint8_t sample, int64_t ns) {
    (void)sample;
    (void)ns;
  }
  // The PC speaker changed to hz (0 = silent) at machine time ns.
  virtual void SpeakerChanged(uint16_t hz, int64_t ns) {
    (void)hz;
    (void)ns;
  }

  // A file the program created (FileCreate) has been closed: all it wrote
  // is in the current directory under dos_name. A host that keeps no files
  // of its own (the browser's) hands it to the reader here.
  virtual void FileWritten(std::string_view dos_name) { (void)dos_name; }

  // A host that raises IRQ 0 itself (the desktop host, from its audio
  // callback through RaiseTimerInterrupt) returns true; machine time then
  // never delivers IRQ 0, and CLI/STI become its lock.
  virtual bool DrivesTimerInterrupts() const { return false; }
  virtual void LockInterrupts() {}
  virtual void UnlockInterrupts() {}
};

// For hosts that drive IRQ 0: deliver one timer interrupt now, from the
// host's own thread, with interrupts disabled (the caller holds its lock).
// Does nothing while IRQ 0 is masked or still in service.
void RaiseTimerInterrupt();

}  // namespace pc
