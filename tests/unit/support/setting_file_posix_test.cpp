// The line-file store on POSIX, where read-only is the owner's missing write permission and the
// code page is the locale's encoding.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "support/my_function_lv02.h"
#include "tests/unit/files/temp_folder.h"
#include "tests/unit/support/setting_file_fixture.h"

namespace {

using MyFunction_Lv02::SettingFile;
using orvanta_test::SettingFileTest;
using platform::Text;
using platform::TextList;

// Every s*.dat file starts read-only, so the owner's write bit afterwards shows which file the
// read touched.
TEST_F(SettingFileTest, APatternReadsEveryMatchingFileInListingOrder) {
  const std::map<std::string, std::pair<std::string, TextList>> files = {
      {"s1.dat", {"1\r\n2\r\n", {u"1", u"2"}}},
      {"s2.dat", {"", {}}},  // an empty file adds nothing
      {"s3.dat", {"3", {u"3"}}},
  };
  for (const auto& [name, file] : files) {
    folder_.Write(name, file.first);
    folder_.SetMode(name, 0444);
  }
  folder_.Write("other.txt", "x\r\n");
  folder_.Write(".s4.dat", "hidden\r\n");

  // The listing order is not sorted, so the expected list follows the names in Dir's order, each
  // file's lines in turn. Neither other.txt nor .s4.dat matches the pattern.
  const std::vector<std::string> order = Listed(folder_.Text("s*.dat"));
  ASSERT_EQ(order.size(), 3u);
  TextList expected;
  for (const std::string& name : order) {
    const TextList& lines = files.at(name).second;
    expected.insert(expected.end(), lines.begin(), lines.end());
  }

  EXPECT_EQ(Read(folder_.Text("s*.dat")), expected);
  // Only the first matching file loses its read-only mark.
  EXPECT_EQ(folder_.Mode(order[0]), 0644u);
  EXPECT_EQ(folder_.Mode(order[1]), 0444u);
  EXPECT_EQ(folder_.Mode(order[2]), 0444u);
}

TEST_F(SettingFileTest, AnyOtherModeOnlyClearsTheReadOnlyMark) {
  // Mode names match exactly and by case: lowercase, uppercase, another word, empty and a trailing
  // space all read and write nothing.
  const char16_t* modes[] = {u"s_read", u"S_READ", u"s_write", u"", u"S_Read "};
  for (const char16_t* mode : modes) {
    folder_.Write("setting.dat", "12\r\n");
    folder_.SetMode("setting.dat", 0444);
    TextList list = {u"keep", u"", u"me"};
    SettingFile(folder_.Text("setting.dat"), list, mode, u"normal");
    const std::string label = platform::ToUtf8(mode);
    EXPECT_EQ(list, (TextList{u"keep", u"", u"me"})) << label;
    EXPECT_EQ(folder_.Read("setting.dat"), "12\r\n") << label;
    // Even with nothing read or written, the file's read-only mark is cleared, 0444 becoming 0644.
    EXPECT_EQ(folder_.Mode("setting.dat"), 0644u) << label;

    // Without a file at the path, nothing is created.
    SettingFile(folder_.Text("new.dat"), list, mode, u"normal");
    EXPECT_FALSE(folder_.Exists("new.dat")) << label;
  }
  // No yields were made, and file number 1 is free again, so no file was left open.
  EXPECT_EQ(backend_.yields, 0);
  EXPECT_EQ(platform::FreeFile(), 1);
}

TEST_F(SettingFileTest, WhatIsWrittenReadsBackUnlessAnEntryHoldsACr) {
  // Reading keeps empty lines, so the empty middle entry was dropped by the write itself.
  TextList list = {u"-120", u"", u"4500"};
  Write(folder_.Text("setting.dat"), list);
  EXPECT_EQ(Read(folder_.Text("setting.dat")), (TextList{u"-120", u"4500"}));

  // A CR inside an entry is written as it stands, and reading splits on both a lone CR and CR LF,
  // giving four entries.
  list = {u"a\rb", u"c\r\nd"};
  Write(folder_.Text("setting.dat"), list);
  EXPECT_EQ(Read(folder_.Text("setting.dat")), (TextList{u"a", u"b", u"c", u"d"}));

  // Under a UTF-8 code page, non-ASCII text survives the round trip.
  orvanta_test::ScopedCodePage utf8("C.UTF-8");
  list = {u"時計", u"ディスク"};
  Write(folder_.Text("setting.dat"), list);
  EXPECT_EQ(Read(folder_.Text("setting.dat")), (TextList{u"時計", u"ディスク"}));
}

TEST_F(SettingFileTest, WritingMakesAReadOnlyFileWritableAndLeavesItSo) {
  folder_.Write("setting.dat", "old\r\n");
  folder_.SetMode("setting.dat", 0444);
  TextList list = {u"12", u"34"};
  Write(folder_.Text("setting.dat"), list);
  EXPECT_EQ(folder_.Read("setting.dat"), "12\r\n34\r\n");
  EXPECT_EQ(folder_.Mode("setting.dat"), 0644u);
}

TEST_F(SettingFileTest, ReadingAReadOnlyFileMakesItWritable) {
  folder_.Write("setting.dat", "12\r\n");
  folder_.SetMode("setting.dat", 0444);
  EXPECT_EQ(Read(folder_.Text("setting.dat")), TextList{u"12"});
  EXPECT_EQ(folder_.Mode("setting.dat"), 0644u);
}

}  // namespace
