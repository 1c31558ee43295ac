#include "platform/wayland/sign_window.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cmath>
#include <utility>

#include "fractional-scale-v1-client-protocol.h"
#include "platform/picture/gif_decoder.h"
#include "platform/view/system_bits.h"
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

// Linux input codes of the buttons, as the forms number them.
constexpr view::SystemBit kButtons[] = {
    {BTN_LEFT, kLeftButton}, {BTN_RIGHT, kRightButton}, {BTN_MIDDLE, kMiddleButton}};

}  // namespace

// Paints into the frame being drawn: the ground and picture, and the labels' glyphs, which it
// keeps as the frame shows them.
class SignWindow::Canvas final : public view::Canvas {
 public:
  Canvas(SignWindow& window, const PixelView& frame, double factor)
      : window_(window), frame_(frame), factor_(factor) {}

  void PaintGround(const view::PixelRect& area) override {
    // Only what the picture leaves free needs the ground first.
    if (!frame_.ImageCovers(window_.picture_, factor_, area)) frame_.Fill(area, kGround);
    frame_.DrawImage(window_.picture_, factor_, area);
  }

  void DrawLabel(const view::LabelText& label, const view::PixelRect& clip) override {
    WaylandText& text = window_.text_;
    const std::vector<PlacedGlyph>& glyphs =
        text.painter.Glyphs(text.text.Place(label.text, text.text.LabelFace(label.label.Font()),
                                            label.pixels, label.box, fonts::LongWords::kKeep));
    text.painter.Draw(frame_, glyphs, view::Intersection(label.box, clip), kInk);
    // Assigned in place, so that a tick reuses the memory the last one had.
    DrawnLabel& drawn = window_.Drawn(label.label);
    drawn.box = label.box;
    drawn.glyphs = glyphs;
  }

 private:
  SignWindow& window_;
  const PixelView& frame_;
  double factor_;
};

struct SignWindow::Listeners {
  static SignWindow& Of(void* data) { return *static_cast<SignWindow*>(data); }

  static void Configure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                        std::uint32_t, std::uint32_t) {
    // The sign keeps its own size, whatever size the compositor suggests.
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    SignWindow& sign = Of(data);
    if (!sign.configured_) sign.repaint_all_ = true;
    sign.configured_ = true;
  }
  static void Closed(void* data, zwlr_layer_surface_v1*) { Of(data).closed_ = true; }
  static constexpr zwlr_layer_surface_v1_listener kLayer{.configure = Configure, .closed = Closed};

  static void Enter(void* data, wl_surface*, wl_output* output) {
    SignWindow& sign = Of(data);
    if (const Output* entered = sign.globals_.OutputOf(output))
      sign.entered_scale_ = entered->scale;
  }
  static void Leave(void*, wl_surface*, wl_output*) {}
  static constexpr wl_surface_listener kSurface{.enter = Enter, .leave = Leave};

  static void PreferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
    Of(data).preferred_120ths_ = static_cast<int>(scale);
  }
  static constexpr wp_fractional_scale_v1_listener kFractional{.preferred_scale = PreferredScale};
};

SignWindow::SignWindow(WaylandGlobals& globals, Form& form, WaylandText& text, view::PaintLog& log)
    : globals_(globals),
      text_(text),
      // Places and the window's size are in logical pixels, the desktop's unit, at 15 twips
      // each; the drawing's scale follows the surface's (see Paint).
      mirror_(form, *this, log, view::Scales::Uniform(DisplayScale::kDefaultDpi)),
      frames_(globals.Shm()) {
  for (const auto& output : globals_.Outputs()) {
    outputs_seen_.emplace_back(output->logical, output->scale);
  }
  globals_.OnOutputsChanged([this] { OutputsChanged(); });
}

SignWindow::~SignWindow() {
  globals_.OnOutputsChanged(nullptr);
  Unmake();
}

void SignWindow::ShowWindow(const view::PixelRect& place, const view::WindowLook& look) {
  if (look.picture.data() != picture_source_) {
    picture_source_ = look.picture.data();
    // Decoded here rather than at the first paint, so that a damaged picture is reported by the
    // handler that showed the form.
    picture_ =
        look.picture.empty() ? XrgbImage{} : XrgbImage::From(picture::DecodeGif(look.picture));
    repaint_all_ = true;
  }
  wanted_ = true;
  MoveWindow(place);
}

void SignWindow::MoveWindow(const view::PixelRect& place) {
  const bool resized = place.w != place_.w || place.h != place_.h;
  place_ = place;
  if (resized) repaint_all_ = true;
  if (layer_ == nullptr) return;
  // A layer surface belongs to its output and is cut off at that output's edge: a place that
  // belongs on another output makes the surface again there.
  const Output* wanted = WantedOutput();
  if (wanted != nullptr && wanted->output != output_) {
    make_again_ = true;
    return;
  }
  ApplyPlace();
}

void SignWindow::ApplyPlace() {
  const Output* output = globals_.OutputOf(output_);
  if (layer_ == nullptr || output == nullptr) return;
  const LayerMargins margins = MarginsOn(output->logical, place_.x, place_.y);
  zwlr_layer_surface_v1_set_margin(layer_, margins.top, 0, 0, margins.left);
  zwlr_layer_surface_v1_set_size(layer_, static_cast<std::uint32_t>(place_.w),
                                 static_cast<std::uint32_t>(place_.h));
  surface_place_ = place_;
  // Margins take effect with the surface's next commit; a move needs no new picture.
  if (configured_) wl_surface_commit(surface_);
}

const Output* SignWindow::WantedOutput() const {
  const std::vector<view::PixelRect> outputs = globals_.OutputAreas();
  if (outputs.empty()) return nullptr;
  // The output that holds the sign's corner; during a drag, the one that holds the pointer,
  // which is the point the user holds: the surface moves over as that point crosses, and the
  // drag goes on there (the compositor gives the new surface the pointer with the button still
  // held, and the relative motion with it).
  const bool dragging = mirror_.HeldButtons() != 0;
  const std::size_t index = dragging ? OutputHolding(outputs, PointerX(), PointerY())
                                     : OutputHolding(outputs, place_.x, place_.y);
  return globals_.Outputs()[index].get();
}

void SignWindow::Make() {
  const Output* output = WantedOutput();
  if (output == nullptr) return;
  output_ = output->output;
  entered_scale_ = output->scale;
  preferred_120ths_.reset();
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
  zwlr_layer_surface_v1_set_anchor(
      layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
  // The sign takes no room from other windows, and no place is kept free for it.
  zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
  // Nor does it take the keyboard: a click on it leaves the keys with the window the user
  // types in.
  zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, 0);
  ApplyPlace();
  globals_.Route(surface_, this);
  // The first commit carries no buffer: the compositor answers with a configure.
  wl_surface_commit(surface_);
  repaint_all_ = true;
}

void SignWindow::Unmake() {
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
}

void SignWindow::OutputsChanged() {
  std::vector<std::pair<view::PixelRect, int>> outputs;
  for (const auto& output : globals_.Outputs())
    outputs.emplace_back(output->logical, output->scale);
  if (outputs == outputs_seen_) return;
  outputs_seen_ = std::move(outputs);
  // The surface of an output that went away goes with it, and is made again at the next
  // Present on an output that is left.
  if (surface_ != nullptr && globals_.OutputOf(output_) == nullptr) {
    Unmake();
    // The new surface has no pointer until it enters it again: a press the old one had is
    // over.
    mirror_.CaptureLost();
  }
  // A screen made smaller or more densely scaled may leave the sign where no one can see or
  // reach it: it comes back at once, by the rule every desktop follows.
  mirror_.ScreensChanged();
  // The output the surface stands on may itself have moved, and the margins count from it.
  ApplyPlace();
}

SurfaceScale SignWindow::Scale() const {
  // The output's own scale, as it is now: a surface hears of a new scale only with the next
  // enter, which a scale change on the output it stays on does not send.
  const Output* output = globals_.OutputOf(output_);
  return SurfaceScale(output != nullptr ? output->scale : entered_scale_,
                      viewport_ != nullptr ? preferred_120ths_ : std::nullopt);
}

SignWindow::DrawnLabel* SignWindow::FindDrawn(const Label& label) {
  for (auto& [known, drawn] : drawn_labels_) {
    if (known == &label) return &drawn;
  }
  return nullptr;
}

SignWindow::DrawnLabel& SignWindow::Drawn(const Label& label) {
  if (DrawnLabel* drawn = FindDrawn(label)) return *drawn;
  drawn_labels_.emplace_back(&label, DrawnLabel{});
  return drawn_labels_.back().second;
}

void SignWindow::Paint() {
  const SurfaceScale scale = Scale();
  if (!(scale == shown_scale_)) {
    mirror_.SetScales(
        view::Scales{DisplayScale::kDefaultDpi, DisplayScale::kDefaultDpi, scale.DrawingDpi()});
    repaint_all_ = true;
  }
  const view::PixelRect whole{0, 0, scale.BufferPixels(surface_place_.w),
                              scale.BufferPixels(surface_place_.h)};
  std::vector<view::PixelRect>& areas = changed_;
  if (repaint_all_) {
    areas.assign(1, whole);
  } else {
    areas = mirror_.TakeDamage();
  }
  if (areas.empty()) return;
  // What the frame must paint: what changed, and what the slot it is drawn in has missed.
  painted_.assign(areas.begin(), areas.end());
  const PixelView frame = frames_.Begin(whole.w, whole.h, kGround, painted_);
  if (!frames_.Continues()) {
    repaint_all_ = true;
    areas.assign(1, whole);
    painted_.assign(1, whole);
  }
  Canvas canvas(*this, frame, scale.Factor());
  mirror_.Paint(canvas, painted_, repaint_all_);

  // A new surface, scale or size always repaints the whole sign; only then does the surface's
  // scale need telling again.
  if (repaint_all_) {
    wl_surface_set_buffer_scale(surface_, scale.BufferScale());
    if (viewport_ != nullptr) {
      if (scale.UsesViewport()) {
        wp_viewport_set_destination(viewport_, surface_place_.w, surface_place_.h);
      } else {
        wp_viewport_set_destination(viewport_, -1, -1);
      }
    }
  }
  frames_.Show(surface_, areas);
  shown_scale_ = scale;
  closes_.Shown();
  view::PaintLog& log = mirror_.Log();
  if (log.Enabled()) {
    wl_display_flush(globals_.Display());
    log.Flushed(repaint_all_);
  }
  repaint_all_ = false;
}

void SignWindow::Present() {
  if (!wanted_ || closed_for_good_) return;
  if (closed_) {
    // Destroyed, as the layer shell asks, and made again (see SurfaceCloses).
    Unmake();
    mirror_.CaptureLost();
    if (!closes_.Closed()) {
      closed_for_good_ = true;
      return;
    }
  }
  if (make_again_) {
    make_again_ = false;
    Unmake();
  }
  if (surface_ == nullptr) Make();
  if (configured_) Paint();
}

view::DoubleClickRule SignWindow::ReadDoubleClickRule() { return ReadDesktopDoubleClickRule(); }

view::PixelSize SignWindow::MeasureLabel(const Label& label, std::u16string_view text, int pixels,
                                         int width) {
  return text_.text.Measure(text, text_.text.LabelFace(label.Font()), pixels, width,
                            fonts::LongWords::kKeep);
}

std::optional<std::vector<view::PixelRect>> SignWindow::ChangedInk(const view::LabelText& now) {
  const DrawnLabel* drawn = FindDrawn(now.label);
  if (drawn == nullptr || !(drawn->box == now.box)) return std::nullopt;
  const std::vector<PlacedGlyph>& glyphs =
      text_.painter.Glyphs(text_.text.Place(now.text, text_.text.LabelFace(now.label.Font()),
                                            now.pixels, now.box, fonts::LongWords::kKeep));
  return wayland::ChangedInk(drawn->glyphs, glyphs);
}

int SignWindow::PointerX() const { return static_cast<int>(std::lround(pointer_x_)); }
int SignWindow::PointerY() const { return static_cast<int>(std::lround(pointer_y_)); }

void SignWindow::PointerSeenAt(const view::PixelRect& surface_place, double x, double y) {
  pointer_x_ = surface_place.x + x;
  pointer_y_ = surface_place.y + y;
}

void SignWindow::PointerEntered(std::uint32_t, double x, double y) {
  PointerSeenAt(surface_place_, x, y);
  // A surface made anew during a drag gets the pointer with the button still held.
  place_at_press_ = surface_place_;
  mirror_.Move(PointerX(), PointerY(), globals_.HeldKeys());
}

void SignWindow::PointerLeft() {
  // The compositor keeps the pointer on the surface while a button is down, so a leave with a
  // button held means the pointer was taken away (the mouse unplugged, or a grab of the
  // compositor's own): the drag ends where it stands.
  mirror_.CaptureLost();
}

void SignWindow::PointerMoved(std::uint32_t, double x, double y) {
  if (mirror_.HeldButtons() != 0) {
    // While a button is held the relative deltas move the pointer: compositors disagree about
    // what surface-local positions mean once the surface has moved under a held button. Without
    // that protocol the place counts from where the surface stood at the press, as wlroots
    // compositors report it.
    if (globals_.HasRelativePointer()) return;
    PointerSeenAt(place_at_press_, x, y);
  } else {
    PointerSeenAt(surface_place_, x, y);
  }
  mirror_.Move(PointerX(), PointerY(), globals_.HeldKeys());
}

void SignWindow::PointerMovedBy(double dx, double dy) {
  if (mirror_.HeldButtons() == 0) return;
  pointer_x_ += dx;
  pointer_y_ += dy;
  mirror_.Move(PointerX(), PointerY(), globals_.HeldKeys());
}

void SignWindow::ButtonChanged(std::uint32_t time, std::uint32_t code, bool pressed) {
  const int button = view::FormsValue(code, kButtons);
  if (button == 0) return;
  if (!pressed) {
    mirror_.Release(button, PointerX(), PointerY(), globals_.HeldKeys());
    // A drag that ended with the sign's corner over another output takes the sign there.
    if (mirror_.HeldButtons() == 0) MoveWindow(place_);
    return;
  }
  if (mirror_.HeldButtons() == 0) place_at_press_ = surface_place_;
  mirror_.Press(button, PointerX(), PointerY(), time, globals_.HeldKeys());
}

}  // namespace platform::wayland
