/*
 * Times the client as a whole process, from launch to the login prompt, against a bare window
 * program that draws the same number of frames. The content is packed first, then a local back-end
 * serves it, and one unmeasured client run fills the data folder. Each round then runs the client,
 * reads its frame count from its log and passes that count to the window program. The least time
 * and the least peak memory of each program over the rounds make the two ratios.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>

#include "bench/bench.h"
#include "runtime/core/error.h"
#include "runtime/core/numbers.h"
#include "runtime/core/text.h"
#include "runtime/os/files.h"
#include "tests/support/temp_folder.h"

// POSIX leaves it to the program to declare this variable; the children inherit the environment
// through it.
extern char** environ;

using namespace Runtime;

namespace {

constexpr int kRounds = 5;
// The screen that the client has unless its settings name another.
constexpr int kScreenWidth = 750;
constexpr int kScreenHeight = 1496;
constexpr double kStep = 0.1;

struct Finished {
  double seconds = 0;
  size_t peakBytes = 0;
};

// The programs that the release build puts beside this one.
Path Program(std::string_view name) { return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name; }

// Starts a program with both its output streams in one file and returns without waiting, so the
// caller has to reap the child. The first argument must be a path, as PATH is not searched.
pid_t Spawn(const std::vector<std::string>& arguments, const Path& output) {
  std::vector<char*> argv;
  // The pointers borrow from the argument strings, which outlive the call, and the null pointer
  // after them ends the list.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The actions run in the order they were added, so standard output is already the file when
  // standard error is made a copy of it.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t child = 0;
  // The error number is the return value here, not errno.
  const int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error) throw Error("Cannot start {}: {}", arguments[0], std::strerror(error));
  return child;
}

// Runs a program to its end, by the clock on the wall and with the most memory that it held at once.
Finished Run(const std::vector<std::string>& arguments, const Path& output) {
  timespec start{};
  timespec end{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t child = Spawn(arguments, output);
  int status = 0;
  rusage usage{};
  // wait4 reports on this child alone, whereas getrusage for all children would carry the largest
  // peak of earlier runs into later ones.
  if (wait4(child, &status, 0, &usage) != child) throw Error("Lost {}.", arguments[0]);
  clock_gettime(CLOCK_MONOTONIC, &end);
  // Death by a signal counts as a failure as well as a non-zero exit code, so a broken run never
  // enters the figures.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw Error("{} failed; its output is in {}:\n{}", arguments[0], output.string(), ReadFile(output));
  }
  // The nanosecond difference may be negative and still add up: from 1.9 to 3.1 seconds is 2 - 0.8
  // = 1.2. Linux gives the peak in kibibytes, hence the 1024.
  return {static_cast<double>(end.tv_sec - start.tv_sec) + static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9,
          static_cast<size_t>(usage.ru_maxrss) * 1024};
}

// The local stand-in for the servers, for as long as this lives.
class LocalServers {
 public:
  LocalServers(const Path& server, const Path& state) {
    m_Process =
        Spawn({Program("zuvi-backend"), "--content", server, "--state", state}, state.parent_path() / "backend");
    // The ports file is the sign that the back-end is up. It is polled every 10 milliseconds, with
    // no time limit.
    while (!ReadFileIfPresent(state / "ports")) {
      // With WNOHANG the result is 0 while the child runs, so anything else means that it has
      // ended or cannot be waited for.
      if (waitpid(m_Process, nullptr, WNOHANG) != 0) throw Error("The back-end did not start.");
      usleep(10'000);
    }
    // Takes the second field: "4000 4001" and a newline give "4001" once the loop below has cut
    // the trailing white space. A single field makes at() throw.
    port = Split(ReadFile(state / "ports"), ' ').at(1);
    while (!port.empty() && std::isspace(static_cast<unsigned char>(port.back()))) port.pop_back();
  }
  ~LocalServers() {
    kill(m_Process, SIGTERM);
    // Reaps the child, so that it has really gone before the destructor returns.
    waitpid(m_Process, nullptr, 0);
  }

  std::string port;

 private:
  pid_t m_Process = 0;
};

// The count in the client's line "Autoplay: m_goLoginButton shows after N frames."
int64_t FramesToGoal(const Path& log) {
  constexpr std::string_view kBefore = "Autoplay: m_goLoginButton shows after ";
  const std::string text = ReadFile(log);
  std::optional<int64_t> frames;
  if (const size_t start = text.find(kBefore); start != text.npos) {
    const std::string_view rest = std::string_view(text).substr(start + kBefore.size());
    // From "42 frames." this parses "42".
    frames = Parse<int64_t>(rest.substr(0, rest.find(" frames.")));
  }
  // A log without the line and a count that does not parse both end up here.
  if (!frames) throw Error("The client did not reach the login prompt:\n{}", text);
  return *frames;
}

}  // namespace

BENCH(StartUp) {
  const Testing::TempFolder temp;
  const Path package = temp / "zuvi.zip";
  // Run waits for the packer to exit, so the package and the server's folder are complete before
  // the back-end starts.
  Run({Program("zuvi-pack"), ZUVI_SOURCE_DIR "/content", "--package", package, "--server", temp / "server"},
      temp / "pack");
  std::filesystem::create_directory(temp / "state");
  // Declared after the temporary folder and so destroyed before it: the back-end stops while its
  // files are still there.
  const LocalServers backend(temp / "server", temp / "state");
  const std::string host = "127.0.0.1:" + backend.port;
  // Up to the login prompt, which ends the run before anybody taps it.
  const std::vector<std::string> client = {
      Program("zuvi"), "--app",
      package,         "--data",
      temp / "data",   "--headless",
      "--step",        fmt::format("{}", kStep),
      "--set",         "hosts.production=" + host,
      "--set",         "hosts.gateway=" + host,
      "--set",         "trustedCertificate=" + (temp / "state/certificate.pem").string(),
      "--set",         "autoplay=true",
      "--set",         "autoplay.goal=m_goLoginButton"};
  // The first start confirms the download and installs the bundles.
  Run(client, temp / "install");

  // Starting from the largest values lets the first round replace all four.
  double starting = HUGE_VAL;
  double bare = HUGE_VAL;
  size_t startingBytes = SIZE_MAX;
  size_t bareBytes = SIZE_MAX;
  for (int round = 0; round < kRounds; ++round) {
    const Finished started = Run(client, temp / "client");
    // Read before the next round, whose client run truncates the same log.
    const std::string frames = fmt::format("{}", FramesToGoal(temp / "client"));
    const Finished window =
        Run({Program("zuvi_bare_window"), frames, fmt::format("{}", kScreenWidth), fmt::format("{}", kScreenHeight)},
            temp / "window");
    // Other load on the machine mostly adds time, so the least is the steadiest figure. Each
    // minimum is taken separately, and a ratio may pair two different rounds.
    starting = std::min(starting, started.seconds);
    bare = std::min(bare, window.seconds);
    startingBytes = std::min(startingBytes, started.peakBytes);
    bareBytes = std::min(bareBytes, window.peakBytes);
  }
  Bench::Report("start to the login prompt / a bare window drawing as many frames, time", starting / bare, 1.7);
  Bench::Report("start to the login prompt / a bare window drawing as many frames, peak memory",
                static_cast<double>(startingBytes) / static_cast<double>(bareBytes), 1.45);
}
