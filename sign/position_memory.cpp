// The remembered position: saved to "setting.dat" beside the program by the double-click that
// ends the program, restored at start-up.
#include <optional>
#include <string>

#include "platform/app/app.h"
#include "platform/files/files.h"
#include "platform/forms/reachable_place.h"
#include "sign/form1.h"
#include "sign/layout.h"
#include "sign/number_reader.h"
#include "sign/rounding.h"
#include "support/my_function_lv01.h"
#include "support/my_function_lv02.h"

namespace sign {
namespace {

using platform::Text;
using platform::TextList;

Text SettingPath() { return MyFunction_Lv01::PathJoin(platform::ProgramFolder(), u"setting.dat"); }

Text DecimalText(std::int32_t value) {
  const std::string digits = std::to_string(value);
  return Text(digits.begin(), digits.end());
}

// The place in the setting file; none for a missing file, one of fewer than two lines or a value
// out of the 32-bit range.
std::optional<platform::Place> SavedPosition() {
  TextList list;
  const Text path = SettingPath();
  if (MyFunction_Lv01::FileCheck(path, u"OFF") != u"OK") return std::nullopt;
  MyFunction_Lv02::SettingFile(path, list, u"S_Read", u"normal");
  if (list.size() < 2) return std::nullopt;
  const auto left = RoundToInt32(ReadNumber(list[0]));
  const auto top = RoundToInt32(ReadNumber(list[1]));
  if (!left || !top) return std::nullopt;
  return platform::Place{static_cast<float>(*left), static_cast<float>(*top)};
}

}  // namespace

void Form1::SavePosition() {
  // An overflow here is a runtime error, raised before the file is touched.
  const auto left = RoundToInt32(Left());
  const auto top = RoundToInt32(Top());
  if (!left || !top)
    throw platform::RuntimeError("Overflow: the window position does not fit 32 bits");

  TextList list(3);
  list[0] = DecimalText(*left);
  list[1] = DecimalText(*top);
  const Text path = SettingPath();
  MyFunction_Lv02::SettingFile(path, list, u"S_Write", u"normal");
}

void Form1::RestorePosition() {
  // A place that no screen shows gives way to the created place, or to the primary screen's
  // corner where even that shows nothing (a large DPI can push the default place off a small
  // screen): a sign that cannot be seen cannot be closed either.
  platform::Place wanted{Left(), Top()};
  if (const std::optional<platform::Place> saved = SavedPosition()) wanted = *saved;
  const platform::Place place = platform::ReachablePlace(wanted, {CreatedLeft(), CreatedTop()},
                                                         Width(), Height(), platform::Screens());
  if (place == platform::Place{Left(), Top()}) return;
  SetLeft(place.left);
  SetTop(place.top);
}

}  // namespace sign
