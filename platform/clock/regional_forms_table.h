// The layout of the generated table of regional forms: for every locale that ICU knows, the
// pattern of its numeric short date with a full year, the pattern of its time with seconds, and
// its AM and PM markers. The table is written at build time by generate/ and compiled into the
// program, so the program itself needs no ICU at run time.
//
// Every text lives in one pool of NUL-terminated UTF-8 strings and is named by its offset there.
// Offsets instead of pointers keep the table free of relocations: it stays in read-only pages
// shared with the file, and a look-up touches only the few pages it reads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::regional_forms_table {

struct Forms {
  std::uint32_t date_pattern;
  std::uint32_t time_pattern;
  std::uint32_t am;
  std::uint32_t pm;
};

struct Locale {
  std::uint32_t name;   // ICU's spelling: language, then script and region where given
  std::uint32_t forms;  // index into kForms
};

extern const char kStrings[];
extern const Forms kForms[];
extern const Locale kLocales[];  // sorted by name, byte by byte
extern const std::size_t kLocaleCount;

}  // namespace platform::regional_forms_table
