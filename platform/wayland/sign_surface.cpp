#include "platform/wayland/sign_surface.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <algorithm>
#include <cmath>

#include "fractional-scale-v1-client-protocol.h"
#include "platform/app/app.h"
#include "platform/forms/display_scale.h"
#include "platform/picture/gif_decoder.h"
#include "platform/text/text.h"
#include "platform/view/label_fit.h"
#include "platform/wayland/double_click_setting.h"
#include "platform/wayland/layer_shell_protocol.h"
#include "viewporter-client-protocol.h"

namespace platform::wayland {
namespace {

constexpr std::uint32_t kGround = 0xFFFFFF;
constexpr std::uint32_t kInk = 0x000000;

// The sign is a desktop widget: it belongs below every normal window, as the desktop's own
// widgets do, and not above them like a panel. Layer-shell compositors give such surfaces no
// task-bar entry. The namespace is the program's own: KWin makes a surface named "desktop" a
// desktop window, stacked with Plasma's wallpaper window whatever layer it asks for, so that a
// click on the wallpaper raises the wallpaper over the sign and hides it. Under any other name
// KWin keeps the bottom layer, below normal windows and above the wallpaper.
constexpr auto kLayer = ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM;
constexpr const char* kNamespace = "orvanta";

// Measures a label's text with the painter's layout, in the label's face.
class PainterMeasurer final : public view::LabelMeasurer {
 public:
  PainterMeasurer(GlyphPainter& painter, view::FaceId face) : painter_(painter), face_(face) {}
  view::PixelSize Measure(std::u16string_view text, int pixels, int width) override {
    const PixelRect taken = painter_.Measure(text, face_, pixels, width, view::LongWords::kKeep);
    return view::PixelSize{taken.w, taken.h};
  }

 private:
  GlyphPainter& painter_;
  view::FaceId face_;
};

int ButtonOf(std::uint32_t code) {
  switch (code) {
    case BTN_LEFT:
      return kLeftButton;
    case BTN_RIGHT:
      return kRightButton;
    case BTN_MIDDLE:
      return kMiddleButton;
    default:
      return 0;
  }
}

}  // namespace

struct SignSurface::Listeners {
  static SignSurface& Of(void* data) { return *static_cast<SignSurface*>(data); }

  static void Configure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                        std::uint32_t, std::uint32_t) {
    // The sign keeps its own size, whatever size the compositor suggests.
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    SignSurface& sign = Of(data);
    if (!sign.configured_) sign.repaint_all_ = true;
    sign.configured_ = true;
  }
  static void Closed(void* data, zwlr_layer_surface_v1*) { Of(data).closed_ = true; }
  static constexpr zwlr_layer_surface_v1_listener kLayer{.configure = Configure, .closed = Closed};

  static void Enter(void* data, wl_surface*, wl_output* output) {
    SignSurface& sign = Of(data);
    const Output* entered = sign.globals_.OutputOf(output);
    if (entered == nullptr || entered->scale == sign.output_scale_) return;
    sign.output_scale_ = entered->scale;
    sign.repaint_all_ = true;
  }
  static void Leave(void*, wl_surface*, wl_output*) {}
  static constexpr wl_surface_listener kSurface{.enter = Enter, .leave = Leave};

  static void PreferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
    SignSurface& sign = Of(data);
    if (sign.preferred_120ths_ == static_cast<int>(scale)) return;
    sign.preferred_120ths_ = static_cast<int>(scale);
    sign.repaint_all_ = true;
  }
  static constexpr wp_fractional_scale_v1_listener kFractional{.preferred_scale = PreferredScale};
};

SignSurface::SignSurface(WaylandGlobals& globals, Form& form, fonts::FontFaces& faces,
                         GlyphPainter& painter, view::PaintLog& paint_log)
    : globals_(globals),
      form_(form),
      faces_(faces),
      painter_(painter),
      paint_log_(paint_log),
      router_(form),
      frames_(globals.Shm()) {}

SignSurface::~SignSurface() { Unmake(); }

void SignSurface::ShowForm() {
  wanted_ = true;
  const auto gif = form_.Picture();
  if (gif.data() != picture_source_) {
    picture_source_ = gif.data();
    // Decoded here rather than at the first paint, so that a damaged picture is reported by
    // the handler that showed the form.
    picture_ = gif.empty() ? XrgbImage{} : XrgbImage::From(picture::DecodeGif(gif));
    repaint_all_ = true;
  }
}

std::pair<int, int> SignSurface::LogicalSize() const {
  return {std::max(1, LogicalPixels(form_.Width())), std::max(1, LogicalPixels(form_.Height()))};
}

void SignSurface::Make() {
  const std::vector<LogicalRect> outputs = globals_.OutputAreas();
  if (outputs.empty()) return;
  place_ = PlaceOnOutputs(outputs, form_.Left(), form_.Top());
  output_ = globals_.Outputs()[place_.output]->output;
  output_scale_ = globals_.Outputs()[place_.output]->scale;
  output_gone_ = false;
  closed_ = false;
  configured_ = false;

  surface_ = wl_compositor_create_surface(globals_.Compositor());
  wl_surface_add_listener(surface_, &Listeners::kSurface, this);
  if (globals_.FractionalScale() != nullptr && globals_.Viewporter() != nullptr) {
    fractional_ =
        wp_fractional_scale_manager_v1_get_fractional_scale(globals_.FractionalScale(), surface_);
    wp_fractional_scale_v1_add_listener(fractional_, &Listeners::kFractional, this);
    viewport_ = wp_viewporter_get_viewport(globals_.Viewporter(), surface_);
  }
  layer_ = zwlr_layer_shell_v1_get_layer_surface(globals_.LayerShell(), surface_, output_, kLayer,
                                                 kNamespace);
  zwlr_layer_surface_v1_add_listener(layer_, &Listeners::kLayer, this);
  const auto [width, height] = LogicalSize();
  zwlr_layer_surface_v1_set_size(layer_, static_cast<std::uint32_t>(width),
                                 static_cast<std::uint32_t>(height));
  zwlr_layer_surface_v1_set_anchor(
      layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
  // The sign takes no room from other windows, and no place is kept free for it.
  zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
  zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, 0);
  zwlr_layer_surface_v1_set_margin(layer_, place_.margin_top, 0, 0, place_.margin_left);
  globals_.Route(surface_, this);
  // The first commit carries no buffer: the compositor answers with a configure.
  wl_surface_commit(surface_);
  repaint_all_ = true;
}

void SignSurface::Unmake() {
  if (surface_ != nullptr) globals_.Route(surface_, nullptr);
  if (layer_ != nullptr) zwlr_layer_surface_v1_destroy(layer_);
  if (viewport_ != nullptr) wp_viewport_destroy(viewport_);
  if (fractional_ != nullptr) wp_fractional_scale_v1_destroy(fractional_);
  if (surface_ != nullptr) wl_surface_destroy(surface_);
  layer_ = nullptr;
  viewport_ = nullptr;
  fractional_ = nullptr;
  surface_ = nullptr;
  configured_ = false;
  held_buttons_ = 0;
}

void SignSurface::OutputRemoved() {
  if (surface_ == nullptr || globals_.OutputOf(output_) != nullptr) return;
  output_gone_ = true;
  Unmake();
  // Made again at the next Present, on an output that is left.
}

void SignSurface::FollowForm() {
  if (layer_ == nullptr) return;
  const Output* output = globals_.OutputOf(output_);
  if (output == nullptr) return;
  // A layer surface stays on the output it was made for, and would be cut off at that output's
  // edge: a place on another output makes the surface again there. Not while a button is held,
  // since the drag belongs to this surface; the release brings the sign over.
  if (held_buttons_ == 0) {
    const std::vector<LogicalRect> outputs = globals_.OutputAreas();
    const std::size_t holding =
        OutputHolding(outputs, LogicalPixels(form_.Left()), LogicalPixels(form_.Top()));
    if (holding < outputs.size() && globals_.Outputs()[holding]->output != output_) {
      make_again_ = true;
      return;
    }
  }
  place_ = PlaceOnOutput(output->logical, place_.output, form_.Left(), form_.Top());
  ApplyPlace();
}

void SignSurface::ApplyPlace() {
  zwlr_layer_surface_v1_set_margin(layer_, place_.margin_top, 0, 0, place_.margin_left);
  const auto [width, height] = LogicalSize();
  zwlr_layer_surface_v1_set_size(layer_, static_cast<std::uint32_t>(width),
                                 static_cast<std::uint32_t>(height));
  // Margins take effect with the surface's next commit; a move needs no new picture.
  if (configured_) wl_surface_commit(surface_);
}

SurfaceScale SignSurface::Scale() const {
  return SurfaceScale(output_scale_, viewport_ != nullptr ? preferred_120ths_ : std::nullopt);
}

PixelRect SignSurface::LabelBox(const Label& label, float top, double dpi) const {
  const DisplayScale scale(dpi);
  return PixelRect{scale.ToPixels(label.Left()), scale.ToPixels(top), scale.ToPixels(label.Width()),
                   scale.ToPixels(label.Height())};
}

void SignSurface::DamageLabel(const Label& label, float top) {
  damaged_labels_.emplace_back(&label, top);
}

const SignSurface::LabelStyle& SignSurface::StyleOf(const Label& label, int pixels) {
  for (auto& [known, style] : label_styles_) {
    if (known != &label) continue;
    style.pixels = pixels;
    return style;
  }
  label_styles_.emplace_back(&label,
                             LabelStyle{faces_.LabelFace(ToUtf8(label.Font().name)), pixels});
  return label_styles_.back().second;
}

const std::vector<PlacedGlyph>& SignSurface::PlaceLabel(const Label& label, const PixelRect& box,
                                                        double dpi) {
  const DisplayScale scale(dpi);
  const LabelStyle& style = StyleOf(label, scale.FontPixels(label.Font().points));
  // Where the label's own size would cut its text off, the text is drawn smaller, as on the
  // other desktops.
  PainterMeasurer measurer(painter_, style.face);
  const int pixels =
      fitted_sizes_.Pixels(&label, measurer, label.Caption(), view::PixelSize{box.w, box.h},
                           style.pixels, scale.FontPixels(view::LabelFit::kSmallestPoints));
  return painter_.Place(label.Caption(), style.face, pixels, box, view::LongWords::kKeep);
}

int SignSurface::Compose(const PixelView& frame, const std::vector<PixelRect>& areas, double dpi) {
  const double factor = dpi / DisplayScale::kDefaultDpi;
  for (const PixelRect& area : areas) {
    // Only what the picture leaves free needs the ground first.
    if (!frame.ImageCovers(picture_, factor, area)) frame.Fill(area, kGround);
    frame.DrawImage(picture_, factor, area);
  }
  int labels_drawn = 0;
  for (const Label* label : form_.Labels()) {
    const PixelRect box = LabelBox(*label, label->Top(), dpi);
    const bool touched = std::any_of(areas.begin(), areas.end(), [&](const PixelRect& area) {
      return !view::Intersection(box, area).Empty();
    });
    if (!touched) continue;
    const std::vector<PlacedGlyph>& glyphs = PlaceLabel(*label, box, dpi);
    for (const PixelRect& area : areas) painter_.DrawPlaced(frame, glyphs, box, area, kInk);
    auto drawn = std::find_if(drawn_labels_.begin(), drawn_labels_.end(),
                              [label](const auto& entry) { return entry.first == label; });
    if (drawn == drawn_labels_.end()) drawn = drawn_labels_.insert(drawn, {label, DrawnLabel{}});
    // Assigned in place, so that a tick reuses the memory the last one had.
    drawn->second.box = box;
    drawn->second.glyphs = glyphs;
    ++labels_drawn;
  }
  return labels_drawn;
}

void SignSurface::AddChangedArea(std::vector<PixelRect>& areas, const Label& label, float top,
                                 const PixelRect& whole, double dpi) {
  const PixelRect box = LabelBox(label, top, dpi);
  const auto drawn = std::find_if(drawn_labels_.begin(), drawn_labels_.end(),
                                  [&label](const auto& entry) { return entry.first == &label; });
  if (top != label.Top() || drawn == drawn_labels_.end() || !(drawn->second.box == box)) {
    const PixelRect area = view::Intersection(box, whole);
    if (!area.Empty()) view::AddWithoutOverlap(areas, area);
    return;
  }
  for (const PixelRect& ink : ChangedInk(drawn->second.glyphs, PlaceLabel(label, box, dpi))) {
    const PixelRect area = view::Intersection(view::Intersection(ink, box), whole);
    if (!area.Empty()) view::AddWithoutOverlap(areas, area);
  }
}

void SignSurface::Paint() {
  const SurfaceScale scale = Scale();
  const auto [logical_width, logical_height] = LogicalSize();
  const PixelRect whole{0, 0, scale.BufferPixels(logical_width),
                        scale.BufferPixels(logical_height)};
  if (!(scale == shown_scale_)) repaint_all_ = true;
  std::vector<PixelRect>& areas = changed_;
  areas.clear();
  if (repaint_all_) {
    areas.push_back(whole);
  } else {
    for (auto entry = damaged_labels_.begin(); entry != damaged_labels_.end(); ++entry) {
      // A change of text alone names the same place twice.
      if (std::find(damaged_labels_.begin(), entry, *entry) != entry) continue;
      AddChangedArea(areas, *entry->first, entry->second, whole, scale.DrawingDpi());
    }
  }
  if (areas.empty()) {
    damaged_labels_.clear();
    return;
  }
  // What the frame must paint: what changed, and what the slot it is drawn in has missed.
  // Should no memory be had, the labels stay due for the next paint.
  painted_.assign(areas.begin(), areas.end());
  const PixelView frame = frames_.Begin(whole.w, whole.h, kGround, painted_);
  damaged_labels_.clear();
  if (!frames_.Continues()) {
    repaint_all_ = true;
    areas.assign(1, whole);
    painted_.assign(1, whole);
  }
  const int labels_drawn = Compose(frame, painted_, scale.DrawingDpi());
  paint_log_.Paint(repaint_all_, labels_drawn);

  // A new surface, scale or size always repaints the whole sign; only then does the surface's
  // scale need telling again.
  if (repaint_all_) {
    wl_surface_set_buffer_scale(surface_, scale.BufferScale());
    if (viewport_ != nullptr) {
      const auto [width, height] = LogicalSize();
      if (scale.UsesViewport()) {
        wp_viewport_set_destination(viewport_, width, height);
      } else {
        wp_viewport_set_destination(viewport_, -1, -1);
      }
    }
  }
  frames_.Show(surface_, areas);
  shown_scale_ = scale;
  if (paint_log_.Enabled()) {
    wl_display_flush(globals_.Display());
    paint_log_.Flushed(repaint_all_);
  }
  repaint_all_ = false;
}

void SignSurface::Present() {
  if (!wanted_ || !loop_running_) return;
  if (make_again_) {
    make_again_ = false;
    Unmake();
  }
  if (surface_ == nullptr) Make();
  if (!configured_) return;
  Paint();
}

std::pair<int, int> SignSurface::Origin(const LayerPlace& place) const {
  const Output* output = globals_.OutputOf(output_);
  const LogicalRect area = output != nullptr ? output->logical : LogicalRect{};
  return {area.x + place.margin_left, area.y + place.margin_top};
}

void SignSurface::PointerEntered(std::uint32_t, double x, double y) {
  const auto [origin_x, origin_y] = Origin(place_);
  pointer_.SeenOnSurface(origin_x, origin_y, x, y);
  Deliver(MouseAction::kMove, held_buttons_);
}

void SignSurface::PointerLeft() {
  // The compositor keeps the pointer on the surface while a button is down, so a leave with a
  // button held means the pointer was taken away (the mouse unplugged, or a grab of the
  // compositor's own): the drag ends where it stands, as when the desktop takes the mouse away
  // on the other systems.
  if (held_buttons_ == 0) return;
  held_buttons_ = 0;
  RunHandler(form_.Caption(), [this] { router_.CaptureLost(); });
}

void SignSurface::PointerMoved(std::uint32_t, double x, double y) {
  if (held_buttons_ != 0) {
    // While a button is held the relative deltas move the pointer; without the protocol, the
    // surface-local place counts from where the surface stood at the press, as wlroots
    // compositors report it.
    if (globals_.HasRelativePointer()) return;
    const auto [origin_x, origin_y] = Origin(place_at_press_);
    pointer_.SeenOnSurface(origin_x, origin_y, x, y);
  } else {
    const auto [origin_x, origin_y] = Origin(place_);
    pointer_.SeenOnSurface(origin_x, origin_y, x, y);
  }
  Deliver(MouseAction::kMove, held_buttons_);
}

void SignSurface::PointerMovedBy(double dx, double dy) {
  if (held_buttons_ == 0) return;
  pointer_.MovedBy(dx, dy);
  Deliver(MouseAction::kMove, held_buttons_);
}

void SignSurface::ButtonChanged(std::uint32_t time, std::uint32_t code, bool pressed) {
  const int button = ButtonOf(code);
  if (button == 0) return;
  if (!pressed) {
    held_buttons_ &= ~button;
    Deliver(MouseAction::kRelease, button);
    // A drag that ended over another output takes the sign there.
    if (held_buttons_ == 0) FollowForm();
    return;
  }
  // A second press close in time and place by the desktop's rule is a double-click in place of
  // the press; the setting is read at each press, so that a change counts at once.
  const bool double_click = double_clicks_.Press(
      button, time, static_cast<int>(std::lround(pointer_.X())),
      static_cast<int>(std::lround(pointer_.Y())), ReadDesktopDoubleClickRule());
  if (held_buttons_ == 0) place_at_press_ = place_;
  held_buttons_ |= button;
  Deliver(double_click ? MouseAction::kDoubleClick : MouseAction::kPress, button);
}

void SignSurface::Deliver(MouseAction action, int button) {
  const float x = pointer_.FormX(form_.Left());
  const float y = pointer_.FormY(form_.Top());
  RunHandler(form_.Caption(), [&] { router_.Deliver(action, button, 0, x, y); });
}

}  // namespace platform::wayland
