// The line-file store on Windows, where a file's marks are attributes: the first listed file is
// made plain before anything else happens, and hidden or system files are not listed at all.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/files/files.h"
#include "support/my_function_lv02.h"
#include "tests/unit/files/temp_folder.h"
#include "tests/unit/files/win32_attributes.h"

namespace {

using MyFunction_Lv02::SettingFile;
using orvanta_test::Marks;
using orvanta_test::SetAttributes;
using platform::TextList;

// The three marks checked here; s3.dat gets all of them, which keeps it out of the listing.
constexpr DWORD kAllMarks = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

TEST(SettingFileWin32, OnlyTheFirstListedFileLosesItsMarksAndHiddenFilesAreLeftAlone) {
  orvanta_test::TempFolder folder;
  folder.Write("s1.dat", "1\r\n");
  folder.Write("s2.dat", "2\r\n");
  folder.Write("s3.dat", "3\r\n");  // hidden: neither read nor changed
  SetAttributes(folder / "s1.dat", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
  SetAttributes(folder / "s2.dat", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
  SetAttributes(folder / "s3.dat", kAllMarks);

  // The first match from Dir decides which file loses its marks, so the test asks the listing
  // rather than assuming s1.dat comes first.
  const std::string first = platform::ToUtf8(platform::Dir(folder.Text("s*.dat")));
  const std::string second = first == "s1.dat" ? "s2.dat" : "s1.dat";
  TextList list;
  SettingFile(folder.Text("s*.dat"), list, u"S_Read", u"normal");

  // Only the two listed files are read. The first listed file ends with no marks, and the second
  // keeps its read-only mark.
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(Marks(folder / first), 0u);
  EXPECT_EQ(Marks(folder / second), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(Marks(folder / "s3.dat"), kAllMarks);
}

TEST(SettingFileWin32, AMarkedSettingFileIsReadAndWrittenAndLeftPlain) {
  struct Case {
    const char* label;
    const char16_t* mode;
    DWORD marks;
  };
  // Marks reads 0 afterwards in every case. A read returns the file's lines and leaves its bytes
  // alone, while a write replaces the bytes with the list.
  const Case cases[] = {
      {"read a read-only file", u"S_Read", FILE_ATTRIBUTE_READONLY},
      {"write a read-only file", u"S_Write", FILE_ATTRIBUTE_READONLY},
      {"write a read-only archived file", u"S_Write",
       FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE},
  };
  for (const Case& c : cases) {
    orvanta_test::TempFolder folder;
    folder.Write("setting.dat", "12\r\n34\r\n");
    SetAttributes(folder / "setting.dat", c.marks);
    TextList list = {u"56", u"78"};
    SettingFile(folder.Text("setting.dat"), list, c.mode, u"normal");
    EXPECT_EQ(Marks(folder / "setting.dat"), 0u) << c.label;
    const bool read = std::u16string(c.mode) == u"S_Read";
    EXPECT_EQ(list, read ? (TextList{u"12", u"34"}) : (TextList{u"56", u"78"})) << c.label;
    EXPECT_EQ(folder.Read("setting.dat"), read ? "12\r\n34\r\n" : "56\r\n78\r\n") << c.label;
  }
}

}  // namespace
