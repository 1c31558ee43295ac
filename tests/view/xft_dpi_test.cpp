/*
 * Checks that ParseDpi accepts text padded with spaces only when it is a finite number above zero,
 * and gives nothing for empty text, trailing letters, zero, negatives, nan or inf.
 */
#include "platform/x11/xft_dpi.h"

#include <gtest/gtest.h>

namespace platform::x11 {
namespace {

TEST(ParseDpiTest, ReadsPositiveNumbersOnly) {
  const struct {
    const char* text;
    std::optional<double> dpi;
  } cases[] = {
      {"96", 96},
      {" 192 ", 192},
      {"144.5", 144.5},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"0", std::nullopt},
      {"-96", std::nullopt},
      {"96x", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDpi(c.text), c.dpi) << '"' << c.text << '"';
}

}  // namespace
}  // namespace platform::x11
