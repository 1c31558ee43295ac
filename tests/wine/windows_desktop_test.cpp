// The Windows program under wine where a real Windows desktop differs from the default one: a
// display scale of 150%, a dark high-contrast theme, a shortcut set to "Minimized", a DLL
// planted beside the program, and screens that change. (The mouse capture taken away in the
// middle of a drag is in the scenarios, tests/scenarios.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "assets/sign_assets.h"
#include "platform/picture/gif_decoder.h"
#include "tests/e2e/sign_geometry.h"
#include "tests/harness/process.h"
#include "tests/wine/wine_test.h"

namespace wine_test {
namespace {

using e2e::kCreatedX;
using e2e::kCreatedY;
using e2e::kDateLabel;
using e2e::kPictureX;
using e2e::kPictureY;
using e2e::kTimeLabel;

// A copy of the test prefix for settings that every program of a prefix reads from its
// registry, so that no other test sees them. Its wine server ends with it.
class PrivatePrefix {
 public:
  explicit PrivatePrefix(const std::filesystem::path& path) : path_(path) {
    const char* shared = std::getenv("WINEPREFIX");
    if (shared == nullptr ||
        !std::filesystem::exists(std::filesystem::path(shared) / "system.reg")) {
      ADD_FAILURE() << "no wine prefix to copy: source scripts/wine-env first";
      return;
    }
    CopyPrefix(shared);
  }
  ~PrivatePrefix() {
    try {
      harness::RunCommand({"wineserver", "-k"}, Env());
    } catch (const std::exception&) {
      // A server that would not end ends with the test's folder.
    }
  }
  PrivatePrefix(const PrivatePrefix&) = delete;
  PrivatePrefix& operator=(const PrivatePrefix&) = delete;

  std::map<std::string, std::string> Env() const { return {{"WINEPREFIX", path_.string()}}; }
  std::string Assignment() const { return "WINEPREFIX=" + path_.string(); }

  // The registry files and the users' folders are copied. The system folder, some 700 MB that
  // a program only reads, is linked file by file where the file system allows it.
  void CopyPrefix(const std::filesystem::path& shared) {
    namespace fs = std::filesystem;
    const auto whole = fs::copy_options::recursive | fs::copy_options::copy_symlinks;
    fs::create_directories(path_ / "drive_c");
    for (const fs::directory_entry& entry : fs::directory_iterator(shared)) {
      const fs::path name = entry.path().filename();
      // The running server's own lock is no part of a prefix.
      if (name == "drive_c" || name == "wineserver") continue;
      fs::copy(entry.path(), path_ / name, whole);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(shared / "drive_c")) {
      const fs::path target = path_ / "drive_c" / entry.path().filename();
      if (entry.path().filename() == "windows") {
        std::error_code linked;
        fs::copy(entry.path(), target, whole | fs::copy_options::create_hard_links, linked);
        if (!linked) continue;
        fs::remove_all(target);
      }
      fs::copy(entry.path(), target, whole);
    }
  }

  void Set(const std::string& key, const std::string& name, const std::string& type,
           const std::string& data) {
    const harness::CommandResult set =
        harness::RunCommand({"wine", "reg", "add", key, "/v", name, "/t", type, "/d", data, "/f"},
                            Env(), "", std::chrono::seconds(60));
    EXPECT_EQ(set.status, 0) << set.out << set.err;
    // The server writes the registry to disk when it ends; the program's own server reads it.
    harness::RunCommand({"wineserver", "-w"}, Env());
  }

 private:
  std::filesystem::path path_;
};

class WindowsDesktopTest : public WineTest {
 protected:
  harness::WindowId StartIn(const PrivatePrefix& prefix) {
    return Start(Program().string(), 0, {"env", kJapaneseLocale, prefix.Assignment(), "wine"});
  }

  // Runs the sign_remote probe with `action` against the running sign; returns its status.
  int Remote(const std::string& action) {
    const harness::CommandResult remote = harness::RunCommand(
        {"wine", (Program().parent_path() / "sign_remote.exe").string(), action},
        server_.Environment(), "", std::chrono::seconds(60));
    return remote.status;
  }
};

// At 144 DPI (150%) the sign is the same sign in proportion: 4260 twips are 426 pixels at 10
// twips to the pixel, and the picture fills the window rather than standing 1:1 in its corner
// with an L of white ground beside and below it.
TEST_F(WindowsDesktopTest, AtOneHundredFiftyPercentTheWholeSignScalesInProportion) {
  PrivatePrefix prefix(folder_ / "prefix");
  prefix.Set("HKCC\\Software\\Fonts", "LogPixels", "REG_DWORD", "144");
  const harness::WindowId window = StartIn(prefix);
  ASSERT_NE(window, 0u);
  const harness::WindowGeometry g = WaitForPlace(window, 650, 398);
  EXPECT_EQ(g.x, 650);  // 6495 twips, halves to the even pixel
  EXPECT_EQ(g.y, 398);  // 3975 twips
  EXPECT_EQ(g.width, 426);
  EXPECT_EQ(g.height, 426);

  // The window shows the picture at one and a half times its size: the green band down the left
  // edge is half as wide again and reaches the bottom, and the drawing's pixels show about the
  // picture's pixel at two thirds of their place (a filter blends neighbours, so only near, and
  // not at every edge).
  const harness::Screenshot shot = Shot();
  const platform::picture::RgbImage picture = platform::picture::DecodeGif(assets::SignPicture());
  auto picture_at = [&](int x, int y) {
    x = std::min(x, picture.width - 1);
    y = std::min(y, picture.height - 1);
    const std::uint8_t* rgb = &picture.pixels[(y * picture.width + x) * 3];
    return harness::Rgb{rgb[0], rgb[1], rgb[2]};
  };
  const harness::Rgb band = picture_at(0, 20);
  int band_width = 0;
  while (picture_at(band_width, 20).Near(band, 30)) ++band_width;
  int shown_band_width = 0;
  while (shown_band_width < g.width && shot.At(g.x + shown_band_width, g.y + 30).Near(band, 60)) {
    ++shown_band_width;
  }
  EXPECT_NEAR(shown_band_width, band_width * 3 / 2, 2) << "the picture is not scaled";
  EXPECT_TRUE(shot.At(g.x + 10, g.y + g.height - 5).Near(band, 60))
      << "the picture does not reach the bottom";
  auto in_labels = [](int x, int y) {
    for (const e2e::Box& box : {kDateLabel, kTimeLabel}) {
      if (x * 2 >= box.x * 3 && x * 2 < (box.x + box.w) * 3 && y * 2 >= box.y * 3 &&
          y * 2 < (box.y + box.h) * 3) {
        return true;
      }
    }
    return false;
  };
  const harness::Rgb white{255, 255, 255};
  int compared = 0;
  int near = 0;
  for (int y = 0; y < g.height; y += 2) {
    for (int x = 0; x < g.width; x += 2) {
      const harness::Rgb expected = picture_at(x * 2 / 3, y * 2 / 3);
      if (in_labels(x, y) || expected.Near(white, 30)) continue;
      ++compared;
      near += shot.At(g.x + x, g.y + y).Near(expected, 60) ? 1 : 0;
    }
  }
  EXPECT_GT(near, compared * 4 / 5) << near << " of " << compared << " pixels of the drawing";
  // The labels' text is drawn in the scaled boxes, in fonts of the scaled size.
  EXPECT_GT(shot.CountDark(g.x + kTimeLabel.x * 3 / 2, g.y + kTimeLabel.y * 3 / 2,
                           kTimeLabel.w * 3 / 2, kTimeLabel.h * 3 / 2),
            600);
}

// In a dark high-contrast theme the button text is white, which would vanish on the sign's
// white ground; the labels still show their text.
TEST_F(WindowsDesktopTest, ADarkHighContrastThemeLeavesTheLabelsReadable) {
  PrivatePrefix prefix(folder_ / "prefix");
  prefix.Set("HKCU\\Control Panel\\Colors", "ButtonText", "REG_SZ", "255 255 255");
  const harness::WindowId window = StartIn(prefix);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(WaitForLog("paint ", 2)) << Log();
  const harness::WindowGeometry g = desktop_.Geometry(window);
  const harness::Screenshot shot = Shot();
  EXPECT_GT(shot.CountDark(g.x + kTimeLabel.x, g.y + kTimeLabel.y, kTimeLabel.w, kTimeLabel.h),
            300);
}

// A shortcut set to "Minimized" (here `start /min`) must not minimize the sign, which has no
// task-bar entry to bring it back: it comes up in its place all the same. (wine applies the
// shortcut's state to this window in no case, so this holds there either way.)
TEST_F(WindowsDesktopTest, StartedMinimizedTheSignStillComesUpInItsPlace) {
  const std::filesystem::path copy = folder_.CopyIn(Program());
  harness::SpawnOptions options;
  options.argv = {"env", kJapaneseLocale, "wine", "start", "/wait", "/min", "/unix", copy.string()};
  options.env = server_.Environment();
  options.working_dir = folder_.Path().string();
  options.stderr_path = (folder_ / "stderr.log").string();
  program_ = std::make_unique<harness::Process>(options);
  // The program runs as a process of its own, apart from `start`.
  std::vector<harness::WindowId> shown;
  const auto deadline = std::chrono::steady_clock::now() + harness::kPatience;
  while (shown.empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    shown = desktop_.WindowsNamed("^Orvanta$");
  }
  ASSERT_EQ(shown.size(), 1u) << "the sign is not shown";
  const harness::WindowGeometry g = WaitForPlace(shown.front(), kCreatedX, kCreatedY);
  EXPECT_TRUE(g.viewable);
  EXPECT_EQ(g.x, kCreatedX);
  EXPECT_EQ(g.y, kCreatedY);
  EXPECT_EQ(g.width, 284);
}

// A sign that the desktop has put where no screen shows it (it has no task-bar entry and takes
// no keys, so it could never be closed) comes back to its created place as soon as the screens
// or their usable areas change.
TEST_F(WindowsDesktopTest, AChangeOfTheScreensBringsASignOffEveryScreenBack) {
  for (const char* notice : {"display-change", "work-area-change"}) {
    const harness::WindowId window = StartUnderWine(Program());
    ASSERT_NE(window, 0u) << notice;
    ASSERT_TRUE(WaitForLog("paint ", 2)) << Log();
    EXPECT_EQ(Remote("move-off"), 0);
    ASSERT_EQ(WaitForPlace(window, 20000, 20000).x, 20000) << notice;
    EXPECT_EQ(Remote(notice), 0);
    const harness::WindowGeometry g = WaitForPlace(window, kCreatedX, kCreatedY);
    EXPECT_EQ(g.x, kCreatedX) << notice;
    EXPECT_EQ(g.y, kCreatedY) << notice;
  }
}

// The sign never takes the focus: not when it comes up, and not when it is dragged, which still
// moves it (the mouse's capture needs no activation).
TEST_F(WindowsDesktopTest, TheSignNeverTakesTheFocus) {
  const harness::WindowId window = StartUnderWine(Program());
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(WaitForLog("paint ", 2)) << Log();
  EXPECT_EQ(Remote("focus-elsewhere"), 0) << "activated when shown";
  desktop_.MovePointer(kCreatedX + kPictureX, kCreatedY + kPictureY);
  desktop_.Tool({"xdotool", "mousedown", "1"});
  desktop_.MovePointer(kCreatedX + kPictureX + 20, kCreatedY + kPictureY + 10);
  desktop_.MovePointer(kCreatedX + kPictureX + 40, kCreatedY + kPictureY + 30);
  desktop_.Tool({"xdotool", "mouseup", "1"});
  const harness::WindowGeometry g = WaitForPlace(window, kCreatedX + 40, kCreatedY + 30);
  EXPECT_EQ(g.x, kCreatedX + 40) << "the drag did not move the sign";
  EXPECT_EQ(g.y, kCreatedY + 30);
  EXPECT_EQ(Remote("focus-elsewhere"), 0) << "activated by the drag";
}

// What the planted DLLs' markers say: the path of each that ran, or nothing.
std::string PlantedDllsThatRan(const std::filesystem::path& folder) {
  std::ifstream marker(folder / "planted-dll-ran", std::ios::binary);
  std::string paths;
  for (char c; marker.get(c);) {
    if (c != '\0') paths += c;  // the UTF-16 of ASCII paths, read as bytes
  }
  return paths;
}

// A winmm.dll that lies beside the program is never loaded, not even where wine is told to
// prefer a DLL it finds over its own; the program still raises the timer resolution for the
// bounce, with the system's winmm.
TEST_F(WindowsDesktopTest, AWinmmPlantedBesideTheProgramIsNotLoaded) {
  const std::filesystem::path planted = Program().parent_path() / "planted_dll.dll";
  ASSERT_TRUE(std::filesystem::exists(planted)) << planted;
  std::filesystem::copy_file(planted, folder_ / "winmm.dll");
  const harness::WindowId window =
      Start(Program().string(), 0,
            {"env", kJapaneseLocale,
             "WINEDLLOVERRIDES=winmm=n,b;winemenubuilder.exe=d;mscoree=d;mshtml=d", "wine"});
  EXPECT_EQ(PlantedDllsThatRan(folder_.Path()), "") << "loaded at start";
  ASSERT_NE(window, 0u);
  desktop_.MovePointer(kCreatedX + kPictureX, kCreatedY + kPictureY);
  ASSERT_TRUE(WaitForLog("timer-resolution 1")) << Log();
  EXPECT_EQ(PlantedDllsThatRan(folder_.Path()), "");
}

// DLLs that the program loads itself or that a message box brings, planted beside it all at
// once: none is loaded, from the start through a bounce and the runtime-error box of a save that
// fails. Left out are those that wine's own DLLs load: version.dll and shcore.dll (imported by
// wine's user32 and shlwapi), imm32.dll (loaded by wine's user32 with its first window) and
// windowscodecs.dll (by wine's gdiplus); wine takes them from the program's folder, honouring
// neither the exe's DependentLoadFlags nor a list of KnownDLLs. On Windows, imm32 and shcore are
// KnownDLLs, user32 does not import version.dll, and the load configuration keeps what the
// imports bring to the system folder (ItsLoadConfigurationKeepsImportedDllsToTheSystemFolder
// checks that it says so).
TEST_F(WindowsDesktopTest, SystemDllsPlantedBesideTheProgramAreNotLoaded) {
  const std::filesystem::path planted = Program().parent_path() / "planted_dll.dll";
  ASSERT_TRUE(std::filesystem::exists(planted)) << planted;
  std::string overrides = "WINEDLLOVERRIDES=winemenubuilder.exe=d;mscoree=d;mshtml=d";
  for (const char* name : {"gdiplus", "msimg32", "uxtheme", "winmm", "comctl32"}) {
    std::filesystem::copy_file(planted, folder_ / (std::string(name) + ".dll"));
    overrides += std::string(";") + name + "=n,b";
  }
  std::filesystem::create_directory(folder_ / "setting.dat");
  const harness::WindowId window =
      Start(Program().string(), 0, {"env", kJapaneseLocale, overrides, "wine"});
  ASSERT_NE(window, 0u);
  EXPECT_EQ(PlantedDllsThatRan(folder_.Path()), "") << "loaded at start";
  desktop_.MovePointer(kCreatedX + kPictureX, kCreatedY + kPictureY);
  ASSERT_TRUE(WaitForLog("timer-resolution 1")) << Log();
  desktop_.Tool({"xdotool", "click", "--repeat", "2", "--delay", "60", "1"});
  const harness::WindowId box = WaitForSecondWindow(window);
  ASSERT_NE(box, 0u) << "no runtime-error box for the save into a folder";
  EXPECT_EQ(PlantedDllsThatRan(folder_.Path()), "");
}

// The program imports only DLLs that Windows always takes from its own folder (its KnownDLLs),
// so that none can be planted beside it; any other is loaded from the system folder by path.
TEST(WindowsProgramTest, ImportsOnlyKnownDlls) {
  const std::filesystem::path program = WineTest::Program();
  if (!std::filesystem::exists(program)) GTEST_FAIL() << "no Windows program at " << program;
  const harness::CommandResult dump =
      harness::RunCommand({"x86_64-w64-mingw32-objdump", "-p", program.string()});
  ASSERT_EQ(dump.status, 0) << dump.err;
  // Windows 10's KnownDLLs (HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs).
  const std::set<std::string> known = {
      "advapi32.dll", "clbcatq.dll",  "combase.dll",  "comdlg32.dll", "coml2.dll",    "difxapi.dll",
      "gdi32.dll",    "gdiplus.dll",  "imagehlp.dll", "imm32.dll",    "kernel32.dll", "msctf.dll",
      "msvcrt.dll",   "normaliz.dll", "nsi.dll",      "ole32.dll",    "oleaut32.dll", "psapi.dll",
      "rpcrt4.dll",   "sechost.dll",  "setupapi.dll", "shcore.dll",   "shell32.dll",  "shlwapi.dll",
      "user32.dll",   "wldap32.dll",  "ws2_32.dll"};
  std::istringstream lines(dump.out);
  std::string line;
  int imports = 0;
  while (std::getline(lines, line)) {
    const std::string tag = "DLL Name: ";
    const std::size_t at = line.find(tag);
    if (at == std::string::npos) continue;
    std::string name = line.substr(at + tag.size());
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    ++imports;
    EXPECT_TRUE(known.count(name)) << name << " is imported but is no KnownDLL";
  }
  EXPECT_GT(imports, 0) << dump.out;
}

}  // namespace
}  // namespace wine_test

namespace wine_test {
namespace {

// The exe's load configuration asks Windows to resolve the DLLs that its imports bring from the
// system folder alone (DependentLoadFlags = LOAD_LIBRARY_SEARCH_SYSTEM32), before any of the
// program's code could say so.
TEST(WindowsProgramTest, ItsLoadConfigurationKeepsImportedDllsToTheSystemFolder) {
  std::ifstream in(WineTest::Program(), std::ios::binary);
  ASSERT_TRUE(in) << "no Windows program at " << WineTest::Program();
  const std::string image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto read = [&](std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int n = bytes - 1; n >= 0; --n) {
      value = value << 8 | static_cast<std::uint8_t>(image.at(at + static_cast<std::size_t>(n)));
    }
    return value;
  };
  const std::size_t header = read(0x3C, 4);
  ASSERT_EQ(image.substr(header, 4), std::string("PE\0\0", 4));
  const std::size_t optional = header + 24;
  ASSERT_EQ(read(optional, 2), 0x20Bu) << "not PE32+";
  const std::uint64_t rva = read(optional + 112 + 8 * 10, 4);
  const std::uint64_t size = read(optional + 112 + 8 * 10 + 4, 4);
  ASSERT_NE(rva, 0u) << "the image has no load configuration";
  // Up to DependentLoadFlags at offset 78 at least.
  EXPECT_GE(size, 80u);
  const std::size_t sections = optional + read(header + 20, 2);
  std::optional<std::size_t> at;
  for (std::uint64_t n = 0; n < read(header + 6, 2); ++n) {
    const std::size_t entry = sections + 40 * n;
    const std::uint64_t start = read(entry + 12, 4);
    if (rva >= start && rva < start + read(entry + 8, 4)) at = read(entry + 20, 4) + rva - start;
  }
  ASSERT_TRUE(at) << "the load configuration lies in no section";
  EXPECT_EQ(read(*at, 4), size) << "the structure's size and the directory's differ";
  constexpr std::uint64_t kSearchSystem32 = 0x800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
  EXPECT_EQ(read(*at + 78, 2), kSearchSystem32);
}

}  // namespace
}  // namespace wine_test
