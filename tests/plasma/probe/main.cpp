// kwin_probe: the Plasma tests' hands and eyes in a KWin session, run as the session's own user
// (KWin grants its screenshots and its fake input to a program by its desktop entry, and cannot
// read the file of a program that root runs).
//
//   kwin_probe shot X Y WIDTH HEIGHT   a picture of that area of the screen, a binary PPM on
//                                      stdout
//   kwin_probe script                  runs the KWin script read from stdin, in which
//                                      report(text) hands text back; prints what it reported
//   kwin_probe input                   a pointer and keys, driven by commands on stdin
//                                      (tests/plasma/probe/fake_input.h)
//
// Exit status 0 on success, 1 with a message on stderr otherwise, 2 for a bad command line.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/plasma/probe/fake_input.h"
#include "tests/plasma/probe/kwin_script.h"
#include "tests/plasma/probe/screenshot.h"
#include "tests/plasma/probe/session_bus.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 5 && args[0] == "shot") {
      kwin_probe::SessionBus bus;
      const std::string ppm = kwin_probe::ScreenArea(bus, std::stoi(args[1]), std::stoi(args[2]),
                                                     std::stoi(args[3]), std::stoi(args[4]));
      std::fwrite(ppm.data(), 1, ppm.size(), stdout);
      return 0;
    }
    if (args.size() == 1 && args[0] == "script") {
      const std::string body(std::istreambuf_iterator<char>(std::cin), {});
      kwin_probe::SessionBus bus;
      std::cout << kwin_probe::RunKWinScript(bus, body);
      return 0;
    }
    if (args.size() == 1 && args[0] == "input") return kwin_probe::ServeFakeInput();
  } catch (const std::exception& error) {
    std::cerr << "kwin_probe: " << error.what() << "\n";
    return 1;
  }
  std::cerr << "usage: kwin_probe shot X Y WIDTH HEIGHT | kwin_probe script < SCRIPT | "
               "kwin_probe input\n";
  return 2;
}
