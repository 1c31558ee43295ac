// The sign on a Wayland desktop: a layer surface drawn into shared-memory frames, that is the
// form mirror's surface. It places and paints the surface as the mirror says and turns the
// seat's events and the outputs' changes into calls of the mirror. The loop (desktop.cpp) waits
// for the mirror's next timer itself.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/forms/form.h"
#include "platform/view/desktop_surface.h"
#include "platform/view/form_mirror.h"
#include "platform/view/paint_log.h"
#include "platform/wayland/layer_place.h"
#include "platform/wayland/pixel_view.h"
#include "platform/wayland/placed_glyphs.h"
#include "platform/wayland/shm_frames.h"
#include "platform/wayland/surface_scale.h"
#include "platform/wayland/text_painter.h"
#include "platform/wayland/wayland_globals.h"

struct wl_surface;
struct wl_output;
struct zwlr_layer_surface_v1;
struct wp_fractional_scale_v1;
struct wp_viewport;

namespace platform::wayland {

class SignWindow final : public view::DesktopSurface, public InputTarget {
 public:
  SignWindow(WaylandGlobals& globals, Form& form, WaylandText& text, view::PaintLog& log);
  ~SignWindow() override;
  SignWindow(const SignWindow&) = delete;
  SignWindow& operator=(const SignWindow&) = delete;

  view::FormMirror& Mirror() { return mirror_; }

  // Makes the surface where it is due, and paints what changed into a new frame that it shows.
  // The loop calls it before it waits.
  void Present();
  // The compositor closed the sign and would not show it again: the program ends as when a
  // desktop closes the window.
  bool ClosedForGood() const { return closed_for_good_; }

  // view::DesktopSurface
  void ShowWindow(const view::PixelRect& place, const view::WindowLook& look) override;
  void MoveWindow(const view::PixelRect& place) override;
  void PaintWanted() override {}  // the loop presents before it waits
  // The loop waits until the mirror's next due time (FormMirror::NextDue), so a slot needs no
  // system timer of its own.
  void ArmTimer(int, std::int64_t) override {}
  void DisarmTimer(int) override {}
  std::vector<view::PixelRect> UsableAreas() override { return globals_.OutputAreas(); }
  view::DoubleClickRule ReadDoubleClickRule() override;
  view::PixelSize MeasureLabel(const Label& label, std::u16string_view text, int pixels,
                               int width) override;
  std::optional<std::vector<view::PixelRect>> ChangedInk(const view::LabelText& now) override;

  // InputTarget
  void PointerEntered(std::uint32_t serial, double x, double y) override;
  void PointerLeft() override;
  void PointerMoved(std::uint32_t time, double x, double y) override;
  void PointerMovedBy(double dx, double dy) override;
  void ButtonChanged(std::uint32_t time, std::uint32_t button, bool pressed) override;

 private:
  class Canvas;
  struct Listeners;
  friend struct Listeners;
  // The glyphs of a label as the frames show them.
  struct DrawnLabel {
    view::PixelRect box;
    std::vector<PlacedGlyph> glyphs;
  };

  // The output the surface belongs on, or null when there is none.
  const Output* WantedOutput() const;
  void Make();
  void Unmake();
  // Sets the surface's margins and size for place_ on the output it belongs to.
  void ApplyPlace();
  SurfaceScale Scale() const;
  void Paint();
  void OutputsChanged();
  // Where the pointer stands on the desktop, for the mirror.
  int PointerX() const;
  int PointerY() const;
  void PointerSeenAt(const view::PixelRect& surface_place, double x, double y);
  // What the frames show of `label`: null before its first paint, or a new entry (Drawn).
  DrawnLabel* FindDrawn(const Label& label);
  DrawnLabel& Drawn(const Label& label);

  WaylandGlobals& globals_;
  WaylandText& text_;
  view::FormMirror mirror_;
  ShmFrames frames_;

  bool wanted_ = false;      // the form was shown
  bool make_again_ = false;  // the form's place moved onto another output
  wl_surface* surface_ = nullptr;
  zwlr_layer_surface_v1* layer_ = nullptr;
  wp_fractional_scale_v1* fractional_ = nullptr;
  wp_viewport* viewport_ = nullptr;
  wl_output* output_ = nullptr;
  bool configured_ = false;
  bool closed_ = false;
  SurfaceCloses closes_;
  bool closed_for_good_ = false;
  int entered_scale_ = 1;
  std::optional<int> preferred_120ths_;
  // The form's place in desktop logical pixels, and where the surface was put for it.
  view::PixelRect place_;
  view::PixelRect surface_place_;
  view::PixelRect place_at_press_;
  // The outputs as the sign last saw them: their areas and scales.
  std::vector<std::pair<view::PixelRect, int>> outputs_seen_;

  XrgbImage picture_;
  const std::uint8_t* picture_source_ = nullptr;
  SurfaceScale shown_scale_{1, std::nullopt};  // the scale of the frame last shown
  bool repaint_all_ = true;
  // What the frame being drawn changes, and what it paints: kept, with their memory, from one
  // tick to the next.
  std::vector<view::PixelRect> changed_;
  std::vector<view::PixelRect> painted_;
  std::vector<std::pair<const Label*, DrawnLabel>> drawn_labels_;

  // The pointer on the desktop, in logical pixels.
  double pointer_x_ = 0;
  double pointer_y_ = 0;
};

}  // namespace platform::wayland
