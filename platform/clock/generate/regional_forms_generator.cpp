// Writes the table of regional forms (see regional_forms_table.h) as C++ source to the file named
// on its command line. Run at build time; it is the only part of the program that links ICU.
//
// For every locale ICU knows it asks for the forms the sign shows: the numeric date with a full
// year from ICU's pattern generator, and the locale's medium time, which carries the seconds,
// both with the Gregorian calendar and Latin digits, as Windows shows them by default. Each is
// reduced to what a plain AM/PM clock can show (see TimePattern) and checked to use only the
// pattern letters that the program's formatter knows, so a newer ICU that brings a new letter
// stops the build here instead of showing a wrong clock.
//
// The output depends on ICU's data alone: locales are sorted by name and texts are pooled in the
// order they are first met, so the same ICU gives the same table on every machine.
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uclean.h>
#include <unicode/uloc.h>
#include <unicode/ulocdata.h>
#include <unicode/uversion.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using icu::UnicodeString;

std::string Utf8(const UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

void Check(UErrorCode status, const std::string& what) {
  if (U_FAILURE(status)) throw std::runtime_error(what + ": " + u_errorName(status));
}

struct LocaleForms {
  std::string date_pattern;
  std::string time_pattern;
  std::string am;
  std::string pm;

  auto operator<=>(const LocaleForms&) const = default;
};

// Calls sink(letter, count) for every run of a pattern letter outside quotes.
template <typename Sink>
void ForEachField(const UnicodeString& pattern, Sink&& sink) {
  bool quoted = false;
  for (int32_t i = 0; i < pattern.length();) {
    const char16_t c = pattern.charAt(i);
    if (c == u'\'') {
      quoted = !quoted;
      ++i;
      continue;
    }
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (quoted || !letter) {
      ++i;
      continue;
    }
    int32_t end = i;
    while (end < pattern.length() && pattern.charAt(end) == c) ++end;
    sink(static_cast<char>(c), end - i);
    i = end;
  }
}

// Fails unless every field of the pattern is one of the letters given.
void RequireLetters(const UnicodeString& pattern, const std::string& letters,
                    const std::string& locale, const char* which) {
  ForEachField(pattern, [&](char letter, int32_t) {
    if (letters.find(letter) == std::string::npos) {
      throw std::runtime_error(locale + ": the " + which + " pattern \"" + Utf8(pattern) +
                               "\" uses the letter '" + letter +
                               "', which the sign's formatter does not know");
    }
  });
}

bool HasField(const UnicodeString& pattern, const std::string& letters) {
  bool found = false;
  ForEachField(pattern, [&](char letter, int32_t) {
    if (letters.find(letter) != std::string::npos) found = true;
  });
  return found;
}

UnicodeString DatePattern(const icu::Locale& locale, const std::string& name) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(locale, status));
  Check(status, name + ": pattern generator");
  // Numeric year, month and day; a single y asks for the full year.
  const UnicodeString pattern = generator->getBestPattern(u"yMd", status);
  Check(status, name + ": date pattern");
  RequireLetters(pattern, "yMd", name, "date");
  ForEachField(pattern, [&](char letter, int32_t count) {
    if (letter == 'y' && count == 2) {
      throw std::runtime_error(name + ": the date pattern \"" + Utf8(pattern) +
                               "\" shows the year with two digits");
    }
  });
  return pattern;
}

UnicodeString TimePattern(const icu::Locale& locale, const std::string& name) {
  std::unique_ptr<icu::DateFormat> format(
      icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale));
  auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
  if (simple == nullptr) throw std::runtime_error(name + ": no time pattern");
  UnicodeString pattern;
  simple->toPattern(pattern);
  if (!HasField(pattern, "s")) throw std::runtime_error(name + ": the time shows no seconds");
  // Windows knows only AM and PM, where a few locales name the time of day more finely
  // ("in the evening"); the AM/PM marker stands in for it.
  pattern.findAndReplace(u"B", u"a");
  pattern.findAndReplace(u"b", u"a");
  // Newer CLDR puts a narrow no-break space before AM/PM. Windows shows a plain blank there,
  // and the label breaks its line at a blank only.
  pattern.findAndReplace(UnicodeString(char16_t{0x202F}), u" ");
  RequireLetters(pattern, "Hhmsa", name, "time");
  return pattern;
}

LocaleForms FormsOf(const std::string& name) {
  const icu::Locale locale((name + "@calendar=gregorian;numbers=latn").c_str());
  if (locale.isBogus()) throw std::runtime_error(name + ": ICU cannot read this locale name");
  UErrorCode status = U_ZERO_ERROR;
  const icu::DateFormatSymbols symbols(locale, status);
  Check(status, name + ": date format symbols");
  int32_t count = 0;
  const UnicodeString* markers = symbols.getAmPmStrings(count);
  if (count < 2) throw std::runtime_error(name + ": no AM/PM markers");
  return {Utf8(DatePattern(locale, name)), Utf8(TimePattern(locale, name)), Utf8(markers[0]),
          Utf8(markers[1])};
}

// The C library names a locale by language and region ("zh_TW") where ICU also names the script
// ("zh_Hant_TW"). Where ICU's likely subtags make the short name mean the long one, the short
// name is listed too.
std::string ShortName(const std::string& name) {
  char language[ULOC_LANG_CAPACITY] = "";
  char script[ULOC_SCRIPT_CAPACITY] = "";
  char country[ULOC_COUNTRY_CAPACITY] = "";
  UErrorCode status = U_ZERO_ERROR;
  uloc_getLanguage(name.c_str(), language, sizeof language, &status);
  uloc_getScript(name.c_str(), script, sizeof script, &status);
  uloc_getCountry(name.c_str(), country, sizeof country, &status);
  if (U_FAILURE(status) || script[0] == '\0' || country[0] == '\0') return {};
  const std::string short_name = std::string(language) + "_" + country;
  char likely[ULOC_FULLNAME_CAPACITY] = "";
  uloc_addLikelySubtags(short_name.c_str(), likely, sizeof likely, &status);
  if (U_FAILURE(status) || name != likely) return {};
  return short_name;
}

// The pool of texts, each stored once.
class Pool {
 public:
  std::uint32_t Add(const std::string& text) {
    const auto found = offsets_.find(text);
    if (found != offsets_.end()) return found->second;
    const auto offset = static_cast<std::uint32_t>(bytes_.size());
    bytes_.append(text).push_back('\0');
    offsets_.emplace(text, offset);
    return offset;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::map<std::string, std::uint32_t> offsets_;
};

// A C++ string literal of the bytes, split after every NUL for a readable diff. Octal escapes
// always take three digits, so no following character can run into one.
void WriteLiteral(const std::string& bytes) {
  std::string line = "    \"";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      line.push_back(static_cast<char>(c));
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      line += escape;
    }
    if (c == '\0' && i + 1 < bytes.size()) {
      std::printf("%s\"\n", line.c_str());
      line = "    \"";
    }
  }
  std::printf("%s\";\n", line.c_str());
}

std::string CldrVersion() {
  UVersionInfo version;
  UErrorCode status = U_ZERO_ERROR;
  ulocdata_getCLDRVersion(version, &status);
  Check(status, "CLDR version");
  char text[U_MAX_VERSION_STRING_LENGTH];
  u_versionToString(version, text);
  return text;
}

void Generate() {
  std::map<std::string, LocaleForms> locales;  // sorted by name
  for (int32_t i = 0; i < uloc_countAvailable(); ++i) {
    const std::string name = uloc_getAvailable(i);
    locales.emplace(name, FormsOf(name));
  }
  std::map<std::string, std::string> short_names;
  for (const auto& [name, forms] : locales) {
    const std::string short_name = ShortName(name);
    if (!short_name.empty() && !locales.contains(short_name)) short_names[short_name] = name;
  }
  for (const auto& [short_name, name] : short_names) locales.emplace(short_name, locales[name]);

  Pool pool;
  std::vector<LocaleForms> distinct;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;  // name, forms index
  std::vector<std::uint32_t> form_offsets;
  for (const auto& [name, forms] : locales) {
    auto found = std::find(distinct.begin(), distinct.end(), forms);
    if (found == distinct.end()) {
      distinct.push_back(forms);
      found = distinct.end() - 1;
      for (const std::string* text :
           {&forms.date_pattern, &forms.time_pattern, &forms.am, &forms.pm}) {
        form_offsets.push_back(pool.Add(*text));
      }
    }
    entries.emplace_back(pool.Add(name), static_cast<std::uint32_t>(found - distinct.begin()));
  }

  std::printf(
      "// Generated at build time from ICU %s (CLDR %s) by regional_forms_generator. Do not "
      "edit.\n",
      U_ICU_VERSION, CldrVersion().c_str());
  std::printf(
      "#include \"platform/clock/regional_forms_table.h\"\n\n"
      "namespace platform::regional_forms_table {\n\n"
      "extern const char kStrings[] =\n");
  WriteLiteral(pool.bytes());
  std::printf("\nextern const Forms kForms[] = {\n");
  for (std::size_t i = 0; i < form_offsets.size(); i += 4) {
    std::printf("    {%u, %u, %u, %u},\n", form_offsets[i], form_offsets[i + 1],
                form_offsets[i + 2], form_offsets[i + 3]);
  }
  std::printf("};\n\nextern const Locale kLocales[] = {\n");
  for (const auto& [name, forms] : entries) std::printf("    {%u, %u},\n", name, forms);
  std::printf("};\n\nextern const std::size_t kLocaleCount = %zu;\n\n", entries.size());
  std::printf("}  // namespace platform::regional_forms_table\n");
}

}  // namespace

// The table is written beside its final name and renamed into place, so a failed run leaves no
// half-written source for the next build to compile.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: regional_forms_generator OUTPUT.cpp\n");
    return 2;
  }
  const std::string path = argv[1];
  const std::string partial = path + ".partial";
  try {
    if (std::freopen(partial.c_str(), "w", stdout) == nullptr) {
      throw std::runtime_error("cannot write " + partial);
    }
    Generate();
    if (std::fclose(stdout) != 0) throw std::runtime_error("cannot write " + partial);
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
      throw std::runtime_error("cannot rename " + partial + " to " + path);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "regional_forms_generator: %s\n", error.what());
    std::remove(partial.c_str());
    return 1;
  }
  // ICU's caches are released so that leak checkers in sanitizer builds stay quiet.
  u_cleanup();
  return 0;
}
