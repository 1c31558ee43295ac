/*
 * Finds the double-click time for a Wayland session by reading the user's kdeglobals, if the
 * config folder has one, and pulling the last valid DoubleClickInterval of its [KDE] group.
 * DoubleClickTimeOn then ranks the sources: that interval first, then KDE's default when
 * XDG_CURRENT_DESKTOP lists KDE, else the rule's own default. ReadDesktopDoubleClickRule ties the
 * file, the environment and the rule together.
 */
#include "platform/wayland/double_click_setting.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace platform::wayland {
namespace {

// KDE's programs take this when kdeglobals names no interval (KDE's platform integration's own
// default), and so a user of a fresh Plasma session double-clicks at this pace.
constexpr int kKdeDefaultDoubleClickMs = 400;

// An all-blank line gives an empty view; trimming '\r' lets files with CRLF line ends parse like
// LF ones.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::string ConfigFolder() {
  // XDG_CONFIG_HOME counts only as an absolute path; a relative or empty value falls back to
  // $HOME/.config, and with no HOME the folder is empty and no file is read.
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
    // Any section header switches the group, so keys after "[KDE General]" or a later group do not
    // count.
    if (line.starts_with('[')) {
      in_kde_group = line == "[KDE]";
      continue;
    }
    const auto equals = line.find('=');
    if (!in_kde_group || equals == std::string_view::npos) continue;
    if (Trimmed(line.substr(0, equals)) != "DoubleClickInterval") continue;
    const std::string_view value = Trimmed(line.substr(equals + 1));
    int ms = 0;
    // The whole value must be digits: "400ms" or "400 300" fail the rest check, and 0 or negative
    // values are refused, leaving any earlier value in place.
    const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), ms);
    // The last valid entry counts, as KDE's own reader takes the last of repeated keys.
    if (error == std::errc() && rest == value.data() + value.size() && ms > 0) interval = ms;
  }
  return interval;
}

int DoubleClickTimeOn(std::string_view current_desktop, std::optional<int> kde_interval) {
  // A kdeglobals interval wins even where the desktop is not KDE.
  if (kde_interval) return *kde_interval;
  // Each colon-separated entry must equal "KDE" exactly: for "GNOME:KDE" the second entry matches
  // and gives 400.
  while (!current_desktop.empty()) {
    const auto end = current_desktop.find(':');
    if (current_desktop.substr(0, end) == "KDE") return kKdeDefaultDoubleClickMs;
    current_desktop =
        end == std::string_view::npos ? std::string_view() : current_desktop.substr(end + 1);
  }
  return view::DoubleClickRule{}.time_ms;
}

view::DoubleClickRule ReadDesktopDoubleClickRule() {
  std::optional<int> kde_interval;
  if (const std::string folder = ConfigFolder(); !folder.empty()) {
    // A missing or unreadable kdeglobals leaves kde_interval empty, so only the desktop name
    // decides.
    if (std::ifstream file(folder + "/kdeglobals"); file) {
      std::ostringstream text;
      text << file.rdbuf();
      kde_interval = KdeDoubleClickInterval(text.str());
    }
  }
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  view::DoubleClickRule rule;
  rule.time_ms = DoubleClickTimeOn(desktop != nullptr ? desktop : "", kde_interval);
  return rule;
}

}  // namespace platform::wayland
