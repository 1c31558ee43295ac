/*
 * Tests of line files through the platform file services: how bytes split into lines on reading,
 * how writing ends lines and replaces a file whole at close, several files open at once, and the
 * errors raised for oversized files and misused numbers. Each test works in the fixture's fresh
 * folder, mostly through ReadLines and WriteLines, which take a number from FreeFile, open, loop
 * and close it. The fixture's teardown closes numbers 1 to 8, so a test that fails midway leaves
 * none open for the next. Paths are joined with a backslash, the way the fixture builds them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/files/files.h"
#include "tests/unit/files/line_files_fixture.h"
#include "tests/unit/files/temp_folder.h"

namespace {

using orvanta_test::LineFilesTest;
using platform::FileMode;
using platform::Text;
using platform::TextList;

// One file's raw bytes and the lines a reader must get back from them; the label names the case
// when it fails.
struct ReadCase {
  const char* label;
  std::string bytes;
  TextList lines;
};

// Only CR ends a line, and an LF right after it belongs to that end; a lone LF stays inside the
// line. So "12\n\r34" gives "12\n" and "34". A final end adds no empty line: "12\r" gives one
// line, and an empty file gives none.
TEST_F(LineFilesTest, LinesEndAtCrLfOrALoneCr) {
  const ReadCase cases[] = {
      {"empty file", "", {}},
      {"CR LF only", "\r\n", {u""}},
      {"two lines ended", "12\r\n34\r\n", {u"12", u"34"}},
      {"last line open", "12\r\n34", {u"12", u"34"}},
      {"lone CR", "12\r34", {u"12", u"34"}},
      {"lone CR at the end", "12\r", {u"12"}},
      {"lone LF", "12\n34", {u"12\n34"}},
      {"LF CR", "12\n\r34", {u"12\n", u"34"}},
      {"empty line inside", "a\r\n\r\nb", {u"a", u"", u"b"}},
      {"CR then CR LF", "a\r\r\nb", {u"a", u"", u"b"}},
      {"two CRs", "\r\r", {u"", u""}},
      {"blank line", "  \r\n", {u"  "}},
      {"NUL byte", std::string("a\0b", 3), {Text(u"a\0b", 3)}},
  };
  // Every case rewrites the same file, so the bytes of one case never leak into the next.
  for (const ReadCase& c : cases) {
    folder_.Write("lines.dat", c.bytes);
    EXPECT_EQ(ReadLines("lines.dat"), c.lines) << c.label;
  }
}

// Every line gets CR LF, even an empty one or one holding a CR, so "a\rb" would read back as two
// lines. The older, longer content leaves nothing behind, and writing no lines still makes an
// empty file.
TEST_F(LineFilesTest, WritingEndsEveryLineWithCrLfAndEmptiesTheFileFirst) {
  folder_.Write("out.dat", "an older and much longer content\r\nline two\r\n");
  WriteLines("out.dat", {u"12", u"", u"a\rb"});
  EXPECT_EQ(folder_.Read("out.dat"), "12\r\n\r\na\rb\r\n");

  WriteLines("new.dat", {});
  EXPECT_TRUE(folder_.Exists("new.dat"));
  EXPECT_EQ(folder_.Read("new.dat"), "");
}

// FreeFile reserves nothing; it keeps giving the same number until Open uses it, so each number
// must be opened before the next FreeFile call. Reads and writes on different numbers interleave
// without moving each other's place.
TEST_F(LineFilesTest, SeveralFilesCanBeOpenAtOnce) {
  folder_.Write("one.dat", "1a\r\n1b\r\n");
  folder_.Write("two.dat", "2a\r\n");
  const int first = platform::FreeFile();
  EXPECT_EQ(platform::FreeFile(), first);  // a number stays free until a file is opened on it
  platform::Open(folder_.Text("one.dat"), FileMode::kInput, first);
  const int second = platform::FreeFile();
  EXPECT_NE(second, first);
  platform::Open(folder_.Text("two.dat"), FileMode::kInput, second);
  const int third = platform::FreeFile();
  platform::Open(folder_.Text("three.dat"), FileMode::kOutput, third);

  EXPECT_EQ(platform::LineInput(first), u"1a");
  EXPECT_EQ(platform::LineInput(second), u"2a");
  platform::PrintLine(third, u"3a");
  EXPECT_TRUE(platform::Eof(second));
  EXPECT_EQ(platform::LineInput(first), u"1b");

  platform::Close(first);
  EXPECT_EQ(platform::FreeFile(), first);
  platform::Close(second);
  platform::Close(third);
  EXPECT_EQ(folder_.Read("three.dat"), "3a\r\n");
}

// A reader keeps the content it saw at Open. A save through another number replaces the file, yet
// the reader still gets "2" and then ends, and never sees "200" or "300".
TEST_F(LineFilesTest, AReaderKeepsTheContentItOpened) {
  folder_.Write("setting.dat", "1\r\n2\r\n");
  const int reader = platform::FreeFile();
  platform::Open(folder_.Text("setting.dat"), FileMode::kInput, reader);
  EXPECT_EQ(platform::LineInput(reader), u"1");

  WriteLines("setting.dat", {u"100", u"200", u"300"});
  EXPECT_EQ(platform::LineInput(reader), u"2");
  EXPECT_TRUE(platform::Eof(reader));
  platform::Close(reader);
  EXPECT_EQ(folder_.Read("setting.dat"), "100\r\n200\r\n300\r\n");
}

// Until Close the file keeps its old content, and nothing new shows beside it. At Close the new
// lines take its place whole.
TEST_F(LineFilesTest, ASaveTakesTheFilesPlaceWholeAtCloseAndLeavesNothingElse) {
  folder_.Write("out.dat", "old\r\n");
  const int handle = platform::FreeFile();
  platform::Open(folder_.Text("out.dat"), FileMode::kOutput, handle);
  platform::PrintLine(handle, u"12");
  // A program that dies here leaves the old content whole, and nothing that a listing shows.
  EXPECT_EQ(folder_.Read("out.dat"), "old\r\n");
  EXPECT_EQ(platform::Dir(folder_.Text("*")), u"out.dat");
  EXPECT_EQ(platform::Dir(), u"");
  platform::PrintLine(handle, u"34");
  platform::Close(handle);
  EXPECT_EQ(folder_.Read("out.dat"), "12\r\n34\r\n");
  // Dir skips hidden names, so this raw count of entries is what proves no temporary file is left
  // after the close.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// Each save writes to a place of its own, and the one that closes last decides the content. Here
// the second closes first, then the first's close replaces it with "10500" and "200"; lines of the
// two never mix.
TEST_F(LineFilesTest, TwoSavesOfOneFileNeverMixTheirLines) {
  const int first = platform::FreeFile();
  platform::Open(folder_.Text("setting.dat"), FileMode::kOutput, first);
  const int second = platform::FreeFile();
  platform::Open(folder_.Text("setting.dat"), FileMode::kOutput, second);
  platform::PrintLine(first, u"10500");
  platform::PrintLine(second, u"19000");
  platform::PrintLine(second, u"300");
  platform::Close(second);
  EXPECT_EQ(folder_.Read("setting.dat"), "19000\r\n300\r\n");
  platform::PrintLine(first, u"200");
  platform::Close(first);
  EXPECT_EQ(folder_.Read("setting.dat"), "10500\r\n200\r\n");
}

// A file of exactly 1048576 bytes, 1048574 sevens plus CR LF, still reads. One of 1048577 bytes is
// refused at Open with a message naming the file, and the number it was given stays free.
TEST_F(LineFilesTest, AFileLargerThanAnySettingFileIsRefusedByName) {
  const std::size_t limit = 1024 * 1024;
  folder_.Write("limit.dat", std::string(limit - 2, '7') + "\r\n");
  EXPECT_EQ(ReadLines("limit.dat").at(0).size(), limit - 2);
  folder_.Write("big.dat", std::string(limit + 1, '7'));
  const int handle = platform::FreeFile();
  const std::string message =
      ErrorOf([&] { platform::Open(folder_.Text("big.dat"), FileMode::kInput, handle); });
  EXPECT_NE(message.find("big.dat"), std::string::npos) << message;
  EXPECT_NE(message.find("too large"), std::string::npos) << message;
  EXPECT_EQ(platform::FreeFile(), handle);
}

// Each misuse raises a RuntimeError naming the problem: opening a number twice, printing to a
// reader, reading past the end, closing or testing a closed number, and number 0.
TEST_F(LineFilesTest, MisusedFileNumbersRaise) {
  folder_.Write("in.dat", "x\r\n");
  const int handle = platform::FreeFile();
  platform::Open(folder_.Text("in.dat"), FileMode::kInput, handle);

  EXPECT_NE(ErrorOf([&] {
              platform::Open(folder_.Text("in.dat"), FileMode::kInput, handle);
            }).find("is already open"),
            std::string::npos);
  EXPECT_NE(ErrorOf([&] { platform::PrintLine(handle, u"x"); }).find("not open for writing"),
            std::string::npos);
  // The failed Open and PrintLine left the file open and its place untouched, so its one line
  // still reads.
  EXPECT_EQ(platform::LineInput(handle), u"x");
  EXPECT_NE(ErrorOf([&] { platform::LineInput(handle); }).find("Input past end of file"),
            std::string::npos);
  platform::Close(handle);
  EXPECT_NE(ErrorOf([&] { platform::Close(handle); }).find("is not open"), std::string::npos);
  EXPECT_NE(ErrorOf([&] { platform::Eof(handle); }).find("is not open"), std::string::npos);
  EXPECT_NE(ErrorOf([&] {
              platform::Open(folder_.Text("in.dat"), FileMode::kInput, 0);
            }).find("Bad file number 0"),
            std::string::npos);
}

}  // namespace
