#pragma once
// A throw-away disc folder for tests, removed again when the fixture goes.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace testing_disc {

class TempDisc {
 public:
  TempDisc();
  ~TempDisc();
  TempDisc(const TempDisc&) = delete;
  TempDisc& operator=(const TempDisc&) = delete;

  const std::filesystem::path& root() const { return root_; }

  // Writes `bytes` to the file at `relative` ("/" separated), making its folders.
  void write(const std::string& relative, std::string_view bytes) const;
  void makeFolder(const std::string& relative) const;

  // The eight catalogue files under DB/, empty unless `files` gives their bytes (keyed by file name
  // as the loader asks for it, e.g. "dbsoft.mob"). A value of "<none>" leaves the file out.
  void writeCatalogue(const std::map<std::string, std::string>& files) const;

 private:
  std::filesystem::path root_;
};

// Runs `body` in a child process as an unprivileged user (nobody, when the tests run as root, as
// CI does: permissions do not bite root) and returns its result, 0..255.
int runUnprivileged(const std::function<int()>& body);

// windows-1251 bytes of UTF-8 text, for readable test data.
std::string cp(std::string_view utf8);

// The bytes of a file of the host; empty where there is none.
std::string readFile(const std::filesystem::path& path);

}  // namespace testing_disc
