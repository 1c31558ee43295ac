#include "platform/clock/regional_forms.h"

#include <algorithm>
#include <clocale>
#include <string>

#include "platform/clock/regional_forms_table.h"

namespace platform {
namespace {

namespace table = regional_forms_table;

constexpr RegionalForms kInvariant{"MM/dd/yyyy", "HH:mm:ss", "AM", "PM"};

std::string_view TableString(std::uint32_t offset) { return &table::kStrings[offset]; }

std::optional<RegionalForms> Find(std::string_view name) {
  const table::Locale* begin = table::kLocales;
  const table::Locale* end = table::kLocales + table::kLocaleCount;
  const table::Locale* found =
      std::lower_bound(begin, end, name, [](const table::Locale& entry, std::string_view key) {
        return TableString(entry.name) < key;
      });
  if (found == end || TableString(found->name) != name) return std::nullopt;
  const table::Forms& forms = table::kForms[found->forms];
  return RegionalForms{TableString(forms.date_pattern), TableString(forms.time_pattern),
                       TableString(forms.am), TableString(forms.pm)};
}

// The C library marks a locale's script with a modifier ("sr_RS@latin"), where ICU names it as
// a subtag ("sr_Latn_RS"). Other modifiers ("@euro") do not change the date and time forms.
std::string_view ScriptOfModifier(std::string_view modifier) {
  if (modifier == "latin") return "Latn";
  if (modifier == "cyrillic") return "Cyrl";
  if (modifier == "devanagari") return "Deva";
  return {};
}

}  // namespace

std::optional<RegionalForms> RegionalFormsFor(std::string_view locale_name) {
  // language[_REGION][.codeset][@modifier]
  std::string_view modifier;
  if (const std::size_t at = locale_name.find('@'); at != std::string_view::npos) {
    modifier = locale_name.substr(at + 1);
    locale_name = locale_name.substr(0, at);
  }
  locale_name = locale_name.substr(0, locale_name.find('.'));
  if (locale_name == "C" || locale_name == "POSIX") return kInvariant;

  const std::size_t underscore = locale_name.find('_');
  const std::string language(locale_name.substr(0, underscore));
  const std::string region(underscore == std::string_view::npos ? std::string_view()
                                                                : locale_name.substr(underscore));
  if (language.empty()) return std::nullopt;
  const std::string_view script = ScriptOfModifier(modifier);
  if (!script.empty()) {
    // A locale written in another script than the usual one: never shown in the usual one.
    const std::string with_script = language + "_" + std::string(script);
    if (auto forms = Find(with_script + region)) return forms;
    return Find(with_script);
  }
  // A region that ICU has no forms of its own for takes the language's, as ICU itself does.
  if (auto forms = Find(language + region)) return forms;
  return Find(language);
}

std::optional<RegionalForms> RegionalFormsOfTimeLocale() {
  // Asked once a second, while the locale hardly ever changes: the answer is kept with the
  // name it was found for. The forms point into the table, which lives as long as the program.
  struct Last {
    std::string name;
    std::optional<RegionalForms> forms;
    bool valid = false;
  };
  thread_local Last last;
  const char* name = std::setlocale(LC_TIME, nullptr);
  if (name == nullptr) name = "C";
  if (!last.valid || last.name != name) last = {name, RegionalFormsFor(name), true};
  return last.forms;
}

}  // namespace platform
