// The machine's clock, interrupt delivery, port dispatch and power-on.
#include "pc/machine.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "pc/clock.h"
#include "pc/devices.h"
#include "pc/host.h"
#include "pc/interrupts.h"
#include "pc/memory.h"
#include "pc/ports.h"

namespace pc {
namespace {

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
constexpr int kMaxStubs = 64;

struct Machine {
  MachineConfig config;
  Host* host = nullptr;
  int64_t now_ns = 0;
  int64_t next_checkpoint_ns = kNever;
  int64_t next_event_ns = kNever;  // the earlier of the next IRQ 0 and the checkpoint
  bool syncing = false;
  std::atomic<bool> quit_pending{false};
  bool quit_acknowledged = false;
};
Machine machine;

// Idle loops. A program that waits for input polls in a loop: the keyboard,
// perhaps the mouse, and nothing else. Every charge and wait counts as
// activity; a poll that found nothing new (no key, the mouse where it was)
// counts its own charge as quiet. When the keyboard finds nothing twice
// running one and the same period after the last time, with nothing but
// quiet polls in between, the program is in an idle loop of that period:
// from here on it would do the same thing every period until input comes or
// an interrupt changes something. A host may then keep it waiting and let
// whole periods pass at once (Host::Idle). What the program does between its
// polls without charging for it is taken to be the same every pass, as it
// is in a waiting loop.
struct IdleLoop {
  uint64_t activity = 0;         // charges and waits of the program thread
  uint64_t quiet = 0;            // of them, polls that found nothing new
  uint64_t noisy_at_anchor = 0;  // activity - quiet at the last keyboard poll that found nothing
  int64_t anchor_ns = -1;        // machine time right after that poll
  int64_t period_ns = 0;         // since the anchor before it, 0 when not quiet in between
  int64_t offered_for_ns = -1;   // the checkpoint before which the host was last asked
};
IdleLoop idle;

// The interrupt controller (IRQ 0 is the only line with a device behind
// it) and the interval timer's channel 0.
struct Interrupts {
  bool enabled = true;  // IF
  uint8_t mask = 0xB8;
  bool irq0_requested = false;  // request register bit 0
  bool irq0_in_service = false;
  int handler_depth = 0;
  uint64_t delivered = 0;
  uint32_t divisor = 65536;
  int64_t period_start_ns = 0;
  uint64_t period_index = 1;  // the next IRQ 0 is number period_index since period_start
  int64_t next_irq_ns = kNever;
  bool expect_high_byte = false;
  uint8_t low_byte = 0;
  InterruptHandler stubs[kMaxStubs] = {};
  int stub_count = 0;
};
Interrupts irq;

// Machine time of the handler that a host runs on its own thread.
thread_local bool in_host_interrupt = false;
thread_local int64_t host_interrupt_ns = 0;

bool HostDrivesIrq0() {
  return machine.host && machine.host->DrivesTimerInterrupts();
}

int64_t IrqDue(uint64_t k) {
  // Exact: k periods of divisor PIT clocks each.
  return irq.period_start_ns +
         int64_t((__int128(k) * irq.divisor * 1'000'000'000 + kPitHz - 1) / kPitHz);
}

void UpdateNextEvent() {
  machine.next_event_ns = std::min(irq.next_irq_ns, machine.next_checkpoint_ns);
}

void ScheduleIrq0() {
  irq.next_irq_ns = HostDrivesIrq0() ? kNever : IrqDue(irq.period_index);
  UpdateNextEvent();
}

void RunVector8() {
  const FarPtr v = GetIntVec(8);
  if (v.seg != kRomSeg || v.ofs < dev::kStubBase) return;  // a vector into nowhere: IRET
  const int slot = (v.ofs - dev::kStubBase) / 4;
  if (slot >= irq.stub_count || irq.stubs[slot] == nullptr) return;
  irq.stubs[slot]();
}

bool Irq0Deliverable() {
  return irq.irq0_requested && !(irq.mask & 1) && !irq.irq0_in_service;
}

// Delivers IRQ 0 on the program thread while it can be.
void DeliverPending() {
  while (irq.enabled && irq.handler_depth == 0 && Irq0Deliverable()) {
    irq.irq0_requested = false;
    irq.irq0_in_service = true;
    ++irq.delivered;
    irq.enabled = false;
    ++irq.handler_depth;
    RunVector8();
    --irq.handler_depth;
    irq.enabled = true;  // IRET restores the flags
  }
}

void SyncHost() {
  if (!machine.host || machine.syncing || irq.handler_depth > 0) return;
  machine.syncing = true;
  int64_t now = machine.now_ns;
  const int64_t next = machine.host->Sync(now);
  machine.now_ns = std::max(machine.now_ns, now);
  machine.next_checkpoint_ns = std::max(next, machine.now_ns + 1);
  UpdateNextEvent();
  machine.syncing = false;
}

// Moves machine time to target, delivering what falls due on the way. The
// host is not synchronised from inside a handler or a Sync; it catches up
// at the next checkpoint after.
void AdvanceTo(int64_t target) {
  for (;;) {
    const bool can_sync = machine.host && !machine.syncing && irq.handler_depth == 0;
    const int64_t checkpoint = can_sync ? machine.next_checkpoint_ns : kNever;
    const int64_t event = std::min(irq.next_irq_ns, checkpoint);
    if (event > target) {
      machine.now_ns = std::max(machine.now_ns, target);
      return;
    }
    machine.now_ns = std::max(machine.now_ns, event);
    if (machine.now_ns >= irq.next_irq_ns) {
      irq.irq0_requested = true;
      ++irq.period_index;
      ScheduleIrq0();
      DeliverPending();
    }
    if (can_sync && machine.now_ns >= machine.next_checkpoint_ns) {
      SyncHost();
      DeliverPending();
    }
  }
}

}  // namespace

// ---- clock ----

int64_t Now() {
  return in_host_interrupt ? host_interrupt_ns : machine.now_ns;
}

void Charge(int64_t ns) {
  if (in_host_interrupt) {
    host_interrupt_ns += ns;
    return;
  }
  ++idle.activity;
  const int64_t target = machine.now_ns + ns;
  if (target < machine.next_event_ns) {
    machine.now_ns = target;  // nothing falls due on the way
    return;
  }
  AdvanceTo(target);
}

void WaitFor(int64_t ns) {
  if (!in_host_interrupt) ++idle.activity;
  const int64_t end = Now() + ns;
  while (Now() < end) {
    PollPoint();
    if (in_host_interrupt) {
      host_interrupt_ns = end;
      return;
    }
    AdvanceTo(std::min(end, machine.next_checkpoint_ns));
  }
  PollPoint();
}

// ---- interrupts ----

void SetIntVec(uint8_t n, InterruptHandler handler) {
  int slot = 0;
  while (slot < irq.stub_count && irq.stubs[slot] != handler) ++slot;
  if (slot == irq.stub_count) {
    if (irq.stub_count == kMaxStubs) return;  // the ROM has no room for more stubs
    irq.stubs[slot] = handler;                // the stub exists before any vector points at it
    ++irq.stub_count;
  }
  const uint16_t ofs = uint16_t(dev::kStubBase + 4 * slot);
  Mem(kRomSeg, ofs) = 0xEA;  // a far jump into the handler, as a TSR's entry would be
  SetIntVec(n, FarPtr{kRomSeg, ofs});
}

void SetIntVec(uint8_t n, FarPtr vector) {
  // DOS changes a vector with interrupts off, so no interrupt sees half of it.
  const bool lock = machine.host && HostDrivesIrq0() && !in_host_interrupt;
  if (lock) machine.host->LockInterrupts();
  SetMemW(0, uint16_t(n * 4), vector.ofs);
  SetMemW(0, uint16_t(n * 4 + 2), vector.seg);
  if (lock) machine.host->UnlockInterrupts();
}

FarPtr GetIntVec(uint8_t n) {
  return FarPtr{MemW(0, uint16_t(n * 4 + 2)), MemW(0, uint16_t(n * 4))};
}

void DisableInterrupts() {
  if (in_host_interrupt) return;
  if (machine.host && HostDrivesIrq0() && irq.enabled) machine.host->LockInterrupts();
  irq.enabled = false;
}

void EnableInterrupts() {
  if (in_host_interrupt) return;
  const bool was_enabled = irq.enabled;
  irq.enabled = true;
  if (machine.host && HostDrivesIrq0() && !was_enabled) machine.host->UnlockInterrupts();
  DeliverPending();
}

bool InterruptsEnabled() {
  return irq.enabled;
}

uint32_t TimerDivisor() {
  return irq.divisor;
}
uint64_t TimerInterruptCount() {
  return irq.delivered;
}

void RaiseTimerInterrupt() {
  if ((irq.mask & 1) || irq.irq0_in_service) return;
  irq.irq0_in_service = true;
  ++irq.delivered;
  const bool was = in_host_interrupt;
  in_host_interrupt = true;
  RunVector8();
  in_host_interrupt = was;
}

namespace dev {

bool PicIn(uint16_t port, uint8_t& value) {
  if (port != 0x21) return false;
  value = irq.mask;
  return true;
}

bool PicOut(uint16_t port, uint8_t value) {
  if (port == 0x20) {
    if (value == 0x20) irq.irq0_in_service = false;  // non-specific end of interrupt
  } else if (port == 0x21) {
    irq.mask = value;
  } else {
    return false;
  }
  if (!in_host_interrupt) DeliverPending();
  return true;
}

bool TimerOut(uint16_t port, uint8_t value) {
  if (port == 0x43) {
    // Only channel 0 in low/high byte order is wired; a control word for it
    // restarts the byte order.
    if ((value & 0xC0) == 0 && (value & 0x30) == 0x30) irq.expect_high_byte = false;
    return true;
  }
  if (port != 0x40) return false;
  if (!irq.expect_high_byte) {
    irq.low_byte = value;
    irq.expect_high_byte = true;
    return true;
  }
  irq.expect_high_byte = false;
  const uint32_t d = uint32_t(irq.low_byte) | (uint32_t(value) << 8);
  irq.divisor = d == 0 ? 65536 : d;
  irq.period_start_ns = Now();
  irq.period_index = 1;
  ScheduleIrq0();
  return true;
}

void BiosTimerHandler() {
  const uint32_t ticks = uint32_t(MemW(kBiosDataSeg, kTickCount)) |
                         (uint32_t(MemW(kBiosDataSeg, kTickCount + 2)) << 16);
  const uint32_t next = ticks + 1;
  SetMemW(kBiosDataSeg, kTickCount, uint16_t(next));
  SetMemW(kBiosDataSeg, kTickCount + 2, uint16_t(next >> 16));
  Out(0x20, 0x20);
}

void PollRepeated() {
  if (!in_host_interrupt) ++idle.quiet;
}

void KeyboardFoundNothing() {
  if (in_host_interrupt || irq.handler_depth > 0) return;
  ++idle.quiet;
  const uint64_t noisy = idle.activity - idle.quiet;
  const int64_t period = machine.now_ns - idle.anchor_ns;
  const bool quiet_since = idle.anchor_ns >= 0 && noisy == idle.noisy_at_anchor;
  const bool idle_loop = quiet_since && period > 0 && period == idle.period_ns;
  idle.period_ns = quiet_since ? period : 0;
  idle.noisy_at_anchor = noisy;
  idle.anchor_ns = machine.now_ns;
  // The host is asked once per checkpoint; the periods it lets pass end
  // before the next interrupt that machine time delivers.
  if (!idle_loop || !machine.host || machine.syncing ||
      idle.offered_for_ns == machine.next_checkpoint_ns) {
    return;
  }
  idle.offered_for_ns = machine.next_checkpoint_ns;
  const int64_t limit = irq.next_irq_ns;
  const int64_t most = limit == kNever ? kNever : (limit - machine.now_ns - 1) / period;
  const int64_t periods = std::min(machine.host->Idle(machine.now_ns, period, limit), most);
  if (periods <= 0) return;
  machine.now_ns += periods * period;
  idle.anchor_ns = machine.now_ns;
}

void ResetInterrupts() {
  irq = Interrupts{};
  for (int n = 0; n < 256; ++n) SetIntVec(uint8_t(n), FarPtr{});
  SetIntVec(8, &BiosTimerHandler);
  ScheduleIrq0();
}

}  // namespace dev

// ---- ports ----

namespace {

// Machine time right after the last read of the status port. A read that
// comes exactly then, outside the vertical blanking, is a tight polling
// loop waiting for it: nothing else has happened in between, so time may go
// on in one step to just before the blanking begins. The read still sees
// what it would have seen (the status does not change before the edge), and
// interrupts and host checkpoints still come on the way. Inside the blanking
// the reads go on a microsecond each, but those before the retrace may go by
// as whole reads at once: up to two reads before the retrace begins and
// before the next interrupt that machine time delivers, so every read after
// comes exactly when it would have come and sees what it would have seen. In
// the retrace every read takes its microsecond, so it is never cut short.
int64_t status_read_end_ns = -1;

int64_t BlankingStartAfter(int64_t t) {
  return t - t % kFrameNs + kFrameNs - kBlankNs;
}

int64_t WholeReadsBeforeRetrace(int64_t t) {
  const int64_t retrace = t - t % kFrameNs + kFrameNs - kRetraceNs;
  const int64_t until = std::min(retrace - 2 * Costs::kPortAccess, irq.next_irq_ns - 1);
  return until > t ? (until - t) / Costs::kPortAccess * Costs::kPortAccess : 0;
}

}  // namespace

uint8_t In(uint16_t port) {
  if (port == 0x3DA) {
    if (!in_host_interrupt && machine.now_ns == status_read_end_ns) {
      const int64_t skip =
          BlankingStartAfter(machine.now_ns) - 2 * Costs::kPortAccess - machine.now_ns;
      if (skip > 0) {
        Charge(skip);
      } else if (const int64_t reads = WholeReadsBeforeRetrace(machine.now_ns); reads > 0) {
        Charge(reads);
      }
    }
    Charge(Costs::kPortAccess);
    PollPoint();
    uint8_t status = 0;
    dev::VgaIn(port, status);
    if (!in_host_interrupt) status_read_end_ns = machine.now_ns;
    return status;
  }
  Charge(Costs::kPortAccess);
  uint8_t value = 0xFF;
  if (dev::VgaIn(port, value) || dev::BlasterIn(port, value) || dev::PicIn(port, value)) {
    return value;
  }
  return 0xFF;
}

void Out(uint16_t port, uint8_t value) {
  Charge(Costs::kPortAccess);
  if (dev::VgaOut(port, value) || dev::BlasterOut(port, value) || dev::TimerOut(port, value) ||
      dev::PicOut(port, value)) {
    return;
  }
}

// ---- machine ----

void PowerOn(const MachineConfig& config, Host* host) {
  machine.config = config;
  machine.host = nullptr;  // the parts reset before the host sees the machine
  machine.now_ns = 0;      // and by the new clock: a mode set charges its time
  machine.next_checkpoint_ns = kNever;
  machine.syncing = false;
  machine.quit_pending = false;
  machine.quit_acknowledged = false;
  idle = IdleLoop{};
  status_read_end_ns = -1;
  std::fill_n(MemPtr(0, 0), kMemorySize, uint8_t(0));
  dev::ResetInterrupts();
  dev::ResetVideo();
  dev::ResetKeyboard();
  dev::ResetMouse(config.mouse_driver);
  dev::ResetSpeaker();
  dev::ResetBlaster(config.blaster_base);
  dev::ResetDos(config.heap_bytes);
  dev::ResetConsole();
  machine.now_ns = 0;
  machine.host = host;
  ScheduleIrq0();
  if (host) {
    machine.next_checkpoint_ns = 0;
    SyncHost();
  }
  UpdateNextEvent();
}

const MachineConfig& Config() {
  return machine.config;
}
Host* CurrentHost() {
  return machine.host;
}

void RequestQuit() {
  machine.quit_pending = true;
}
bool QuitPending() {
  return machine.quit_pending;
}
void AcknowledgeQuit() {
  machine.quit_acknowledged = true;
}

void PollPoint() {
  if (machine.now_ns < machine.next_checkpoint_ns && !machine.quit_pending) return;
  if (in_host_interrupt || irq.handler_depth > 0) return;
  if (machine.now_ns >= machine.next_checkpoint_ns) {
    SyncHost();
    DeliverPending();
  }
  if (machine.quit_pending && !machine.quit_acknowledged) throw QuitRequest{};
}

}  // namespace pc
