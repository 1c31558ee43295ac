#include "platform/view/form_mirror.h"

#include <algorithm>

#include "platform/forms/reachable_place.h"

namespace platform::view {

FormMirror::FormMirror(Form& form, DesktopSurface& surface, PaintLog& log, const Scales& scales,
                       WallClock& wall_clock, SteadyClock& steady_clock)
    : form_(form),
      surface_(surface),
      log_(log),
      scales_(scales),
      pixels_(DisplayScale(scales.places_dpi), DisplayScale(scales.window_dpi)),
      drawing_(DisplayScale(scales.drawing_dpi)),
      timers_(form, surface, log, wall_clock, steady_clock),
      router_(form, [this](MouseAction action, int button) { log_.FormEvent(action, button); }) {}

FormMirror::~FormMirror() { form_.SetObserver(nullptr); }

void FormMirror::Start() {
  form_.SetObserver(this);
  timers_.Start();
}

void FormMirror::SetScales(const Scales& scales) {
  scales_ = scales;
  pixels_ = FormPixels(DisplayScale(scales.places_dpi), DisplayScale(scales.window_dpi));
  drawing_ = FormPixels(DisplayScale(scales.drawing_dpi));
}

PixelRect FormMirror::WholeWindow() const {
  const PixelRect window = drawing_.Window(form_);
  return PixelRect{0, 0, window.w, window.h};
}

void FormMirror::Run(const std::function<void()>& handler) {
  // A handler that sets Left, then Top, would otherwise move the window twice, each move a
  // round through the desktop; during a fast drag those moves would keep the desktop so busy
  // that the clock's ticks and paints wait. The form's values change exactly and in order all
  // the same.
  ++handlers_running_;
  RunHandler(form_.Caption(), handler);
  --handlers_running_;
  if (handlers_running_ > 0) return;
  ApplyPendingMove();
  surface_.HandlersEnded();
}

void FormMirror::ApplyPendingMove() {
  if (!move_pending_) return;
  move_pending_ = false;
  if (shown_) surface_.MoveWindow(pixels_.Window(form_));
}

void FormMirror::HoldShow() {
  hold_ = true;
  timers_.ArmHold(kLongestHoldNs);
}

void FormMirror::ReleaseShow() {
  if (!hold_) return;
  hold_ = false;
  timers_.DisarmHold();
  if (show_due_) Show();
}

void FormMirror::FormShown(Form&) {
  if (hold_) {
    show_due_ = true;
    return;
  }
  Show();
}

void FormMirror::Show() {
  show_due_ = false;
  move_pending_ = false;
  shown_ = true;
  surface_.ShowWindow(pixels_.Window(form_),
                      WindowLook{form_.Caption(), form_.Picture(), form_.Icon()});
}

void FormMirror::FormMoved(Form&) {
  if (!shown_) return;  // shown at the place it has then
  move_pending_ = true;
  if (handlers_running_ == 0) ApplyPendingMove();
}

void FormMirror::LabelChanged(Label& label, float old_top) {
  changed_labels_.emplace_back(&label, old_top);
  if (shown_) surface_.PaintWanted();
}

void FormMirror::TimerChanged(Timer& timer) { timers_.Changed(timer); }

void FormMirror::Deliver(MouseAction action, int button, int x_root, int y_root, int shift) {
  const FormPoint at = pixels_.PointerAt(form_, x_root, y_root);
  const bool over_label = pixels_.OverLabel(form_, x_root, y_root);
  Run([&] { router_.Deliver(action, button, shift, at.x, at.y, over_label); });
}

void FormMirror::Press(int button, int x_root, int y_root, std::uint32_t time_ms, int shift) {
  // A second press close in time and place by the desktop's rule comes as a double-click in
  // place of the press; the press after it starts a new count.
  const bool double_click =
      double_clicks_.Press(button, time_ms, x_root, y_root, surface_.ReadDoubleClickRule());
  held_buttons_ |= button;
  Deliver(double_click ? MouseAction::kDoubleClick : MouseAction::kPress, button, x_root, y_root,
          shift);
}

void FormMirror::Release(int button, int x_root, int y_root, int shift) {
  held_buttons_ &= ~button;
  Deliver(MouseAction::kRelease, button, x_root, y_root, shift);
}

void FormMirror::Move(int x_root, int y_root, int shift) {
  Deliver(MouseAction::kMove, held_buttons_, x_root, y_root, shift);
}

void FormMirror::SeeHeldButtons(int held) {
  if ((held_buttons_ & ~held) != 0) CaptureLost();
}

void FormMirror::CaptureLost() {
  if (held_buttons_ == 0) return;
  held_buttons_ = 0;
  Run([this] { router_.CaptureLost(); });
}

void FormMirror::ScreensChanged() {
  // A monitor unplugged, a resolution lowered or a panel grown may leave the sign where no one
  // can see or reach it.
  Run([this] { KeepFormReachable(form_, Screens()); });
}

std::vector<ScreenArea> FormMirror::Screens() {
  std::vector<ScreenArea> screens;
  for (const PixelRect& area : surface_.UsableAreas()) screens.push_back(pixels_.Screen(area));
  return screens;
}

void FormMirror::SeeReportedPlace(int x, int y) { pixels_.SeeReportedPlace(form_, x, y); }

void FormMirror::TimerFired(int slot) {
  const bool hold_ended = slot == timers_.HoldSlot();
  const bool ticked = timers_.Fired(slot, [this](const std::function<void()>& tick) { Run(tick); });
  if (ticked && hold_ended) ReleaseShow();
}

void FormMirror::RunDueTimers() {
  for (const int slot : timers_.Due()) TimerFired(slot);
}

int FormMirror::FittedPixels(const Label& label, const PixelRect& box) {
  // Measured as the view draws the label's text, at the drawing's scale.
  class Measurer final : public LabelMeasurer {
   public:
    Measurer(DesktopSurface& surface, const Label& label) : surface_(surface), label_(label) {}
    PixelSize Measure(std::u16string_view text, int pixels, int width) override {
      return surface_.MeasureLabel(label_, text, pixels, width);
    }

   private:
    DesktopSurface& surface_;
    const Label& label_;
  } measurer(surface_, label);
  const DisplayScale& scale = drawing_.InWindow();
  return fitted_sizes_.Pixels(&label, measurer, label.Caption(), PixelSize{box.w, box.h},
                              scale.FontPixels(label.Font().points),
                              scale.FontPixels(LabelFit::kSmallestPoints));
}

LabelText FormMirror::TextOf(const Label& label) {
  const PixelRect box = drawing_.LabelBox(label, label.Top());
  return LabelText{label, label.Caption(), FittedPixels(label, box), box};
}

void FormMirror::AddLabelDamage(std::vector<PixelRect>& areas, const Label& label, float old_top) {
  const PixelRect whole = WholeWindow();
  const auto add = [&](const PixelRect& area) {
    const PixelRect inside = Intersection(area, whole);
    if (!inside.Empty()) AddWithoutOverlap(areas, inside);
  };
  const PixelRect box = drawing_.LabelBox(label, label.Top());
  if (old_top != label.Top()) {
    add(drawing_.LabelBox(label, old_top));
    add(box);
    return;
  }
  // A change of text alone: where the view can tell which glyphs differ from those it drew,
  // only they are painted again.
  const std::optional<std::vector<PixelRect>> ink = surface_.ChangedInk(TextOf(label));
  if (!ink) {
    add(box);
    return;
  }
  for (const PixelRect& area : *ink) add(Intersection(area, box));
}

std::vector<PixelRect> FormMirror::TakeDamage() {
  std::vector<PixelRect> areas;
  for (auto entry = changed_labels_.begin(); entry != changed_labels_.end(); ++entry) {
    // A label changed twice in the same way names the same place twice.
    if (std::find(changed_labels_.begin(), entry, *entry) != entry) continue;
    AddLabelDamage(areas, *entry->first, entry->second);
  }
  changed_labels_.clear();
  return areas;
}

int FormMirror::Paint(Canvas& canvas, const std::vector<PixelRect>& areas, bool whole) {
  for (const PixelRect& area : areas) canvas.PaintGround(area);
  int labels_drawn = 0;
  for (const Label* label : form_.Labels()) {
    const PixelRect box = drawing_.LabelBox(*label, label->Top());
    const bool touched = std::any_of(areas.begin(), areas.end(), [&](const PixelRect& area) {
      return !Intersection(box, area).Empty();
    });
    if (!touched) continue;
    const LabelText text = TextOf(*label);
    // The areas do not overlap, so no letter is drawn twice over itself.
    for (const PixelRect& area : areas) {
      if (!Intersection(box, area).Empty()) canvas.DrawLabel(text, area);
    }
    ++labels_drawn;
  }
  if (whole) changed_labels_.clear();
  log_.Paint(whole, labels_drawn);
  return labels_drawn;
}

}  // namespace platform::view
