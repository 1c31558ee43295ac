// A stand-in for a desktop's settings manager: it owns the _XSETTINGS_S0 selection of a display
// and publishes integer and string settings in its _XSETTINGS_SETTINGS property, for as long as
// the object lives.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace harness {

struct XSetting {
  std::string name;
  std::variant<std::int32_t, std::string> value;
};

// The bytes of a _XSETTINGS_SETTINGS property that holds `settings`.
std::vector<unsigned char> XSettingsBytes(const std::vector<XSetting>& settings,
                                          bool big_endian = false);

class FakeSettingsManager {
 public:
  // Throws std::runtime_error when the display cannot be opened.
  FakeSettingsManager(const std::string& display, const std::vector<XSetting>& settings);
  ~FakeSettingsManager();
  FakeSettingsManager(const FakeSettingsManager&) = delete;
  FakeSettingsManager& operator=(const FakeSettingsManager&) = delete;

 private:
  void* display_;  // Xlib's Display, kept out of the tests' namespace
};

}  // namespace harness
