// The sign on a Wayland desktop: a layer surface at the form's place, drawn into shared-memory
// buffers, that turns the pointer's events into calls of the form's mouse handlers.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/fonts/font_faces.h"
#include "platform/forms/form.h"
#include "platform/forms/mouse_router.h"
#include "platform/view/double_clicks.h"
#include "platform/view/label_fit.h"
#include "platform/view/paint_log.h"
#include "platform/wayland/glyph_painter.h"
#include "platform/wayland/layer_place.h"
#include "platform/wayland/shm_frames.h"
#include "platform/wayland/surface_scale.h"
#include "platform/wayland/wayland_globals.h"

struct wl_surface;
struct wl_output;
struct zwlr_layer_surface_v1;
struct wp_fractional_scale_v1;
struct wp_viewport;

namespace platform::wayland {

class SignSurface final : public InputTarget {
 public:
  SignSurface(WaylandGlobals& globals, Form& form, fonts::FontFaces& faces, GlyphPainter& painter,
              view::PaintLog& paint_log);
  ~SignSurface() override;
  SignSurface(const SignSurface&) = delete;
  SignSurface& operator=(const SignSurface&) = delete;

  // The form is to be seen. The surface is made at the first Present once the loop runs, so
  // that the place that Form_Load sets after showing the form is the place the sign first
  // appears at, on the output that holds it; Form_Load's DoEvents calls do not make it sooner.
  void ShowForm();
  void LoopStarted() { loop_running_ = true; }
  // Moves the surface to the form's Left and Top.
  void FollowForm();
  // Marks the label's box at `top` (twips) for repainting.
  void DamageLabel(const Label& label, float top);
  // Makes the surface if it is due, and paints what changed into a new frame that it shows.
  void Present();
  // The output the sign stood on went away: the sign goes again onto the outputs left, at the
  // form's place.
  void OutputRemoved();
  // The compositor closed the surface for a reason of its own.
  bool ClosedByDesktop() const { return closed_ && !output_gone_; }

  // InputTarget
  void PointerEntered(std::uint32_t serial, double x, double y) override;
  void PointerLeft() override;
  void PointerMoved(std::uint32_t time, double x, double y) override;
  void PointerMovedBy(double dx, double dy) override;
  void ButtonChanged(std::uint32_t time, std::uint32_t button, bool pressed) override;

 private:
  struct LabelStyle {
    view::FaceId face = 0;
    int pixels = 0;
  };
  struct Listeners;
  friend struct Listeners;

  void Make();
  void Unmake();
  void ApplyPlace();
  SurfaceScale Scale() const;
  PixelRect LabelBox(const Label& label, float top, double dpi) const;
  // Paints `areas` (buffer pixels) of `frame`; returns how many labels were drawn.
  int Compose(const PixelView& frame, const std::vector<PixelRect>& areas, double dpi);
  // The glyphs of the label's text in `box`, at its fitted size.
  const std::vector<PlacedGlyph>& PlaceLabel(const Label& label, const PixelRect& box, double dpi);
  // Adds to `areas` what the label changed at `top`: the glyphs that differ from those last
  // drawn where the label stayed in place, else its whole box.
  void AddChangedArea(std::vector<PixelRect>& areas, const Label& label, float top,
                      const PixelRect& whole, double dpi);
  // Draws what changed into a new frame and shows it.
  void Paint();
  void Deliver(MouseAction action, int button);
  const LabelStyle& StyleOf(const Label& label, int pixels);
  std::pair<int, int> LogicalSize() const;
  // Where the surface's top-left corner stands on the desktop with `place`, in logical pixels.
  std::pair<int, int> Origin(const LayerPlace& place) const;

  WaylandGlobals& globals_;
  Form& form_;
  fonts::FontFaces& faces_;
  GlyphPainter& painter_;
  view::PaintLog& paint_log_;
  MouseRouter router_;
  view::DoubleClicks double_clicks_;
  ShmFrames frames_;

  bool wanted_ = false;  // the form was shown
  bool loop_running_ = false;
  bool make_again_ = false;  // the form's place moved onto another output
  wl_surface* surface_ = nullptr;
  zwlr_layer_surface_v1* layer_ = nullptr;
  wp_fractional_scale_v1* fractional_ = nullptr;
  wp_viewport* viewport_ = nullptr;
  wl_output* output_ = nullptr;
  bool configured_ = false;
  bool closed_ = false;
  bool output_gone_ = false;
  int output_scale_ = 1;
  std::optional<int> preferred_120ths_;
  LayerPlace place_;

  const std::uint8_t* picture_source_ = nullptr;
  XrgbImage picture_;
  SurfaceScale shown_scale_{1, std::nullopt};  // the scale of the frame last shown
  bool repaint_all_ = true;
  // What the frame being drawn changes, and what it paints: kept, with their memory, from one
  // tick to the next.
  std::vector<PixelRect> changed_;
  std::vector<PixelRect> painted_;
  std::vector<std::pair<const Label*, float>> damaged_labels_;  // label and the Top it had
  std::vector<std::pair<const Label*, LabelStyle>> label_styles_;
  struct DrawnLabel {
    PixelRect box;
    std::vector<PlacedGlyph> glyphs;
  };
  std::vector<std::pair<const Label*, DrawnLabel>> drawn_labels_;  // as the shown frame has them
  view::LabelFitMemo fitted_sizes_;

  PointerTrack pointer_;
  int held_buttons_ = 0;
  LayerPlace place_at_press_;
};

}  // namespace platform::wayland
