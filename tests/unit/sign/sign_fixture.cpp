/*
 * Gives each sign test a fresh temporary program folder, the C locale, UTC and a fixed clock
 * source, and TearDown undoes them. LoadedForm builds and loads a new Form1 on each call, and the
 * setting-file helpers move raw bytes at SettingPath.
 */
#include "tests/unit/sign/sign_fixture.h"

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/clock/clock.h"
#include "platform/files/files.h"
#include "tests/unit/test_system.h"

namespace sign::testing {

void SignFixture::SetUp() {
  folder_ = orvanta_test::MakeTempFolder("orvanta-sign");
  platform::SetProgramFolderForTesting(platform::FromUtf8(folder_.string()));
  std::setlocale(LC_ALL, "C");
  orvanta_test::SetEnvironment("TZ", "UTC");
  tzset();
  platform::SetClockSource([] { return std::time_t{1796979907}; });  // Fri 2026-12-11 09:05:07
}

void SignFixture::TearDown() {
  form_.reset();
  platform::SetClockSource({});
  platform::SetProgramFolderForTesting({});
  std::error_code ignored;
  // Owner permissions are added back before removal in case a test left the folder unwritable, and
  // errors go to a dummy code because the folder may already be gone.
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(folder_, ignored);
}

Form1& SignFixture::LoadedForm() {
  // Assigning form_ destroys any earlier form, so a returned reference lasts only until the next
  // call or TearDown.
  form_ = std::make_unique<Form1>();
  form_->Form_Load();
  return *form_;
}

void SignFixture::WriteSettingFile(const std::string& bytes) const {
  std::ofstream(SettingPath(), std::ios::binary) << bytes;
}

std::string SignFixture::ReadSettingFile() const {
  std::ifstream in(SettingPath(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace sign::testing
