// The C library's own date and time forms (%x and %X) of the LC_TIME locale. The sign shows
// them only for a locale whose language the table of regional forms does not know.
#pragma once

#include <optional>

#include "platform/clock/clock.h"
#include "platform/text/text.h"

namespace platform {

Text GlibcTimeText(const TimeOfDay& time);
Text GlibcDateText(const Date& date);
std::optional<Date> GlibcDateFromText(const Text& text);

}  // namespace platform
