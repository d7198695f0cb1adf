// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/text_input.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "tests/fixtures.h"

// Text input and the files that only POSIX systems have.

namespace krono {
namespace {

TEST(OpenTextInput, RefusesAFifoWithoutWaitingForAWriter) {
  const TemporaryDirectory directory;
  // A FIFO that nobody writes to would hold a waiting open for ever.
  const std::string path = (directory.Path / "fifo").string();
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const auto input = std::make_unique<TextInputFile>();
  EXPECT_FALSE(OpenTextInput(*input, path));
  // A refused record reads as empty instead of failing.
  EXPECT_TRUE(AtTextEnd(*input));
  EXPECT_EQ(ReadTextLine(*input), U"");
}

}  // namespace
}  // namespace krono
