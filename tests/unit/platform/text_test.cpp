/*
 * Checks the UTF-8 conversions: text from several planes, including one needing a surrogate pair,
 * survives a round trip, and malformed bytes or a lone surrogate become U+FFFD rather than
 * failing.
 */
#include "platform/text/text.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Utf8, RoundTripsEveryPlane) {
  const Text text = u"a\u00e9\u65e5\U0001F600z";
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
  EXPECT_EQ(ToUtf8(u"\u65e5"), "\xE6\x97\xA5");
}

TEST(Utf8, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    const char* name;
    std::string bytes;
    Text expected;
  };
  // Each byte of an overlong or surrogate encoding is replaced on its own, so two or three U+FFFD
  // appear in place of one.
  const Case cases[] = {
      {"cut-off sequence at the end", "a\xE6\x97", u"a\uFFFD\uFFFD"},
      {"stray continuation byte", "\x80x", u"\uFFFDx"},
      {"overlong encoding of '/'", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"invalid lead byte", "\xFFok", u"\uFFFDok"},
  };
  for (const Case& c : cases) EXPECT_EQ(FromUtf8(c.bytes), c.expected) << c.name;
}

TEST(Utf8, LoneSurrogateIsReplaced) { EXPECT_EQ(ToUtf8(Text(1, u'\xD800')), "\xEF\xBF\xBD"); }

}  // namespace
}  // namespace platform
