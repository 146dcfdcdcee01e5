#pragma once
// A FIFO that tells whether anything opened it: the proof that a name a disc gives was never opened.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace testing_fifo {

// Watches a FIFO: should anything open it to read, that is seen, and let go at once (its writer
// closes, the reader reads the end) so that the test ends to say so rather than hang.
class FifoWatch {
 public:
  explicit FifoWatch(std::filesystem::path path) : path_(std::move(path)) {
    ::mkfifo(path_.c_str(), 0600);
    watcher_ = std::jthread([this](std::stop_token stop) {
      while (!stop.stop_requested()) {
        // With O_NONBLOCK, opening the write end fails (ENXIO) while no reader holds it.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          opened_ = true;
          ::close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  bool opened() const { return opened_; }

 private:
  std::filesystem::path path_;
  std::atomic<bool> opened_{false};
  std::jthread watcher_;
};

}  // namespace testing_fifo
