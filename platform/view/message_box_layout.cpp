/*
 * Lays out the self-drawn message box from measures given at 96 DPI and scaled to the desktop's
 * DPI. The layout has an icon column when the style asks for one, the text beside it, both centred
 * in one row, and a single button centred below.
 */
#include "platform/view/message_box_layout.h"

#include <algorithm>
#include <cmath>

namespace platform::view {
namespace {

// The box's measures at 96 DPI.
constexpr double kMargin = 14;
constexpr double kGap = 12;
constexpr double kButtonWidth = 88;
constexpr double kButtonHeight = 26;
constexpr double kIconSize = 32;
constexpr double kMostTextWidth = 420;
constexpr double kTextPoints = 9;

int Scaled(const DisplayScale& scale, double pixels_at_96) {
  // Example: at 144 DPI the 14-pixel margin becomes lround(14 * 144 / 96) = 21, and the 88-pixel
  // button width becomes 132.
  return static_cast<int>(std::lround(pixels_at_96 * scale.Dpi() / DisplayScale::kDefaultDpi));
}

}  // namespace

BoxIcon IconOfStyle(int style) {
  // Only the bits in 0x70 choose the icon, so other style bits leave it unchanged. For example,
  // 0x31 masks to 48, the exclamation mark.
  switch (style & 0x70) {
    case 16:
      return BoxIcon::kStop;
    case 32:
      return BoxIcon::kQuestion;
    case 48:
      return BoxIcon::kExclamation;
    case 64:
      return BoxIcon::kInformation;
    default:
      return BoxIcon::kNone;
  }
}

MessageText MessageTextAt(const DisplayScale& scale) {
  return MessageText{scale.FontPixels(kTextPoints), Scaled(scale, kMostTextWidth)};
}

MessageBoxLayout LayOutMessageBox(int style, PixelSize text, const DisplayScale& scale) {
  const int margin = Scaled(scale, kMargin);
  const int gap = Scaled(scale, kGap);
  const int button_w = Scaled(scale, kButtonWidth);
  const int button_h = Scaled(scale, kButtonHeight);
  MessageBoxLayout box;
  box.icon_kind = IconOfStyle(style);
  const int icon = box.icon_kind == BoxIcon::kNone ? 0 : Scaled(scale, kIconSize);
  const int content_h = std::max(icon, text.h);
  const int text_x = margin + (icon > 0 ? icon + gap : 0);
  // Example at 96 DPI with an icon and 200-pixel text: text_x = 14 + 32 + 12 = 58, and the width
  // is max(58 + 200 + 14, 88 + 28) = 272.
  box.size.w = std::max(text_x + text.w + margin, button_w + 2 * margin);
  // With 40-pixel-high text beside the 32-pixel icon: 14 + 40 + 12 + 26 + 14 = 106.
  box.size.h = margin + content_h + gap + button_h + margin;
  if (icon > 0) box.icon = PixelRect{margin, margin + (content_h - icon) / 2, icon, icon};
  box.text = PixelRect{text_x, margin + (content_h - text.h) / 2, std::max(1, text.w),
                       std::max(1, text.h)};
  box.button =
      PixelRect{(box.size.w - button_w) / 2, box.size.h - margin - button_h, button_w, button_h};
  return box;
}

}  // namespace platform::view
