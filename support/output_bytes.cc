#include "support/output_bytes.h"

namespace krono {

void WriteEncodedOutputLine(RunOutputs& outputs, std::string_view bytes) {
  OutputChannel& channel = outputs.StandardOutput;
  // One block for the whole run, so that what is held back is never copied as it grows.
  if (channel.Pending.capacity() < kHeldBackLimit) channel.Pending.reserve(2 * kHeldBackLimit);
  channel.Pending.append(bytes);
  channel.Pending.push_back('\n');
  if (!channel.HoldsBack || channel.Pending.size() >= kHeldBackLimit) FlushOutput(outputs);
}

}  // namespace krono
