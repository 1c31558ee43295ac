// The form as every desktop shows it. The mirror follows the model (it is the form's observer),
// keeps the form's pixels, timers, mouse and paints by the rules that are the same on every
// desktop, and asks the view's narrow surface (DesktopSurface) for what only the system can
// do. A view is then glue: it turns its system's events into the calls below and does what the
// surface is asked.
//
// Three scales are at work (see FormPixels): the desktop's, for places; the window's, for its
// size and for the pointer over it; the drawing's, for the pixels painted, which differ from
// the window's where the desktop draws a window at a higher scale than it places it (Wayland's
// buffer scale). Label boxes, damage and paints are in drawing pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/app/app.h"
#include "platform/forms/form.h"
#include "platform/forms/mouse_router.h"
#include "platform/view/clocks.h"
#include "platform/view/desktop_surface.h"
#include "platform/view/double_clicks.h"
#include "platform/view/form_pixels.h"
#include "platform/view/label_fit.h"
#include "platform/view/paint_log.h"
#include "platform/view/timer_slots.h"

namespace platform::view {

struct Scales {
  double places_dpi = DisplayScale::kDefaultDpi;
  double window_dpi = DisplayScale::kDefaultDpi;
  double drawing_dpi = DisplayScale::kDefaultDpi;
  bool operator==(const Scales&) const = default;

  static Scales Uniform(double dpi) { return Scales{dpi, dpi, dpi}; }
};

class FormMirror final : public FormObserver {
 public:
  // The longest the window's first showing waits for the form to reach its place (see
  // HoldShow): a slow start (a huge setting file) shows the window where it stands then rather
  // than leave the user with no window at all.
  static constexpr std::int64_t kLongestHoldNs = 1'000'000'000;

  FormMirror(Form& form, DesktopSurface& surface, PaintLog& log, const Scales& scales,
             WallClock& wall_clock = SystemWallClock(),
             SteadyClock& steady_clock = SystemSteadyClock());
  ~FormMirror() override;
  FormMirror(const FormMirror&) = delete;
  FormMirror& operator=(const FormMirror&) = delete;

  // Starts to follow the form: arms its ticking timers. Apart from the constructor, so that a
  // view may make its mirror as a member before the view is whole.
  void Start();

  Form& GetForm() { return form_; }
  PaintLog& Log() { return log_; }
  // The form's place and what lies over it at the desktop's and the window's scales.
  const FormPixels& Pixels() const { return pixels_; }
  // The same at the drawing's scale: label boxes and the picture's size in drawing pixels.
  const FormPixels& Drawing() const { return drawing_; }
  const Scales& CurrentScales() const { return scales_; }
  // A change of the desktop's or the window's DPI. The window is not moved: the view places it
  // as its system wants, and paints it whole.
  void SetScales(const Scales& scales);

  // The window in drawing pixels, from its own top-left corner.
  PixelRect WholeWindow() const;

  // Runs one of the form's handlers under the handler guard (platform::RunHandler). The
  // window's moves that it makes reach the view as one move when the outermost handler
  // returns; then the view hears HandlersEnded.
  void Run(const std::function<void()>& handler);
  // Makes the move that running handlers have left waiting: before the loop yields to other
  // events, and before a message box.
  void ApplyPendingMove();

  // Holds the window's first showing back while the form is put in its place: a desktop may
  // honour only the place a window first shows at, and one that shows and then moves flashes
  // at the first place. The hold ends with ReleaseShow (when the form has its place, before a
  // message box, which is about the window) or after kLongestHoldNs.
  void HoldShow();
  void ReleaseShow();
  bool Shown() const { return shown_; }

  // The pointer, at the desktop's pixels; times are the display's milliseconds. `shift` holds
  // the forms' key bits.
  void Press(int button, int x_root, int y_root, std::uint32_t time_ms, int shift);
  void Release(int button, int x_root, int y_root, int shift);
  void Move(int x_root, int y_root, int shift);
  // The buttons that the system says are held now. One that was pressed on the window and is
  // up now was released where the window did not hear it: the capture was lost.
  void SeeHeldButtons(int held);
  // The desktop took the mouse away while buttons were held on the window (a screen lock,
  // another program's grab): whatever the press started ends where the pointer last was.
  void CaptureLost();
  // The buttons pressed on the window and not yet released.
  int HeldButtons() const { return held_buttons_; }

  // The screens or their usable areas changed: a form that no screen shows any more comes back
  // where the user can reach it.
  void ScreensChanged();
  // The screens as the model sees them.
  std::vector<ScreenArea> Screens();
  // The desktop reports the window at (x, y): see FormPixels::SeeReportedPlace.
  void SeeReportedPlace(int x, int y);

  // Slot's system timer went off (see DesktopSurface::ArmTimer).
  void TimerFired(int slot);
  // Runs the ticks whose time has come, for a view whose timer messages wait behind input.
  void RunDueTimers();
  // When the next timer is due on the steady clock, for a view that waits for it itself.
  std::optional<std::int64_t> NextDue() const { return timers_.NextDue(); }
  int TimerSlotCount() const { return timers_.SlotCount(); }

  // What the label changes since the last call leave to paint, in drawing pixels: areas that do
  // not overlap, within the window.
  std::vector<PixelRect> TakeDamage();
  // Paints `areas` (drawing pixels, not overlapping) with `canvas`: their ground, then each
  // label that reaches into them at its fitted size, clipped to them. `whole` when the areas
  // are the whole window. Returns how many labels were drawn; the paint log has the line.
  int Paint(Canvas& canvas, const std::vector<PixelRect>& areas, bool whole);
  // The label's text as a paint now draws it.
  LabelText TextOf(const Label& label);

  // FormObserver
  void FormShown(Form& form) override;
  void FormMoved(Form& form) override;
  void LabelChanged(Label& label, float old_top) override;
  void TimerChanged(Timer& timer) override;

 private:
  void Show();
  void Deliver(MouseAction action, int button, int x_root, int y_root, int shift);
  int FittedPixels(const Label& label, const PixelRect& box);
  void AddLabelDamage(std::vector<PixelRect>& areas, const Label& label, float old_top);

  Form& form_;
  DesktopSurface& surface_;
  PaintLog& log_;
  Scales scales_;
  FormPixels pixels_;
  FormPixels drawing_;
  TimerSlots timers_;
  MouseRouter router_;
  DoubleClicks double_clicks_;
  LabelFitMemo fitted_sizes_;

  int handlers_running_ = 0;
  bool move_pending_ = false;
  bool hold_ = false;
  bool show_due_ = false;
  bool shown_ = false;
  int held_buttons_ = 0;
  // Label changes not yet painted: the label and the Top it had before the change.
  std::vector<std::pair<const Label*, float>> changed_labels_;
};

}  // namespace platform::view
