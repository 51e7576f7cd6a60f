#include "tests/support/virtual_display.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

namespace Testing {

using namespace Runtime;

VirtualDisplay::VirtualDisplay() {
  int ends[2];
  if (pipe(ends) != 0) throw Error("Cannot make a pipe.");
  const std::string report = std::to_string(ends[1]);
  const std::string size = fmt::format("{}x{}x24", kWidth, kHeight);
  if (fork() == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);  // it would complain at its end that its folder is gone
    execlp("Xvfb", "Xvfb", "-displayfd", report.c_str(), "-screen", "0", size.c_str(), "-fbdir",
           m_Folder.Path().c_str(), "-noreset", "-nolisten", "tcp", nullptr);
    _exit(EXIT_FAILURE);
  }
  close(ends[1]);
  // The server writes its number once it is ready.
  std::string name = ":";
  for (char digit; read(ends[0], &digit, 1) == 1 && digit != '\n';) name += digit;
  close(ends[0]);
  if (name == ":") throw Error("Cannot start Xvfb.");
  setenv("DISPLAY", name.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
}

void VirtualDisplay::Do(const std::string& actions) const {
  if (std::system(("xdotool " + actions).c_str()) != 0) throw Error("xdotool failed to {}.", actions);
}

void VirtualDisplay::UseKeyboardLayout(const std::string& layout) const {
  if (std::system(("setxkbmap " + layout).c_str()) != 0) throw Error("setxkbmap failed to set {}.", layout);
}

Color32 VirtualDisplay::Pixel(int x, int y) const {
  // The file ends with the pixels: blue, green, red and a spare byte each.
  const Bytes file = ReadFile(m_Folder / "Xvfb_screen0");
  const auto* pixel = reinterpret_cast<const uint8_t*>(&file.at(file.size() - ((kHeight - y) * kWidth - x) * 4));
  return {pixel[2], pixel[1], pixel[0]};
}

}  // namespace Testing
