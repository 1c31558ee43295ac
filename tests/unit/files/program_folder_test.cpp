/*
 * Checks that ProgramFolder, as UTF-8, equals the canonical path of ORVANTA_TEST_BINARY_DIR.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files/files.h"

namespace {

TEST(ProgramFolder, IsTheRealFolderOfTheRunningProgram) {
  const std::string expected = std::filesystem::canonical(ORVANTA_TEST_BINARY_DIR).string();
  EXPECT_EQ(platform::ToUtf8(platform::ProgramFolder()), expected);
}

}  // namespace
