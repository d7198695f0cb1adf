// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/interruptions.h"

#include "platform/windows/wide_text.h"

namespace krono {
namespace {

// Ctrl+C and Ctrl+Break are passed over; closing the console is left to the system, which
// ends the program whatever a handler answers.
BOOL WINAPI PassOverRequest(DWORD event) { return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT; }

}  // namespace

InterruptionHold::~InterruptionHold() { ReleaseInterruptions(*this); }

// While the hold lives, Ctrl+C and Ctrl+Break change nothing: the work, which takes a
// moment, goes on to its end. The system has no limit on a file's size that could end the
// program halfway through a write.
void HoldInterruptions(InterruptionHold& hold) {
  if (hold.Held) return;
  if (!::SetConsoleCtrlHandler(PassOverRequest, TRUE)) return;
  hold.Held = true;
}

// A request passed over is not kept: there is none to report.
bool InterruptionRequested(const InterruptionHold&) { return false; }

void ReleaseInterruptions(InterruptionHold& hold) {
  if (!hold.Held) return;
  hold.Held = false;
  ::SetConsoleCtrlHandler(PassOverRequest, FALSE);
}

}  // namespace krono
