/*
 * Builds the bytes of an XSETTINGS property and publishes them. Writer appends fixed-width numbers
 * in the chosen byte order and pads text to four bytes. XSettingsBytes lays out a header and then
 * one record per setting. FakeSettingsManager puts those bytes on a one-pixel window and makes
 * that window the owner of the settings selection.
 */
#include "tests/harness/fake_settings_manager.h"

#include <X11/Xlib.h>

#include <stdexcept>

namespace harness {
namespace {

class Writer {
 public:
  explicit Writer(bool big_endian) : big_endian_(big_endian) {}

  void Card8(std::uint8_t value) { bytes_.push_back(value); }
  void Card16(std::uint16_t value) { Number(value, 2); }
  void Card32(std::uint32_t value) { Number(value, 4); }
  // Text padded with zero bytes to a multiple of 4.
  void Padded(const std::string& text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
  }
  std::vector<unsigned char> Take() { return std::move(bytes_); }

 private:
  void Number(std::uint32_t value, int size) {
    for (int n = 0; n < size; ++n) {
      // Big-endian writes the highest byte first: 0x0102 at size 2 gives 01 02, while
      // little-endian gives 02 01.
      const int shift = 8 * (big_endian_ ? size - 1 - n : n);
      bytes_.push_back(static_cast<unsigned char>(value >> shift));
    }
  }

  bool big_endian_;
  std::vector<unsigned char> bytes_;
};

}  // namespace

std::vector<unsigned char> XSettingsBytes(const std::vector<XSetting>& settings, bool big_endian) {
  Writer out(big_endian);
  // The byte order comes first (1 for big-endian), then three unused bytes before the serial.
  out.Card8(big_endian ? 1 : 0);
  out.Card8(0);
  out.Card16(0);
  out.Card32(1);  // serial
  out.Card32(static_cast<std::uint32_t>(settings.size()));
  for (const XSetting& setting : settings) {
    const auto* number = std::get_if<std::int32_t>(&setting.value);
    // Type code 0 marks an integer and 1 a string; the byte after it is unused.
    out.Card8(number != nullptr ? 0 : 1);
    out.Card8(0);
    out.Card16(static_cast<std::uint16_t>(setting.name.size()));
    out.Padded(setting.name);
    out.Card32(0);  // last change
    if (number != nullptr) {
      // A negative integer goes out as its 32-bit two's-complement pattern.
      out.Card32(static_cast<std::uint32_t>(*number));
    } else {
      const std::string& text = std::get<std::string>(setting.value);
      out.Card32(static_cast<std::uint32_t>(text.size()));
      out.Padded(text);
    }
  }
  return out.Take();
}

FakeSettingsManager::FakeSettingsManager(const std::string& display_name,
                                         const std::vector<XSetting>& settings)
    : display_(XOpenDisplay(display_name.c_str())) {
  auto* display = static_cast<Display*>(display_);
  if (display == nullptr) throw std::runtime_error("cannot open display " + display_name);
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom property = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
  const std::vector<unsigned char> bytes = XSettingsBytes(settings);
  // Format 8, with the property atom as its own type; PropModeReplace drops any earlier value.
  XChangeProperty(display, window, property, property, 8, PropModeReplace, bytes.data(),
                  static_cast<int>(bytes.size()));
  XSetSelectionOwner(display, XInternAtom(display, "_XSETTINGS_S0", False), window, CurrentTime);
  // XSync makes the property and the ownership reach the server before the constructor returns.
  XSync(display, False);
}

FakeSettingsManager::~FakeSettingsManager() {
  // The selection and the window go with the connection.
  XCloseDisplay(static_cast<Display*>(display_));
}

}  // namespace harness
