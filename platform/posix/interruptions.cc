// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/interruptions.h"

#include <csignal>
#include <iterator>

namespace krono {
namespace {

constexpr int kRequests[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

sigset_t RequestSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int request : kRequests) sigaddset(&set, request);
  return set;
}

}  // namespace

InterruptionHold::~InterruptionHold() { ReleaseInterruptions(*this); }

void HoldInterruptions(InterruptionHold& hold) {
  if (hold.Held) return;
  const sigset_t requests = RequestSet();
  sigset_t before;
  if (::sigprocmask(SIG_BLOCK, &requests, &before) != 0) return;
  hold.HeldBefore = 0;
  for (std::uint32_t index = 0; index < std::size(kRequests); ++index) {
    if (sigismember(&before, kRequests[index]) == 1) hold.HeldBefore |= 1u << index;
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction previous {};
  ::sigaction(SIGXFSZ, &ignore, &previous);
  hold.FileSizeSignalIgnored = previous.sa_handler == SIG_IGN;
  hold.Held = true;
}

bool InterruptionRequested(const InterruptionHold& hold) {
  if (!hold.Held) return false;
  sigset_t pending;
  if (::sigpending(&pending) != 0) return false;
  for (std::uint32_t index = 0; index < std::size(kRequests); ++index) {
    if ((hold.HeldBefore & (1u << index)) == 0 && sigismember(&pending, kRequests[index]) == 1) return true;
  }
  return false;
}

void ReleaseInterruptions(InterruptionHold& hold) {
  if (!hold.Held) return;
  hold.Held = false;
  if (!hold.FileSizeSignalIgnored) {
    struct sigaction restore {};
    restore.sa_handler = SIG_DFL;
    sigemptyset(&restore.sa_mask);
    ::sigaction(SIGXFSZ, &restore, nullptr);
  }
  sigset_t release;
  sigemptyset(&release);
  for (std::uint32_t index = 0; index < std::size(kRequests); ++index) {
    if ((hold.HeldBefore & (1u << index)) == 0) sigaddset(&release, kRequests[index]);
  }
  ::sigprocmask(SIG_UNBLOCK, &release, nullptr);
}

}  // namespace krono
