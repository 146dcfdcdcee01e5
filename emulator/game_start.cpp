#include "emulator/game_start.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace emulator {
namespace {

constexpr size_t kKeptOutput = 8192;  // the tail of the output the last line is found in

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void runChild(const char* program, char* const* argv, char* const* envp, const char* folder, int output, int devNull,
                           int status, int gamePid) {
  ::setsid();
  // The game is the grandchild: the first child's end gives it to init. Its number goes back, for
  // its end to be seen (its output may end long before it does).
  const pid_t game = ::fork();
  if (game > 0) {
    const ssize_t told = ::write(gamePid, &game, sizeof game);
    (void)told;
    ::_exit(0);
  }
  int error = game < 0 ? errno : 0;
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int s = 1; s < NSIG; ++s) {
    if (s != SIGKILL && s != SIGSTOP) ::signal(s, SIG_DFL);
  }
  // Once its output is let go, a write to it fails rather than ending the game.
  ::signal(SIGPIPE, SIG_IGN);
  if (error == 0 && (::chdir(folder) != 0 || ::dup2(devNull, 0) < 0 || ::dup2(output, 1) < 0 || ::dup2(output, 2) < 0)) {
    error = errno;
  } else if (error == 0) {
    ::execve(program, argv, envp);
    error = errno;
  }
  const ssize_t ignored = ::write(status, &error, sizeof error);
  (void)ignored;
  ::_exit(127);
}

}  // namespace

std::string lastLineOf(std::string_view output) {
  std::string said;
  size_t start = 0;
  while (start < output.size()) {
    const size_t end = std::min(output.find_first_of("\r\n", start), output.size());
    std::string_view line = output.substr(start, end - start);
    start = end + 1;
    const size_t indent = line.find_first_not_of(" \t");
    if (indent == std::string_view::npos) continue;
    line.remove_prefix(indent);
    while (line.back() == ' ' || line.back() == '\t') line.remove_suffix(1);
    if (indent > 0 && (line.starts_with("at ") || line.starts_with("..."))) continue;  // a Java stack frame
    said = std::string(line);
  }
  return said;
}

GameStart::GameStart(const Command& command, const Environment& environment) {
  // Everything the child needs is made before it is forked.
  std::vector<std::string> words;
  words.push_back(command.program.filename().string());
  words.insert(words.end(), command.arguments.begin(), command.arguments.end());
  std::vector<char*> argv, envp;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> entries = environment.entries();
  for (std::string& e : entries) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string program = command.program.string(), folder = command.folder.string();

  int output[2] = {-1, -1}, status[2] = {-1, -1}, gamePid[2] = {-1, -1};
  const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (devNull < 0 || ::pipe2(output, O_CLOEXEC) != 0 || ::pipe2(status, O_CLOEXEC) != 0 || ::pipe2(gamePid, O_CLOEXEC) != 0) {
    outcome_.error = errno;
    for (int fd : {devNull, output[0], output[1], status[0], status[1], gamePid[0], gamePid[1]}) closeFd(fd);
    return;
  }
  const pid_t child = ::fork();
  if (child == 0) runChild(program.c_str(), argv.data(), envp.data(), folder.c_str(), output[1], devNull, status[1], gamePid[1]);
  const int forkError = errno;
  ::close(devNull);
  closeFd(output[1]);
  closeFd(status[1]);
  closeFd(gamePid[1]);
  if (child < 0) {
    outcome_.error = forkError;
    for (int* fd : {&output[0], &status[0], &gamePid[0]}) closeFd(*fd);
    return;
  }
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid_t game = -1;
  while (::read(gamePid[0], &game, sizeof game) < 0 && errno == EINTR) {
  }
  closeFd(gamePid[0]);
  // The status pipe closes as the program is executed, or carries why it was not.
  int error = 0;
  ssize_t got;
  while ((got = ::read(status[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  closeFd(status[0]);
  if (got == static_cast<ssize_t>(sizeof error)) {
    outcome_.error = error;
    closeFd(output[0]);
    return;
  }
  outcome_.started = true;
  startedAt_ = std::chrono::steady_clock::now();
  // Read as it comes, never waited on: what the emulator starts may hold its output open long
  // after the emulator itself has ended.
  ::fcntl(output[0], F_SETFL, ::fcntl(output[0], F_GETFL) | O_NONBLOCK);
  output_ = output[0];
  game_ = game;
  // Its end is seen through a descriptor of the process; where the kernel has none, by asking for it.
  // (Through syscall(): bookworm's <sys/pidfd.h> declares pidfd_open without C linkage.)
  ended_ = game > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, game, 0)) : -1;
}

GameStart::~GameStart() {
  closeFd(output_);
  closeFd(ended_);
}

bool GameStart::gone() const {
  if (ended_ >= 0) {
    pollfd wait{ended_, POLLIN, 0};
    return ::poll(&wait, 1, 0) > 0;
  }
  return game_ <= 0 || (::kill(game_, 0) != 0 && errno == ESRCH);
}

const Started& GameStart::watch(std::chrono::milliseconds seconds, std::stop_token stop) {
  if (!outcome_.started) return outcome_;
  const auto until = startedAt_ + seconds;
  std::string kept;
  char block[4096];
  while (!stop.stop_requested()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    // The output as it comes, and the process's end (its descriptor turns readable).
    pollfd wait[2] = {{output_, POLLIN, 0}, {ended_, POLLIN, 0}};
    const int ready = ::poll(wait, 2, static_cast<int>(std::min<long long>(left, 100)));
    if (ready < 0 && errno != EINTR) break;
    if (output_ >= 0 && (wait[0].revents & (POLLIN | POLLHUP))) {
      const ssize_t n = ::read(output_, block, sizeof block);
      if (n > 0) {
        kept.append(block, static_cast<size_t>(n));
        if (kept.size() > 2 * kKeptOutput) kept.erase(0, kept.size() - kKeptOutput);
        continue;
      }
      if (n == 0 || (errno != EINTR && errno != EAGAIN)) closeFd(output_);  // its output ended; the process may go on
    }
    if (gone()) {
      outcome_.endedAtOnce = true;
      // What it wrote just before it ended.
      while (output_ >= 0) {
        const ssize_t n = ::read(output_, block, sizeof block);
        if (n <= 0) break;
        kept.append(block, static_cast<size_t>(n));
      }
      outcome_.lastLine = lastLineOf(kept);
      break;
    }
  }
  closeFd(output_);
  closeFd(ended_);
  return outcome_;
}

}  // namespace emulator
