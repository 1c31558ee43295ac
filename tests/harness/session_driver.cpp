/*
 * Runs the program as the session's test user, from a copy in the test folder, and waits on what
 * the session shows. Start copies the program in once and writes an optional setting file. It then
 * waits for the first-paint line in stderr and for the sign's window. WaitUntil polls each check
 * every 100 ms until the scenarios' patience runs out.
 */
#include "tests/harness/session_driver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <thread>

namespace harness {
namespace {

using Clock = std::chrono::steady_clock;

// Waits until `shown` holds; false when it does not within the scenarios' patience.
template <class Check>
bool WaitUntil(const Check& shown) {
  const auto deadline = Clock::now() + scenarios::kPatience;
  while (!shown()) {
    // The check runs at least once, so a check that already holds returns true without sleeping.
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

}  // namespace

unsigned ButtonCodes::Of(scenarios::Button button) const {
  switch (button) {
    case scenarios::Button::kLeft:
      return left;
    case scenarios::Button::kMiddle:
      return middle;
    case scenarios::Button::kRight:
      return right;
  }
  // Reached only for a value outside the enum's three members, and falls back to the left button.
  return left;
}

SessionDriver::SessionDriver(std::unique_ptr<TestUserSession> session)
    : session_(std::move(session)) {
  // The program runs as the session's user and writes its setting file here.
  chmod(folder_.Path().c_str(), 0755);
  session_->GiveToUser(folder_.Path());
}

SessionDriver::~SessionDriver() {
  // The program goes before the session it runs in.
  program_.reset();
  session_.reset();
}

bool SessionDriver::Start(const std::optional<std::string>& setting_dat) {
  const std::filesystem::path program = folder_ / "orvanta";
  if (!std::filesystem::exists(program)) folder_.CopyIn(ORVANTA_PROGRAM);
  if (setting_dat) {
    std::ofstream setting(folder_ / "setting.dat", std::ios::binary);
    setting << *setting_dat;
  }
  // Given to the user again on each start, after the copy and the setting file are written.
  session_->GiveToUser(folder_.Path());
  ParkPointer();
  SpawnOptions options;
  // The environment setting asks for the paint log; WaitForLog looks for its first-paint line in
  // stderr.log.
  options.argv = session_->AsUser({"ORVANTA_PAINT_LOG=1", program.string()});
  options.working_dir = folder_.Path().string();
  options.stderr_path = (folder_ / "stderr.log").string();
  program_ = std::make_unique<Process>(options);
  if (!WaitForLog("first-paint")) {
    std::cerr << "the sign was never painted; its log:\n" << Log() << "\n";
    return false;
  }
  if (!WaitUntil([this] { return ShowsSign(); })) {
    std::cerr << Name() << " shows no window of the sign; its windows:\n" << DescribeWindows();
    return false;
  }
  return true;
}

int SessionDriver::ProgramPid() const { return program_ ? program_->Pid() : 0; }

Screenshot SessionDriver::Shot() {
  Screenshot shot = session_->Shot();
  shot.Save(folder_ / "last-shot.ppm");
  return shot;
}

bool SessionDriver::WaitForMessageBox() {
  if (WaitUntil([this] { return program_ && ShowsMessageBox(); })) return true;
  std::cerr << "no message box; the program's status: "
            << (program_ ? program_->WaitFor(std::chrono::milliseconds(0)).value_or(-1) : -2)
            << "; " << Name() << "'s windows:\n"
            << DescribeWindows();
  return false;
}

std::string SessionDriver::Log() const { return ReadText(folder_ / "stderr.log"); }

std::optional<int> SessionDriver::WaitForExit(std::chrono::milliseconds limit) {
  if (!program_) return std::nullopt;
  return program_->WaitFor(limit);
}

void SessionDriver::KeepEvidence() {
  folder_.Keep();
  std::cerr << "test files kept in " << folder_.Path() << "\nthe sign's log:\n"
            << Log() << "\nthe " << Name() << " session's log:\n"
            << session_->Log() << "\n";
}

}  // namespace harness
