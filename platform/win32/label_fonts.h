// The fonts of a form's labels as GDI fonts, made once per label and scale.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

#include "platform/forms/display_scale.h"
#include "platform/forms/label.h"

namespace platform::win32 {

class LabelFonts {
 public:
  explicit LabelFonts(const DisplayScale& scale) : scale_(scale) {}
  ~LabelFonts();
  LabelFonts(const LabelFonts&) = delete;
  LabelFonts& operator=(const LabelFonts&) = delete;

  // The label's face at its size in points: normal weight, upright, in the Western (ANSI)
  // character set, as the labels were designed. The system picks a stand-in for a face it does
  // not have.
  HFONT FontOf(const Label& label);
  // Deletes the fonts made so far, once the scale has changed; none of them may still be
  // selected into a device context.
  void Forget();

 private:
  const DisplayScale& scale_;
  std::vector<std::pair<const Label*, HFONT>> fonts_;
};

}  // namespace platform::win32
