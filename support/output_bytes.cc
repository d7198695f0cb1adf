#include "support/output_bytes.h"

namespace krono {

std::string& EncodedOutputLines(RunOutputs& outputs) {
  OutputChannel& channel = outputs.StandardOutput;
  // One block for the whole run, so that what is held back is never copied as it grows.
  if (channel.Pending.capacity() < kHeldBackLimit) channel.Pending.reserve(2 * kHeldBackLimit);
  return channel.Pending;
}

void EndEncodedOutputLines(RunOutputs& outputs) {
  const OutputChannel& channel = outputs.StandardOutput;
  if (!channel.HoldsBack || channel.Pending.size() >= kHeldBackLimit) FlushOutput(outputs);
}

void WriteEncodedOutputLine(RunOutputs& outputs, std::string_view bytes) {
  std::string& lines = EncodedOutputLines(outputs);
  lines.append(bytes);
  AppendLineEnd(lines, outputs.Terminal);
  EndEncodedOutputLines(outputs);
}

}  // namespace krono
