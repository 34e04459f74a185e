// Idle loops: the machine offers the host to keep a program waiting only in
// a loop of quiet polls, and whole periods pass at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "pc/clock.h"
#include "pc/host.h"
#include "pc/interrupts.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/ports.h"
#include "pc/timing.h"

namespace {

constexpr int64_t kCheckpointNs = 1'000'000;

struct IdleHost : pc::Host {
  struct Offer {
    int64_t now_ns, period_ns, limit_ns, checkpoint_ns;
  };
  std::vector<Offer> offers;
  int64_t grant = 0;  // periods let pass at every offer
  int64_t checkpoint_ns = 0;
  int64_t Sync(int64_t& now_ns) override { return checkpoint_ns = now_ns + kCheckpointNs; }
  int64_t Idle(int64_t now_ns, int64_t period_ns, int64_t limit_ns) override {
    offers.push_back({now_ns, period_ns, limit_ns, checkpoint_ns});
    return grant;
  }
};

void MousePoll() {
  pc::Regs r;
  r.ax = 3;
  pc::MouseInt(r);
}

struct Loop {
  const char* name;
  std::function<void(int)> pass;  // everything of one pass but its keyboard poll
  int64_t period_ns;              // 0: not an idle loop
};

const Loop kLoops[] = {
    {"keyboard only", [](int) {}, pc::Costs::kKeyboardPoll},
    {"mouse and keyboard", [](int) { MousePoll(); },
     pc::Costs::kMouseCall + pc::Costs::kKeyboardPoll},
    {"a port write each pass", [](int) { pc::Out(0x3C8, 0); }, 0},
    {"a retrace read each pass", [](int) { pc::In(0x3DA); }, 0},
    {"a delay each pass", [](int) { pc::Delay(1); }, 0},
    {"the mouse moving",
     [](int i) {
       pc::MoveMouseToPixel(i % 300, 50);
       MousePoll();
     },
     0},
};

TEST(IdleLoop, OfferedOncePerCheckpointOnlyForLoopsOfQuietPolls) {
  for (const Loop& loop : kLoops) {
    IdleHost host;
    pc::PowerOn(pc::MachineConfig{}, &host);
    for (int i = 0; i < 2000; ++i) {
      loop.pass(i);
      pc::KeyPressed();
    }
    if (loop.period_ns == 0) {
      EXPECT_TRUE(host.offers.empty()) << loop.name;
      continue;
    }
    // 2000 passes cross a checkpoint every millisecond.
    const size_t checkpoints = size_t(2000 * loop.period_ns / kCheckpointNs);
    EXPECT_GE(host.offers.size(), checkpoints - 1) << loop.name;
    EXPECT_LE(host.offers.size(), checkpoints + 1) << loop.name;
    for (size_t i = 0; i < host.offers.size(); ++i) {
      EXPECT_EQ(host.offers[i].period_ns, loop.period_ns) << loop.name;
      if (i > 0) {
        EXPECT_NE(host.offers[i].checkpoint_ns, host.offers[i - 1].checkpoint_ns) << loop.name;
      }
    }
  }
}

// Runs a loop on a fresh machine, the host letting grant periods pass at
// every offer, for passes passes or until machine time reaches end_ns; the
// machine time after every pass, and the timer interrupts delivered.
struct LoopRun {
  std::vector<int64_t> pass_ns;
  uint64_t interrupts = 0;
};
LoopRun RunLoop(const Loop& loop, int64_t grant, int passes, int64_t end_ns) {
  IdleHost host;
  host.grant = grant;
  pc::PowerOn(pc::MachineConfig{}, &host);
  LoopRun run;
  for (int i = 0; i < passes && pc::Now() < end_ns; ++i) {
    loop.pass(i);
    pc::KeyPressed();
    run.pass_ns.push_back(pc::Now());
  }
  run.interrupts = pc::TimerInterruptCount();
  return run;
}

TEST(IdleLoop, GrantedPeriodsGoByAsIfTheProgramHadPolledAllAlong) {
  for (const Loop& loop : kLoops) {
    if (loop.period_ns == 0) continue;
    const LoopRun skipping = RunLoop(loop, 250, 3000, INT64_MAX);
    const LoopRun polling = RunLoop(loop, 0, INT32_MAX, skipping.pass_ns.back());
    // Every pass of the skipping run at a time a pass of the polling run
    // had, and the BIOS timer's interrupts (machine time's own) all there.
    EXPECT_GT(polling.pass_ns.size(), 10 * skipping.pass_ns.size()) << loop.name;
    for (const int64_t t : skipping.pass_ns) {
      ASSERT_TRUE(std::binary_search(polling.pass_ns.begin(), polling.pass_ns.end(), t))
          << loop.name << " " << t;
    }
    EXPECT_EQ(skipping.interrupts, polling.interrupts) << loop.name;
    EXPECT_GT(skipping.interrupts, 10u) << loop.name;
  }
}

TEST(IdleLoop, GrantsEndBeforeTheNextTimerInterrupt) {
  IdleHost host;
  host.grant = 1'000'000'000;
  pc::PowerOn(pc::MachineConfig{}, &host);
  for (int i = 0; i < 1000 && pc::TimerInterruptCount() < 3; ++i) {
    const uint64_t before = pc::TimerInterruptCount();
    const size_t offers = host.offers.size();
    pc::KeyPressed();
    if (host.offers.size() > offers) {
      // The skip itself delivered nothing: the interrupt comes with a later poll.
      EXPECT_EQ(pc::TimerInterruptCount(), before);
      EXPECT_LT(pc::Now(), host.offers.back().limit_ns);
      EXPECT_GE(pc::Now() + pc::Costs::kKeyboardPoll, host.offers.back().limit_ns);
    }
  }
  EXPECT_EQ(pc::TimerInterruptCount(), 3u);
}

TEST(IdleLoop, AKeyEndsTheLoopUntilItIsQuietAgain) {
  IdleHost host;
  pc::PowerOn(pc::MachineConfig{}, &host);
  for (int i = 0; i < 300; ++i) pc::KeyPressed();
  const size_t offers = host.offers.size();
  ASSERT_GT(offers, 0u);
  pc::PushKey('a', 0x1E);
  // The pass that finds the key, and the two after it, offer nothing.
  EXPECT_TRUE(pc::KeyPressed());
  pc::ReadKey();
  for (int i = 0; i < 2; ++i) pc::KeyPressed();
  EXPECT_EQ(host.offers.size(), offers);
  for (int i = 0; i < 300; ++i) pc::KeyPressed();
  EXPECT_GT(host.offers.size(), offers);
}

TEST(TightRetraceWait, SeesTheRetraceAtTheFirstReadOnItsOwnStepsAfterItBegins) {
  // Starting points in a frame: before the blanking, at its start, inside it
  // off the microsecond steps, just before the retrace.
  const int64_t starts[] = {1'000'000, pc::kFrameNs - pc::kBlankNs, 13'500'123,
                            pc::kFrameNs - pc::kRetraceNs - 1'500};
  for (const int64_t start : starts) {
    IdleHost host;
    pc::PowerOn(pc::MachineConfig{}, &host);
    pc::Out(0x21, 0xFF);  // no timer interrupt: nothing moves the reads but the reads
    const int64_t frame = 10 * pc::kFrameNs;
    pc::WaitFor(frame + start - pc::Now());
    const int64_t t0 = pc::Now();
    int reads = 0;
    while ((pc::In(0x3DA) & 0x08) == 0 && reads < 20'000) ++reads;
    const int64_t retrace = frame + pc::kFrameNs - pc::kRetraceNs;
    const int64_t seen = pc::Now();
    EXPECT_GE(seen, retrace) << start;
    EXPECT_LT(seen, retrace + pc::Costs::kPortAccess) << start;
    if (start >= pc::kFrameNs - pc::kBlankNs) {
      // Inside the blanking: on the loop's own microsecond steps.
      EXPECT_EQ((seen - t0) % pc::Costs::kPortAccess, 0) << start;
    }
    EXPECT_LT(reads, 100) << start;  // the waiting went by in a few steps
  }
}

}  // namespace
