/*
 * Builds disc images for the tests by running shell commands. makeIso has xorriso write an ISO of
 * a folder, and makeRaw and makeNero pass that ISO to the program named by IMAGE_TOOL, which
 * writes its output beside the ISO under a changed extension. put733, recordOf and patched edit an
 * ISO's bytes in memory and save the result as a copy. Every command goes through run, which
 * throws if the command fails. Every path is single-quoted for the shell.
 */
#include "image_fixture.h"

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_images {
namespace {

namespace fs = std::filesystem;

// Each embedded quote closes the quoting, adds an escaped quote and reopens it, so it's becomes
// 'it'\''s'.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// std::system answers -1 where it could not wait for the command (its status lost to another
// waiter in this process, which holds the window tests' libraries): the command is run once more.
// A status the command gave is never retried, and is said in the failure.
void run(const std::string& command) {
  int status = std::system(command.c_str());
  if (status == -1) status = std::system(command.c_str());
  if (status != 0) {
    throw std::runtime_error("failed (status " + std::to_string(status) + ", " + std::strerror(errno) + "): " + command);
  }
}

}  // namespace

void makeIso(const fs::path& folder, const fs::path& iso, const std::vector<std::string>& options) {
  std::string command = "xorriso -as mkisofs -quiet -V TESTDISC";
  for (const std::string& option : options) command += " " + option;
  // xorriso's error output is thrown away, so a failure shows up only as the command and its
  // status in run's exception.
  run(command + " -o " + quoted(iso.string()) + " " + quoted(folder.string()) + " 2>/dev/null");
}

fs::path makeRaw(const fs::path& iso, int mode) {
  fs::path bin = iso, cue = iso;
  // For disc.iso and mode 2 the outputs are disc.mode2.bin and disc.mode2.cue; only the cue
  // sheet's path is returned.
  bin.replace_extension(".mode" + std::to_string(mode) + ".bin");
  cue.replace_extension(".mode" + std::to_string(mode) + ".cue");
  run(std::string(IMAGE_TOOL) + " raw " + std::to_string(mode) + " " + quoted(iso.string()) + " " + quoted(bin.string()) +
      " " + quoted(cue.string()));
  return cue;
}

fs::path makeNero(const fs::path& iso, const std::string& kind) {
  fs::path nrg = iso;
  nrg.replace_extension("." + kind + ".nrg");
  run(std::string(IMAGE_TOOL) + " nrg " + kind + " " + quoted(iso.string()) + " " + quoted(nrg.string()));
  return nrg;
}

// The value goes little-endian into the first four bytes and big-endian into the next four, so
// 0x0102 becomes 02 01 00 00 00 00 01 02; operator[] is unchecked, so at + 8 must not pass the
// image's size.
void put733(std::string& image, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    image[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    image[at + 7 - i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

size_t recordOf(const std::string& image, const std::string& name) {
  // The search starts at byte 17 × 2048, past the primary descriptor in sector 16, and takes the
  // first match; the name begins 33 bytes into its record, hence at - 33.
  const size_t at = image.find(name, 17 * 2048);
  if (at == std::string::npos) throw std::runtime_error("no record " + name);
  return at - 33;
}

fs::path patched(const fs::path& iso, const std::function<void(std::string&)>& change) {
  std::ifstream in(iso, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  change(bytes);
  fs::path out = iso;
  // disc.iso gives disc.damaged.iso, truncated and rewritten on every call.
  out.replace_extension(".damaged.iso");
  std::ofstream(out, std::ios::binary | std::ios::trunc) << bytes;
  return out;
}

}  // namespace testing_images
