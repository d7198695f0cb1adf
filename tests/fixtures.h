// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What many tests need: a scratch directory, whole-file reads and writes, captured outputs,
// and how an operation ended the run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>

#include "driver/run_end.h"
#include "support/io_failure.h"
#include "support/output_channel.h"

namespace krono {

// A directory made for the caller alone under the system's place for temporary files, named
// `prefix` and a random part; only its owner may enter it.
inline std::filesystem::path MakeFreshDirectory(const std::string& prefix) {
  std::random_device randomness;
  std::error_code error;
  const std::filesystem::path place = std::filesystem::temp_directory_path(error);
  for (int attempt = 0; attempt < 100 && !error; ++attempt) {
    const std::filesystem::path candidate = place / (prefix + "-" + std::to_string(randomness()));
    // Made here, not found: a directory that existed already answers false.
    if (std::filesystem::create_directory(candidate, error)) {
      std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, error);
      return candidate;
    }
  }
  ADD_FAILURE() << "no temporary directory";
  return {};
}

// A fresh directory for one test's files, removed with everything in it, even where a test
// took away its write permission.
struct TemporaryDirectory {
  std::filesystem::path Path;

  TemporaryDirectory() : Path(MakeFreshDirectory("krono-test")) {}
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  ~TemporaryDirectory() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Path, ignored)) {
      if (entry.is_directory(ignored)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
      }
    }
    std::filesystem::permissions(Path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(Path, ignored);
  }
};

inline void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Tests of files: each test gets a scratch directory of its own.
class FileTest : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return (Scratch.Path / name).string(); }

  // Writes the bytes as the file `name` of the scratch directory; gives its path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    WriteWholeFile(Scratch.Path / name, bytes);
    return PathOf(name);
  }

  TemporaryDirectory Scratch;
};

// Run outputs whose two streams are collected as bytes, both in the terminal's encoding.
struct CapturedOutputs {
  std::string StandardOutput;
  std::string Console;
  RunOutputs Outputs;

  explicit CapturedOutputs(const TerminalFacts& terminal = {}) {
    Outputs.Terminal = terminal;
    Outputs.StandardOutput.Capture = &StandardOutput;
    Outputs.StandardOutput.Encoding = terminal.Encoding;
    Outputs.StandardOutput.Location = "standard output";
    Outputs.Console.Capture = &Console;
    Outputs.Console.Encoding = terminal.Encoding;
    Outputs.Console.Location = "standard error";
  }
  CapturedOutputs(const CapturedOutputs&) = delete;
  CapturedOutputs& operator=(const CapturedOutputs&) = delete;
};

// The exit status with which `action` ended the run; a failure, and -1, when it returned.
template <typename Action>
int StatusOfEnd(Action&& action) {
  try {
    action();
  } catch (const RunEnd& end) {
    return end.ExitStatus;
  }
  ADD_FAILURE() << "the run did not end";
  return -1;
}

// The input/output failure that `action` met; a failure, and error number -1, when it met
// none.
template <typename Action>
IoFailure FailureOf(Action&& action) {
  try {
    action();
  } catch (const IoFailure& failure) {
    return failure;
  }
  ADD_FAILURE() << "no input/output failure";
  return IoFailure{-1, ""};
}

}  // namespace krono
