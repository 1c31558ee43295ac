// Turns a date or a time of day into text by a pattern of the regional forms, and reads a date
// text back by the same pattern.
#pragma once

#include <optional>
#include <string_view>

#include "platform/clock/clock.h"
#include "platform/clock/regional_forms.h"
#include "platform/text/text.h"

namespace platform {

Text FormatDate(const RegionalForms& forms, const Date& date);
Text FormatTime(const RegionalForms& forms, const TimeOfDay& time);

// Reads a text made by FormatDate with the same forms; empty when the text does not follow the
// pattern or names no real day.
std::optional<Date> ParseDate(const RegionalForms& forms, std::u16string_view text);

}  // namespace platform
