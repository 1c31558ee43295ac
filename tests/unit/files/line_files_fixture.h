// Line files in a fresh temporary folder, and helpers to read and write them whole.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/app/app.h"
#include "platform/files/files.h"
#include "tests/unit/files/temp_folder.h"

namespace orvanta_test {

using platform::FileMode;
using platform::Text;
using platform::TextList;

class LineFilesTest : public ::testing::Test {
 protected:
  // A failed test may leave a file open; the next test must start with every number free.
  void TearDown() override {
    for (int handle = 1; handle <= 8; ++handle) {
      try {
        platform::Close(handle);
      } catch (const platform::RuntimeError&) {
      }
    }
  }

  TextList ReadLines(const std::string& name) {
    TextList lines;
    const int handle = platform::FreeFile();
    platform::Open(folder_.Text(name), FileMode::kInput, handle);
    while (!platform::Eof(handle)) lines.push_back(platform::LineInput(handle));
    platform::Close(handle);
    return lines;
  }

  void WriteLines(const std::string& name, const TextList& lines) {
    const int handle = platform::FreeFile();
    platform::Open(folder_.Text(name), FileMode::kOutput, handle);
    for (const Text& line : lines) platform::PrintLine(handle, line);
    platform::Close(handle);
  }

  // The message of the RuntimeError that `action` raises, or "" when it raises none.
  template <typename Action>
  static std::string ErrorOf(Action&& action) {
    try {
      action();
    } catch (const platform::RuntimeError& error) {
      return error.what();
    }
    return "";
  }

  orvanta_test::TempFolder folder_;
};

}  // namespace orvanta_test
