// Prints the short date and the long time that Windows gives for each locale named on the
// command line, at a few fixed instants, as tab-separated lines of UTF-8:
//   locale <TAB> instant <TAB> date <TAB> time
// The locale name "invariant" stands for Windows' invariant locale. Built with mingw-w64 and run
// under wine by regenerate, which keeps the output as the reference table of the tests.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Instant {
  const char* name;
  SYSTEMTIME when;
};

// One instant with two-digit fields in the afternoon, one with one-digit day, month and hour in
// the morning, and the first minutes after midnight, where a 12-hour clock shows 12.
const Instant kInstants[] = {
    {"2026-12-12T19:13:05", {2026, 12, 6, 12, 19, 13, 5, 0}},
    {"2026-01-05T07:08:09", {2026, 1, 1, 5, 7, 8, 9, 0}},
    {"2026-07-04T00:30:00", {2026, 7, 6, 4, 0, 30, 0, 0}},
};

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size - 1 : 0, '\0');
  if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  return out;
}

std::wstring Wide(const char* text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring out(size > 0 ? size - 1 : 0, L'\0');
  if (size > 1) MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), size);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    const std::wstring wide = name == "invariant" ? std::wstring() : Wide(argv[i]);
    for (const Instant& instant : kInstants) {
      wchar_t date[128] = L"";
      wchar_t time[128] = L"";
      if (GetDateFormatEx(wide.c_str(), DATE_SHORTDATE, &instant.when, nullptr, date, 128,
                          nullptr) == 0 ||
          GetTimeFormatEx(wide.c_str(), 0, &instant.when, nullptr, time, 128) == 0) {
        std::fprintf(stderr, "probe: %s: error %lu\n", name.c_str(), GetLastError());
        ++failures;
        continue;
      }
      std::printf("%s\t%s\t%s\t%s\n", name.c_str(), instant.name, Utf8(date).c_str(),
                  Utf8(time).c_str());
    }
  }
  return failures == 0 ? 0 : 1;
}
