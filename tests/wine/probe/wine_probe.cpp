// A probe for the tests under wine: a form in the sign's window and picture whose Form_Load
//  - asks FileCheck, with its message switched on, about a file that does not exist, which
//    shows the Japanese message box that the sign itself never shows (it asks with "OFF");
//  - then shows a box of as many characters that no face has, under the same title, so that a
//    test can tell drawn kana from the boxes of missing glyphs;
//  - then ends the program with status 0.
// The tests close each box with its OK button.
#include <clocale>

#include "assets/sign_assets.h"
#include "platform/app/app.h"
#include "platform/forms/form.h"
#include "platform/win32/desktop.h"
#include "support/my_function_lv01.h"

namespace {

class ProbeForm : public platform::Form {
 public:
  ProbeForm() {
    SetCaption(u"Probe");
    SetLeft(6495);
    SetTop(3975);
    SetSize(4260, 4260);
    SetPicture(assets::SignPicture());
    SetIcon(assets::SignIcon());
  }

  void Form_Load() override {
    Show();
    platform::Text missing = u"C:\\no such folder\\setting.dat";
    platform::Text on = u"ON";
    MyFunction_Lv01::FileCheck(missing, on);
    // As many characters as the message, of the private use area, which no face has.
    const platform::Text unknown(12, u'\uE000');
    platform::MsgBox(unknown, platform::kMsgBoxStop, u"ディスクエラー");
    platform::End(0);
  }
};

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  ProbeForm form;
  return platform::win32::RunOnDesktop(form).status;
}
