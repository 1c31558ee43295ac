/*
 * Tests SettingFile on any platform. S_Read replaces the list with the file's lines, ending lines
 * at CR LF or a lone CR but not a lone LF, and yields to the backend before each one. S_Write
 * compacts the list, then writes one CR LF line per entry. Missing files and folders, errors
 * thrown from a yield, and calls nested in a yield must all leave file number 1 free.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/files/files.h"
#include "support/my_function_lv02.h"
#include "tests/unit/files/temp_folder.h"
#include "tests/unit/support/recording_backend.h"
#include "tests/unit/support/setting_file_fixture.h"
#include "tests/unit/test_system.h"

namespace {

using MyFunction_Lv02::SettingFile;
using orvanta_test::SettingFileTest;
using platform::Text;
using platform::TextList;

struct ReadCase {
  const char* label;
  std::string bytes;
  TextList list;
};

// An empty file still gives the one-entry list {""} but makes no yield, which is why lines_read
// counts zero for it. Otherwise the yields equal the number of lines returned.
TEST_F(SettingFileTest, ReadingReplacesTheListWithTheLinesAndYieldsBeforeEach) {
  const ReadCase cases[] = {
      {"empty file", "", {u""}},
      {"CR LF only", "\r\n", {u""}},
      {"two lines ended", "12\r\n34\r\n", {u"12", u"34"}},
      {"last line open", "12\r\n34", {u"12", u"34"}},
      {"lone CR", "12\r34", {u"12", u"34"}},
      {"lone LF", "12\n34", {u"12\n34"}},
      {"empty line inside", "a\r\n\r\nb", {u"a", u"", u"b"}},
      {"more lines than the old list", "1\r\n2\r\n3\r\n4\r\n5", {u"1", u"2", u"3", u"4", u"5"}},
  };
  for (const ReadCase& c : cases) {
    folder_.Write("setting.dat", c.bytes);
    backend_.yields = 0;
    EXPECT_EQ(Read(folder_.Text("setting.dat")), c.list) << c.label;
    const int lines_read = c.bytes.empty() ? 0 : static_cast<int>(c.list.size());
    EXPECT_EQ(backend_.yields, lines_read) << c.label;
  }
}

TEST_F(SettingFileTest, ReadingAMissingFileGivesTheEmptyListAndCreatesNothing) {
  EXPECT_EQ(Read(folder_.Text("setting.dat")), TextList{u""});
  EXPECT_EQ(Read(folder_.Text("setting.dat"), TextList{}), TextList{u""});  // never sized
  EXPECT_FALSE(folder_.Exists("setting.dat"));
  // A backslash path into a missing folder also reads as the empty list, with no error.
  EXPECT_EQ(Read(folder_.Text() + u"\\nothere\\setting.dat"), TextList{u""});
}

// The listing skips a dot-file, so it reads as empty and keeps its 0444 mode, unlike a listed
// file.
TEST_F(SettingFileTest, AHiddenFileIsNotListedAndKeepsItsMark) {
  folder_.Write(".setting.dat", "12\r\n");
  folder_.SetMode(".setting.dat", 0444);
  EXPECT_EQ(Read(folder_.Text(".setting.dat")), TextList{u""});
  EXPECT_EQ(folder_.Mode(".setting.dat"), 0444u);
}

struct WriteCase {
  const char* label;
  std::string old_bytes;  // empty: no file before
  TextList list;
  std::string bytes;
  TextList list_after;
  int yields;  // those of the compaction and one per line
};

TEST_F(SettingFileTest, WritingCompactsTheListAndWritesOneLinePerEntry) {
  // Empty entries are dropped unless every entry is empty, and a space counts as non-empty. The
  // yields fit one per entry going in, plus one per entry kept, plus one per line written; for
  // "position" that is 3 + 2 + 2 = 7.
  const WriteCase cases[] = {
      {"position", "", {u"12", u"34", u""}, "12\r\n34\r\n", {u"12", u"34"}, 3 + 2 + 2},
      {"over a longer file", "999999\r\n888888\r\n777777\r\n", {u"1"}, "1\r\n", {u"1"}, 1 + 1 + 1},
      {"all empty", "", {u"", u"", u""}, "\r\n\r\n\r\n", {u"", u"", u""}, 3 + 3 + 3},
      {"blank kept", "", {u" ", u""}, " \r\n", {u" "}, 2 + 1 + 1},
      {"entries with CR",
       "",
       {u"a\rb", u"c\r\nd"},
       "a\rb\r\nc\r\nd\r\n",
       {u"a\rb", u"c\r\nd"},
       2 + 2 + 2},
  };
  for (const WriteCase& c : cases) {
    std::filesystem::remove(folder_ / "setting.dat");
    if (!c.old_bytes.empty()) folder_.Write("setting.dat", c.old_bytes);
    TextList list = c.list;
    backend_.yields = 0;
    Write(folder_.Text("setting.dat"), list);
    EXPECT_EQ(folder_.Read("setting.dat"), c.bytes) << c.label;
    EXPECT_EQ(list, c.list_after) << c.label;
    EXPECT_EQ(backend_.yields, c.yields) << c.label;
  }
}

TEST_F(SettingFileTest, AWriteIntoAMissingFolderRaisesAndLeavesNoFileOpen) {
  TextList list = {u"12", u"34"};
  try {
    Write(folder_.Text() + u"\\nothere\\setting.dat", list);
    FAIL() << "no error";
  } catch (const platform::RuntimeError& error) {
    // The backslash path that was passed in is reported in the platform's own form, followed by
    // the system's reason.
    EXPECT_EQ(std::string(error.what()),
              "Cannot open \"" + (folder_ / "nothere" / "setting.dat").string() +
                  "\" for writing: " + orvanta_test::MissingFolderReason());
  }
  // The failed open creates no folder on the way.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "nothere"));
  EXPECT_EQ(platform::FreeFile(), 1);
}

TEST_F(SettingFileTest, AnErrorInAYieldLeavesNoFileOpen) {
  folder_.Write("setting.dat", "12\r\n34\r\n");
  backend_.on_yield = [] { throw platform::RuntimeError("from a handler"); };
  EXPECT_THROW(Read(folder_.Text("setting.dat")), platform::RuntimeError);
  TextList list = {u"1"};
  backend_.yields = 0;
  backend_.on_yield = [&] {
    // The compaction yields twice; the third yield comes with the file open.
    if (backend_.yields == 3) throw platform::RuntimeError("from a handler");
  };
  EXPECT_THROW(Write(folder_.Text("setting.dat"), list), platform::RuntimeError);
  // File number 1 is free after both throws, so the read and the write each released their number
  // when the yield threw.
  EXPECT_EQ(platform::FreeFile(), 1);
  // The save that the error cut short never takes the old file's place.
  EXPECT_EQ(folder_.Read("setting.dat"), "12\r\n34\r\n");
}

// The double-click that saves the position can be handled while the start-up read yields.
TEST_F(SettingFileTest, AWriteDuringAReadsYieldRunsNestedOnAnotherFileNumber) {
  folder_.Write("setting.dat", "1\r\n2\r\n3\r\n");
  // While the outer read holds number 1, FreeFile gives 2. The nested write finishes on the same
  // path before the read goes on.
  int nested_number = 0;
  bool nested_done = false;
  backend_.on_yield = [&] {
    if (nested_done) return;
    nested_done = true;
    nested_number = platform::FreeFile();
    TextList position = {u"12", u"34", u""};
    SettingFile(folder_.Text("setting.dat"), position, u"S_Write", u"normal");
  };
  const TextList read = Read(folder_.Text("setting.dat"));

  EXPECT_EQ(nested_number, 2);  // the read holds number 1
  EXPECT_EQ(folder_.Read("setting.dat"), "12\r\n34\r\n");
  EXPECT_EQ(read, (TextList{u"1", u"2", u"3"}));  // the file as the read opened it
  EXPECT_EQ(platform::FreeFile(), 1);
}

TEST_F(SettingFileTest, ANestedCallDoesNotCutShortTheWalkOfAnInterruptedRead) {
  folder_.Write("s1.dat", "a\r\n");
  folder_.Write("s2.dat", "b\r\n");
  bool nested_done = false;
  backend_.on_yield = [&] {
    if (nested_done) return;
    nested_done = true;
    TextList position = {u"12", u"34"};
    SettingFile(folder_.Text("other.dat"), position, u"S_Write", u"normal");
  };
  // The nested write runs in the first yield of a pattern read, and the read still reaches the
  // second match. The list is sorted because the listing order is not fixed.
  TextList read = Read(folder_.Text("s*.dat"));
  std::sort(read.begin(), read.end());
  EXPECT_EQ(read, (TextList{u"a", u"b"}));
  EXPECT_EQ(folder_.Read("other.dat"), "12\r\n34\r\n");
}

}  // namespace
