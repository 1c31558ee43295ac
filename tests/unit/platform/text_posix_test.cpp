// The code page on POSIX: the encoding of the LC_CTYPE locale.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/text/text.h"

namespace platform {
namespace {

class CodePage : public ::testing::Test {
 protected:
  // Restores the C locale after each test, so a UTF-8 LC_CTYPE set by one test does not reach the
  // next.
  void TearDown() override { std::setlocale(LC_CTYPE, "C"); }
};

TEST_F(CodePage, Utf8LocaleKeepsEveryCharacter) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  const Text text = u"\u65e5\u672c 12";
  // Under a UTF-8 LC_CTYPE, each of the two CJK characters becomes three bytes.
  EXPECT_EQ(ToCodePage(text), "\xE6\x97\xA5\xE6\x9C\xAC 12");
  EXPECT_EQ(FromCodePage(ToCodePage(text)), text);
}

TEST_F(CodePage, CharactersTheCodePageCannotHoldBecomeQuestionMarks) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  EXPECT_EQ(ToCodePage(u"a\u65e5b"), "a?b");
}

TEST_F(CodePage, UndecodableBytesAndNulsSurvive) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  // The byte 0xFF, invalid in UTF-8, becomes U+FFFD, and the NUL stays in the text rather than
  // ending it.
  EXPECT_EQ(FromCodePage(std::string("a\xFF", 2) + std::string(1, '\0') + "b"),
            Text(u"a\uFFFD") + Text(1, u'\0') + u"b");
}

}  // namespace
}  // namespace platform
