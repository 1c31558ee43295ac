#include "platform/wayland/double_click_setting.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace platform::wayland {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::string ConfigFolder() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') {
    return config;
  }
  const char* home = std::getenv("HOME");
  return home != nullptr && *home != '\0' ? std::string(home) + "/.config" : std::string();
}

}  // namespace

std::optional<int> KdeDoubleClickInterval(std::string_view kdeglobals) {
  bool in_kde_group = false;
  std::optional<int> interval;
  while (!kdeglobals.empty()) {
    const auto end = kdeglobals.find('\n');
    const std::string_view line = Trimmed(kdeglobals.substr(0, end));
    kdeglobals = end == std::string_view::npos ? std::string_view() : kdeglobals.substr(end + 1);
    if (line.starts_with('[')) {
      in_kde_group = line == "[KDE]";
      continue;
    }
    const auto equals = line.find('=');
    if (!in_kde_group || equals == std::string_view::npos) continue;
    if (Trimmed(line.substr(0, equals)) != "DoubleClickInterval") continue;
    const std::string_view value = Trimmed(line.substr(equals + 1));
    int ms = 0;
    const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), ms);
    // The last valid entry counts, as KDE's own reader takes the last of repeated keys.
    if (error == std::errc() && rest == value.data() + value.size() && ms > 0) interval = ms;
  }
  return interval;
}

view::DoubleClickRule ReadDesktopDoubleClickRule() {
  view::DoubleClickRule rule;
  const std::string folder = ConfigFolder();
  if (folder.empty()) return rule;
  std::ifstream file(folder + "/kdeglobals");
  if (!file) return rule;
  std::ostringstream text;
  text << file.rdbuf();
  if (const auto interval = KdeDoubleClickInterval(text.str())) rule.time_ms = *interval;
  return rule;
}

}  // namespace platform::wayland
