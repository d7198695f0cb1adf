// SPDX-License-Identifier: GPL-3.0-or-later
#include "selfconfig/settings_block.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/fixtures.h"

namespace krono {
namespace {

// These tests pin down the byte layout of a settings block, the replacing of its path, and which
// stored blocks are loaded from a file. Blocks are compared and damaged as raw bytes, which works
// because the struct has no padding: a byte's offset in the string is its offset in the stored
// block. The load tests start from a block already in force, so a refused or absent stored block
// shows as an unchanged path.
std::string BytesOf(const SettingsBlock& block) {
  return std::string(reinterpret_cast<const char*>(&block), sizeof block);
}

TEST(BuiltInSettings, HoldsTheStoredLayoutWithTheDefaultPath) {
  const std::string bytes = BytesOf(BuiltInSettings());
  ASSERT_EQ(bytes.size(), 164u);
  EXPECT_EQ(bytes[0], 24);
  EXPECT_EQ(bytes.substr(1, 12), bytes.substr(13, 12));  // one sequence written twice
  EXPECT_NE(bytes.substr(1, 12), std::string(12, '\0'));
  EXPECT_EQ(bytes[25], 10);
  EXPECT_EQ(bytes.substr(26, 10), "$KRONO.DAT");
  // The default path fills 10 of the 127 path bytes, from 26 to 35; the 117 left run up to the
  // reserved length at 153.
  EXPECT_EQ(bytes.substr(36, 117), std::string(117, '\0'));
  EXPECT_EQ(bytes[153], 10);
  EXPECT_EQ(bytes.substr(154, 10), "----------");
  EXPECT_EQ(MarkerOf(BuiltInSettings()), bytes.substr(1, 24));
  EXPECT_EQ(AnnotationPathOf(BuiltInSettings()), "$KRONO.DAT");
  EXPECT_TRUE(SettingsBlockIsValid(BuiltInSettings()));
}

TEST(SetAnnotationPath, StoresUpTo127BytesAndClearsWhatFollows) {
  SettingsBlock block = BuiltInSettings();
  const std::string longest(127, 'p');
  ASSERT_TRUE(SetAnnotationPath(block, longest));
  EXPECT_EQ(AnnotationPathOf(block), longest);

  const std::string typed = "/Notes/Μαρία.txt";  // bytes as typed, case kept
  ASSERT_TRUE(SetAnnotationPath(block, typed));
  EXPECT_EQ(AnnotationPathOf(block), typed);
  // The size counts bytes, not letters: in UTF-8 this path takes 21, so 106 cleared bytes must
  // follow, from offset 47 to 152.
  const std::size_t rest = 127 - typed.size();
  // Nothing of the longer path is left after the shorter one.
  EXPECT_EQ(BytesOf(block).substr(26 + typed.size(), rest), std::string(rest, '\0'));

  const SettingsBlock before = block;
  EXPECT_FALSE(SetAnnotationPath(block, std::string(128, 'p')));
  EXPECT_EQ(BytesOf(block), BytesOf(before));

  ASSERT_TRUE(SetAnnotationPath(block, ""));
  EXPECT_EQ(AnnotationPathOf(block), "");
}

// The bytes of a block with `path`, after changes at a few offsets.
std::string StoredBlock(const std::string& path,
                        const std::vector<std::pair<std::size_t, char>>& changes = {}) {
  SettingsBlock block = BuiltInSettings();
  // EXPECT, not ASSERT, because a fatal assertion can only stand in a function that returns void.
  EXPECT_TRUE(SetAnnotationPath(block, path));
  std::string bytes = BytesOf(block);
  // Changed after the path is set, so a length byte can hold a value SetAnnotationPath would never
  // store, such as 200 at offset 25.
  for (const auto& [offset, value] : changes) bytes[offset] = value;
  return bytes;
}

struct LoadCase {
  const char* name;
  std::string fileContent;
  std::string loadedPath;
};

TEST(LoadSettings, TakesTheFirstWholeValidStoredBlock) {
  const std::string code(5000, 'c');  // what a program file holds around its block
  const std::string builtIn = "$KRONO.DAT";
  // Copied into a string at once: MarkerOf returns a view into the temporary block, which is gone
  // after this statement.
  const std::string marker(MarkerOf(BuiltInSettings()));
  // Expecting the built-in path means the stored block was refused or not found. The block cut to
  // 100 of its 164 bytes still shows its whole marker, which ends at offset 24, so it is found and
  // then refused for its length.
  const std::vector<LoadCase> cases = {
      {"a block with another path", code + StoredBlock("/home/maria/notes.txt") + code,
       "/home/maria/notes.txt"},
      {"a block with the empty path", code + StoredBlock("") + code, ""},
      {"a block appended at the end", code + StoredBlock("/appended"), "/appended"},
      {"the first of two blocks", code + StoredBlock("/first") + code + StoredBlock("/second"), "/first"},
      {"a path length above 127", code + StoredBlock("/long", {{25, char(200)}}) + code, builtIn},
      {"a marker length other than 24", code + StoredBlock("/marker", {{0, 23}}) + code, builtIn},
      {"a reserved length above 10", code + StoredBlock("/reserved", {{153, 11}}) + code, builtIn},
      {"a block cut short by the end", code + StoredBlock("/cut").substr(0, 100), builtIn},
      {"no marker", code, builtIn},
      // The marker's characters at the very start have no length byte before them.
      {"the marker at offset 0", StoredBlock("/start").substr(1) + code, builtIn},
      {"half a marker", code + marker.substr(0, 12) + code, builtIn},
  };
  TemporaryDirectory directory;
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path program = directory.Path / "program";
    WriteWholeFile(program, c.fileContent);
    SettingsBlock block = BuiltInSettings();
    LoadSettings(program.string(), block);
    EXPECT_EQ(AnnotationPathOf(block), c.loadedPath);
    EXPECT_TRUE(SettingsBlockIsValid(block));
  }
}

TEST(LoadSettings, KeepsTheValuesInForceWhenTheProgramCannotBeRead) {
  TemporaryDirectory directory;
  const std::string paths[] = {"", (directory.Path / "missing").string(), directory.Path.string()};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    SettingsBlock block = BuiltInSettings();
    // Differs from the default path, so falling back to the built-in settings would fail here too.
    ASSERT_TRUE(SetAnnotationPath(block, "/in/force"));
    LoadSettings(path, block);
    EXPECT_EQ(AnnotationPathOf(block), "/in/force");
  }
}

}  // namespace
}  // namespace krono
