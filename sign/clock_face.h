// The clock face: the date with its weekday in Label1, the time in Label2.
#pragma once

#include <array>
#include <string_view>

namespace sign {

// English weekday abbreviations from Sunday, whatever the regional settings are.
inline constexpr std::array<std::u16string_view, 7> WeekdayNames = {u"Sun", u"Mon", u"Tue", u"Wed",
                                                                    u"Thu", u"Fri", u"Sat"};

}  // namespace sign
