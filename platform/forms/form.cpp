/*
 * Holds the form's place, size and visibility, and tells the observer after each change made
 * through the form. Labels and timers registered with the form get its observer, whether they are
 * added before or after SetObserver.
 */
#include "platform/forms/form.h"

namespace platform {

Form::Form() = default;

Form::~Form() = default;

void Form::SetLeft(float twips) {
  left_ = twips;
  if (observer_ != nullptr) observer_->FormMoved(*this);
}

void Form::SetTop(float twips) {
  top_ = twips;
  if (observer_ != nullptr) observer_->FormMoved(*this);
}

void Form::MovedByDesktop(float left_twips, float top_twips) {
  left_ = left_twips;
  top_ = top_twips;
}

void Form::SetSize(float width_twips, float height_twips) {
  width_ = width_twips;
  height_ = height_twips;
  if (observer_ != nullptr) observer_->FormMoved(*this);
}

void Form::Show() {
  if (visible_) return;
  visible_ = true;
  // Recorded only at the first Show, since later calls return early; later moves leave the created
  // place as it was.
  created_left_ = left_;
  created_top_ = top_;
  if (observer_ != nullptr) observer_->FormShown(*this);
}

void Form::SetObserver(FormObserver* observer) {
  observer_ = observer;
  for (Label* label : labels_) label->SetObserver(observer);
  for (Timer* timer : timers_) timer->SetObserver(observer);
}

void Form::AddLabel(Label& label) {
  labels_.push_back(&label);
  label.SetObserver(observer_);
}

void Form::AddTimer(Timer& timer) {
  timers_.push_back(&timer);
  timer.SetObserver(observer_);
}

}  // namespace platform
