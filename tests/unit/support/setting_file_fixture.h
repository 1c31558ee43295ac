// The line-file store in a fresh temporary folder, with a backend that counts its yields.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/files.h"
#include "support/my_function_lv02.h"
#include "tests/unit/files/temp_folder.h"
#include "tests/unit/support/recording_backend.h"

namespace orvanta_test {

using MyFunction_Lv02::SettingFile;
using platform::Text;
using platform::TextList;

class SettingFileTest : public ::testing::Test {
 protected:
  TextList Read(const Text& path, TextList list = {u"old 1", u"old 2", u"old 3"}) {
    SettingFile(path, list, u"S_Read", u"normal");
    return list;
  }

  void Write(const Text& path, TextList& list) { SettingFile(path, list, u"S_Write", u"normal"); }

  // The names that the listing gives for `pattern`, in its order.
  std::vector<std::string> Listed(const Text& pattern) {
    std::vector<std::string> names;
    for (Text name = platform::Dir(pattern); !name.empty(); name = platform::Dir()) {
      names.push_back(platform::ToUtf8(name));
    }
    return names;
  }

  orvanta_test::TempFolder folder_;
  orvanta_test::RecordingBackend backend_;
};

}  // namespace orvanta_test
