/*
 * Reads the desktop's DPI setting from the resource string that the display holds. ReadXftDpi
 * builds a temporary Xrm database from that string, looks up Xft.dpi and passes its text to
 * ParseDpi. ParseDpi trims spaces and tabs and accepts only a finite positive number that fills
 * the whole text.
 */
#include "platform/x11/xft_dpi.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace platform::x11 {

std::optional<double> ParseDpi(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // from_chars, unlike strtod, ignores the locale: the resource always has a decimal point.
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing text fails: for "96dpi" the parse stops at 'd', so end falls short and nothing comes
  // back.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(value) || value <= 0) return std::nullopt;
  return value;
}

std::optional<double> ReadXftDpi(Display* display) {
  // The resource manager string is what xrdb loaded onto the root window.
  const char* resources = XResourceManagerString(display);
  if (resources == nullptr) return std::nullopt;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  if (database == nullptr) return std::nullopt;
  std::optional<double> dpi;
  char* type = nullptr;
  XrmValue value{};
  // Only a String-typed value is read; the number is taken out before the database is destroyed,
  // which happens on every path after it is created.
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr &&
      type != nullptr && std::strcmp(type, "String") == 0) {
    dpi = ParseDpi(std::string_view(value.addr, std::strlen(value.addr)));
  }
  XrmDestroyDatabase(database);
  return dpi;
}

}  // namespace platform::x11
