#include "platform/view/text_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/text/text.h"

namespace platform::view {
namespace {

// Every character is 10 pixels wide in face 0 and 20 in face 1; CJK characters go to face 1,
// the last plane's private characters to face 2 (also 20 wide).
class FixedMetrics : public TextMetrics {
 public:
  double Width(FaceId face, char32_t) override { return face == 0 ? 10 : 20; }
};

FaceId TestFaceFor(char32_t c) {
  if (c >= 0x100000) return 2;
  return c >= 0x3000 ? 1 : 0;
}

std::vector<std::u16string> LineTexts(std::u16string_view text, double width,
                                      LongWords long_words = LongWords::kKeep) {
  FixedMetrics metrics;
  std::vector<std::u16string> texts;
  const TextLayout layout = LayOutText(text, width, TestFaceFor, metrics, long_words);
  for (const TextLine& line : layout.Lines()) {
    std::u16string joined;
    for (const TextRun& run : layout.Runs(line)) joined += run.text;
    texts.push_back(joined);
  }
  return texts;
}

struct WrapCase {
  const char* name;
  std::u16string text;
  double width;
  LongWords long_words;
  std::vector<std::u16string> lines;
};

// Names the case in test listings, in place of its bytes.
void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

class TextWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapTest, BreaksAsTheLabelsDo) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(LineTexts(c.text, c.width, c.long_words), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrapTest,
    ::testing::Values(
        WrapCase{"FitsOnOneLine", u"23:59:59", 217, LongWords::kKeep, {u"23:59:59"}},
        WrapCase{"ExactWidthFits", u"abcde", 50, LongWords::kKeep, {u"abcde"}},
        WrapCase{"BreaksAtTheLastBlankThatFits",
                 u"aaa bbb ccc",
                 75,
                 LongWords::kKeep,
                 {u"aaa bbb", u"ccc"}},
        WrapCase{"DropsTheBlanksAtABreak", u"aaa   bbb", 50, LongWords::kKeep, {u"aaa", u"bbb"}},
        WrapCase{"KeepsBlanksAtTheStart", u"  ab", 100, LongWords::kKeep, {u"  ab"}},
        WrapCase{"KeepsAWordWiderThanTheBox",
                 u"abcdefghij xy",
                 50,
                 LongWords::kKeep,
                 {u"abcdefghij", u"xy"}},
        WrapCase{"BreaksAWordWiderThanTheBoxWhenAsked",
                 u"abcdefghij",
                 35,
                 LongWords::kBreak,
                 {u"abc", u"def", u"ghi", u"j"}},
        WrapCase{"JapaneseDateBreaksAtItsBlank",
                 u"2026年12月11日 Fri",
                 150,
                 LongWords::kKeep,
                 {u"2026年12月11日", u"Fri"}},
        WrapCase{
            "LineEndsEndLines", u"a\r\nb\nc\rd", 100, LongWords::kKeep, {u"a", u"b", u"c", u"d"}},
        WrapCase{"EmptyTextIsOneEmptyLine", u"", 100, LongWords::kKeep, {u""}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(TextRunsTest, SplitsALineIntoRunsOfOneFaceWithTheirPlaces) {
  FixedMetrics metrics;
  const TextLayout layout = LayOutText(u"2026年12月", 500, TestFaceFor, metrics, LongWords::kKeep);
  ASSERT_EQ(layout.Lines().size(), 1u);
  const std::span<const TextRun> runs = layout.Runs(layout.Lines()[0]);
  ASSERT_EQ(runs.size(), 4u);
  const struct {
    FaceId face;
    std::u16string text;
    double x;
  } expected[] = {{0, u"2026", 0}, {1, u"年", 40}, {0, u"12", 60}, {1, u"月", 80}};
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].face, expected[i].face) << "run " << i;
    EXPECT_EQ(std::u16string(runs[i].text), expected[i].text) << "run " << i;
    EXPECT_EQ(runs[i].x, expected[i].x) << "run " << i;
  }
  EXPECT_EQ(layout.Lines()[0].width, 100);
}

// The labels are laid out again on every tick, and the time rarely fits one line, so the
// layout tries several breaks; each character must still be measured and given a face once.
TEST(TextRunsTest, AsksForEachCharactersWidthAndFaceOnce) {
  struct CountingMetrics : TextMetrics {
    double Width(FaceId, char32_t) override {
      ++calls;
      return 10;
    }
    int calls = 0;
  } metrics;
  int face_calls = 0;
  const FaceChooser face_for = [&face_calls](char32_t) {
    ++face_calls;
    return 0;
  };
  const std::u16string text = u"10:43:28 AM";
  EXPECT_EQ(LayOutText(text, 90, face_for, metrics, LongWords::kKeep).Lines().size(), 2u);
  EXPECT_EQ(metrics.calls, static_cast<int>(text.size()));
  EXPECT_EQ(face_calls, static_cast<int>(text.size()));
}

// The painter lays every text out into the same TextLayout; nothing of a longer text laid out
// before may show in the lines of the next.
TEST(TextRunsTest, ALayoutLaidOutAgainHoldsOnlyTheNewText) {
  FixedMetrics metrics;
  TextLayout layout;
  LayOutText(u"2026年12月11日 Fri\r\nsecond line", 60, TestFaceFor, metrics, LongWords::kKeep,
             layout);
  ASSERT_GT(layout.Lines().size(), 2u);
  const std::u16string text = u"10:43";
  LayOutText(text, 500, TestFaceFor, metrics, LongWords::kKeep, layout);
  ASSERT_EQ(layout.Lines().size(), 1u);
  const std::span<const TextRun> runs = layout.Runs(layout.Lines()[0]);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(std::u16string(runs[0].text), text);
  EXPECT_EQ(layout.Lines()[0].width, 50);
}

TEST(TextRunsTest, KeepsASurrogatePairTogetherAndAsksForItsCodePoint) {
  FixedMetrics metrics;
  const TextLayout layout =
      LayOutText(u"a\U0010FFFDb", 500, TestFaceFor, metrics, LongWords::kKeep);
  ASSERT_EQ(layout.Lines().size(), 1u);
  const std::span<const TextRun> runs = layout.Runs(layout.Lines()[0]);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].face, 2);
  EXPECT_EQ(std::u16string(runs[1].text), u"\U0010FFFD");
}

TEST(TextRunsTest, BreakingALongWordNeverSplitsASurrogatePair) {
  // Each pair is 20 pixels wide in face 2, so a 30 pixel box holds one pair per line.
  EXPECT_EQ(LineTexts(u"\U0010FFFD\U0010FFFD", 30, LongWords::kBreak),
            (std::vector<std::u16string>{u"\U0010FFFD", u"\U0010FFFD"}));
}

// Direction marks and joiners steer the text around them and show as nothing: they take no
// room, and they neither break a line nor split a run.
TEST(TextRunsTest, InvisibleFormatCharactersTakeNoRoom) {
  const struct {
    const char* name;
    std::u16string text;
    double width;
  } cases[] = {
      {"right-to-left marks of an Arabic date", u"\u200F12\u200F/\u200F12\u200F/2026", 100},
      {"a zero-width joiner and a byte-order mark", u"1\u200D2\uFEFF/12/2026", 100},
      {"isolates around a word", u"\u206801/12/2026\u2069", 100},
  };
  for (const auto& c : cases) {
    FixedMetrics metrics;
    const TextLayout layout = LayOutText(c.text, c.width, TestFaceFor, metrics, LongWords::kKeep);
    ASSERT_EQ(layout.Lines().size(), 1u) << c.name;
    EXPECT_EQ(layout.Lines()[0].width, 100) << c.name;  // the ten visible characters
    EXPECT_EQ(layout.Runs(layout.Lines()[0]).size(), 1u) << c.name;
  }
  EXPECT_TRUE(IsInvisibleFormat(U'\u200E'));
  EXPECT_FALSE(IsInvisibleFormat(U' '));
  EXPECT_FALSE(IsInvisibleFormat(U'\u00A0'));  // a no-break space takes room
}

}  // namespace
}  // namespace platform::view
