// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/windows/wide_text.h"
#include "tests/fixtures.h"

namespace krono {
namespace {

// The program built beside this test program, run with the wide command line
// `commandLine`; its exit status, and what it wrote to standard error in `errors`.
DWORD RunBuiltProgram(const std::filesystem::path& program, const std::wstring& commandLine,
                      const std::filesystem::path& errors) {
  // The third member, TRUE, makes the handle inheritable; the program can write through it only
  // because CreateProcessW below is also told to pass handles on.
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  // CREATE_ALWAYS empties the file first, so a second run with the same path leaves only its own
  // message.
  const HANDLE errorFile = ::CreateFileW(errors.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(errorFile, INVALID_HANDLE_VALUE);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdError = errorFile;
  startup.hStdOutput = errorFile;
  PROCESS_INFORMATION process{};
  // CreateProcessW may change the command line while it reads it, so it gets a writable copy.
  std::wstring line = commandLine;
  EXPECT_TRUE(::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                               &process));
  ::CloseHandle(errorFile);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return status;
}

TEST(CommandLineOf, HandsOverAPathWithALoneSurrogateAsNotWholeSoThatSetupRefusesIt) {
  // A result equal to the buffer's size would mean that the path was cut short.
  wchar_t own[32768];
  const DWORD length = ::GetModuleFileNameW(nullptr, own, 32768);
  ASSERT_TRUE(length > 0 && length < 32768);
  const std::filesystem::path built = std::filesystem::path(own).parent_path() / "krono.exe";
  ASSERT_TRUE(std::filesystem::exists(built));
  const TemporaryDirectory directory;
  // Setup changes the very file it runs from, so a copy is run and the built program stays as it
  // was.
  const std::filesystem::path program = directory.Path / "krono.exe";
  std::filesystem::copy_file(built, program);
  const std::string before = ReadWholeFile(program);
  const std::filesystem::path errors = directory.Path / "errors.txt";

  // The unit D800 is the first half of a pair, but a dot follows it. CommandLineOf then clears
  // ArgumentsHeldWhole, and setup ends with status 1.
  EXPECT_EQ(RunBuiltProgram(program, L"krono.exe setup C:\\σημειώσεις\xD800.txt", errors), 1u);
  EXPECT_EQ(ReadWholeFile(errors), "Η αλλαγή απέτυχε\r\n");
  // Compared inside EXPECT_TRUE, so that a failure prints the short message instead of both
  // program files.
  EXPECT_TRUE(ReadWholeFile(program) == before) << "the program changed";
  // With its partner the same character is a whole one, and the path is stored.
  EXPECT_EQ(RunBuiltProgram(program, L"krono.exe setup C:\\σημειώσεις\xD83D\xDE00.txt", errors), 0u);
  EXPECT_EQ(ReadWholeFile(errors), "Η αλλαγή έγινε επιτυχώς\r\n");
}

}  // namespace
}  // namespace krono
