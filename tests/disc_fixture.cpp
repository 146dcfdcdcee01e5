/*
 * Builds throw-away folder trees under the system temp folder for tests, and helpers around them.
 * TempDisc makes a uniquely named folder when constructed, write, makeFolder and writeCatalogue
 * put files and folders below it, and the destructor removes the whole tree. runUnprivileged
 * forks, drops to user and group 65534 when running as root, and passes the body's result back
 * through the child's exit status.
 */
#include "disc_fixture.h"

#include <sstream>

#include "disc/cp1251.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace testing_disc {

namespace fs = std::filesystem;

TempDisc::TempDisc() {
  std::string pattern = (fs::temp_directory_path() / "disc-catalog-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX inside the buffer, so pattern holds the created folder's name
  // afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  // mkdtemp creates the folder for its owner only; widening it to 0755 lets a child running as
  // nobody read and enter it.
  fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
}

TempDisc::~TempDisc() {
  // Errors are swallowed so the destructor never throws.
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void TempDisc::write(const std::string& relative, std::string_view bytes) const {
  const fs::path path = root_ / relative;
  fs::create_directories(path.parent_path());
  // trunc makes a rewrite replace the old bytes instead of leaving a longer old tail behind.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void TempDisc::makeFolder(const std::string& relative) const { fs::create_directories(root_ / relative); }

void TempDisc::writeCatalogue(const std::map<std::string, std::string>& files) const {
  for (const char* name : {"dbsoft.mob", "dbjava.mob", "dbinstruktion.mob", "dbMIDI.mob", "dbArticles.mob",
                           "Menu.mob", "AboutManual.mob", "AboutMIDI.mob"}) {
    const auto given = files.find(name);
    if (given != files.end() && given->second == "<none>") continue;
    write(std::string("DB/") + name, given == files.end() ? std::string() : given->second);
  }
}

int runUnprivileged(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    // Groups and group id must go before the user id, since once the user is nobody the process
    // may no longer change them; a failed drop exits 254.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(254);
    }
    // 253 stays the result when body throws; _exit then ends the child without running the
    // parent's atexit handlers or static destructors.
    int result = 253;
    try {
      result = body();
    } catch (...) {
    }
    ::_exit(result & 0xFF);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child killed by a signal reports 255; the child's `& 0xFF` makes a body result of 256 arrive
  // as 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

std::string cp(std::string_view utf8) { return disc::utf8ToCp1251(utf8); }

// A file that cannot be opened inserts no characters, so the result is empty.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace testing_disc
