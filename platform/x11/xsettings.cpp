#include "platform/x11/xsettings.h"

#include <X11/Xatom.h>

#include <climits>
#include <string>

namespace platform::x11 {
namespace {

// Reads the property's fields in the byte order that its first byte names.
class Reader {
 public:
  explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

  bool BigEndian() const { return bytes_[0] == 1; }
  bool Has(std::size_t count) const { return count <= bytes_.size() - at_; }
  void Skip(std::size_t count) { at_ += count; }

  std::uint8_t Card8() { return bytes_[at_++]; }
  std::uint16_t Card16() { return static_cast<std::uint16_t>(Number(2)); }
  std::uint32_t Card32() { return static_cast<std::uint32_t>(Number(4)); }
  std::string_view Text(std::size_t length) const {
    return {reinterpret_cast<const char*>(bytes_.data() + at_), length};
  }

 private:
  std::uint32_t Number(int size) {
    std::uint32_t value = 0;
    for (int n = 0; n < size; ++n) {
      const std::uint32_t byte = bytes_[at_ + (BigEndian() ? n : size - 1 - n)];
      value = (value << 8) | byte;
    }
    at_ += size;
    return value;
  }

  std::span<const unsigned char> bytes_;
  std::size_t at_ = 0;
};

constexpr std::size_t Padded(std::size_t length) { return (length + 3) & ~std::size_t{3}; }

enum SettingType : std::uint8_t { kInteger = 0, kString = 1, kColor = 2 };

// A whole property read in one request: settings are a few kilobytes.
constexpr long kMaxPropertyWords = 64 * 1024;

}  // namespace

std::optional<std::int32_t> XSettingsInteger(std::span<const unsigned char> bytes,
                                             std::string_view name) {
  Reader reader(bytes);
  // Header: byte order, 3 unused bytes, serial, number of settings.
  if (!reader.Has(12) || bytes[0] > 1) return std::nullopt;
  reader.Skip(8);
  const std::uint32_t count = reader.Card32();
  for (std::uint32_t n = 0; n < count; ++n) {
    // Each setting: type, unused byte, name length, the name padded to 4, last-change serial,
    // then its value.
    if (!reader.Has(4)) return std::nullopt;
    const std::uint8_t type = reader.Card8();
    reader.Skip(1);
    const std::size_t name_length = reader.Card16();
    if (!reader.Has(Padded(name_length) + 4)) return std::nullopt;
    const bool wanted = reader.Text(name_length) == name;
    reader.Skip(Padded(name_length) + 4);
    switch (type) {
      case kInteger:
        if (!reader.Has(4)) return std::nullopt;
        if (wanted) return static_cast<std::int32_t>(reader.Card32());
        reader.Skip(4);
        break;
      case kString: {
        if (!reader.Has(4)) return std::nullopt;
        const std::size_t length = reader.Card32();
        if (!reader.Has(Padded(length))) return std::nullopt;
        reader.Skip(Padded(length));
        break;
      }
      case kColor:
        if (!reader.Has(8)) return std::nullopt;
        reader.Skip(8);
        break;
      default:
        return std::nullopt;  // the rest cannot be read past an unknown type
    }
    if (wanted) return std::nullopt;  // there, but not an integer
  }
  return std::nullopt;
}

view::DoubleClickRule ReadDoubleClickRule(Display* display, int screen) {
  view::DoubleClickRule rule;
  const std::string selection = "_XSETTINGS_S" + std::to_string(screen);
  const Window owner = XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False));
  if (owner == None) return rule;
  const Atom settings = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, owner, settings, 0, kMaxPropertyWords, False, settings, &type,
                         &format, &count, &after, &data) != Success ||
      data == nullptr) {
    return rule;
  }
  if (type == settings && format == 8) {
    const std::span<const unsigned char> bytes(data, count);
    // A time of over ten seconds or a distance beyond a tenth of a large screen is a broken
    // setting rather than a wish; the usual values serve then.
    const auto time = XSettingsInteger(bytes, "Net/DoubleClickTime");
    if (time && *time > 0 && *time <= 10000) rule.time_ms = *time;
    const auto distance = XSettingsInteger(bytes, "Net/DoubleClickDistance");
    if (distance && *distance >= 0 && *distance <= 400) rule.distance_px = *distance;
  }
  XFree(data);
  return rule;
}

}  // namespace platform::x11
