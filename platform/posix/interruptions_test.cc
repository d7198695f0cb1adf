// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/interruptions.h"

#include <gtest/gtest.h>

#include <csignal>

namespace krono {
namespace {

volatile std::sig_atomic_t handled = 0;

void CountSignal(int) { handled = handled + 1; }

enum class Disposition { Ignored, Handled, HeldByCaller };

struct HoldCase {
  int signal;
  Disposition disposition;
  bool requested;
};

// A handler stands in for the default action, which would end the test.
TEST(HoldInterruptions, KeepsEverySignalThatWouldEndTheProgramWaitingButThoseIgnored) {
  const HoldCase cases[] = {
      {SIGHUP, Disposition::Ignored, false},       {SIGINT, Disposition::Ignored, false},
      {SIGTERM, Disposition::Handled, true},       {SIGUSR1, Disposition::Handled, true},
      {SIGALRM, Disposition::Handled, true},       {SIGXCPU, Disposition::Handled, true},
      {SIGPIPE, Disposition::Handled, true},       {SIGRTMIN + 1, Disposition::Handled, true},
      {SIGUSR2, Disposition::HeldByCaller, false},
  };
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.signal);
    struct sigaction action {};
    action.sa_handler = c.disposition == Disposition::Ignored ? SIG_IGN : CountSignal;
    sigemptyset(&action.sa_mask);
    struct sigaction before {};
    ASSERT_EQ(::sigaction(c.signal, &action, &before), 0);
    sigset_t callers;
    sigemptyset(&callers);
    sigaddset(&callers, c.signal);
    if (c.disposition == Disposition::HeldByCaller) {
      ASSERT_EQ(::sigprocmask(SIG_BLOCK, &callers, nullptr), 0);
    }
    handled = 0;
    {
      InterruptionHold hold;
      HoldInterruptions(hold);
      ASSERT_TRUE(hold.Held);
      EXPECT_FALSE(InterruptionRequested(hold));
      ASSERT_EQ(::raise(c.signal), 0);
      EXPECT_EQ(InterruptionRequested(hold), c.requested);
      EXPECT_EQ(handled, 0);  // nothing reaches the program while the hold lives
    }
    // The request takes effect as the hold goes; the caller's own stays held.
    EXPECT_EQ(handled, c.disposition == Disposition::Handled ? 1 : 0);
    if (c.disposition == Disposition::HeldByCaller) {
      ASSERT_EQ(::sigprocmask(SIG_UNBLOCK, &callers, nullptr), 0);
      EXPECT_EQ(handled, 1);
    }
    ASSERT_EQ(::sigaction(c.signal, &before, nullptr), 0);
  }
}

TEST(HoldInterruptions, MakesAWritePastTheFileSizeLimitFailInsteadOfEndingTheProgram) {
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &before), 0);
  ASSERT_EQ(before.sa_handler, SIG_DFL);
  {
    InterruptionHold hold;
    HoldInterruptions(hold);
    struct sigaction during {};
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &during), 0);
    EXPECT_EQ(during.sa_handler, SIG_IGN);
  }
  struct sigaction after {};
  ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &after), 0);
  EXPECT_EQ(after.sa_handler, SIG_DFL);
}

}  // namespace
}  // namespace krono
