// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace krono::fuzz {
namespace {

void RemoveScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(ScratchDirectory(), ignored);
}

}  // namespace

const std::filesystem::path& ScratchDirectory() {
  static const std::filesystem::path directory = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "krono-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) Violated("a scratch directory can be made");
    std::atexit(RemoveScratchDirectory);
    return std::filesystem::path(pattern);
  }();
  return directory;
}

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) Violated("the scratch file can be written");
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void StartCapture(CapturedOutputs& captured, TextEncoding encoding) {
  captured.Outputs = RunOutputs{};
  captured.Outputs.StandardOutput.Capture = &captured.StandardOutput;
  captured.Outputs.StandardOutput.Encoding = encoding;
  captured.Outputs.StandardOutput.Location = "standard output";
  captured.Outputs.Console.Capture = &captured.Console;
  captured.Outputs.Console.Encoding = encoding;
  captured.Outputs.Console.Location = "console";
}

void Violated(const char* expectation) {
  std::fprintf(stderr, "fuzz expectation broken: %s\n", expectation);
  std::fflush(stderr);
  __builtin_trap();
}

}  // namespace krono::fuzz
