// Turns an ISO file (2,048-byte sectors) into the other kinds of disc image, for the tests:
//   image_tool raw 1|2 IN.iso OUT.bin OUT.cue   raw 2,352-byte sectors, mode 1 or mode 2 form 1,
//                                               with a cue sheet naming OUT.bin
//   image_tool nrg IN.iso OUT.nrg               a Nero image (version 2 tables after the track)
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<char> readAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint8_t bcd(int value) { return static_cast<uint8_t>(((value / 10) << 4) | (value % 10)); }

void putBigEndian(std::string& out, uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

int raw(int mode, const char* iso, const char* bin, const char* cue) {
  const std::vector<char> data = readAll(iso);
  std::ofstream out(bin, std::ios::binary);
  for (size_t sector = 0; sector * 2048 < data.size(); ++sector) {
    char frame[2352] = {};
    std::memset(frame + 1, 0xFF, 10);  // sync: 00, ten FF, 00
    const int address = static_cast<int>(sector) + 150;
    frame[12] = static_cast<char>(bcd(address / (75 * 60)));
    frame[13] = static_cast<char>(bcd(address / 75 % 60));
    frame[14] = static_cast<char>(bcd(address % 75));
    frame[15] = static_cast<char>(mode);
    const size_t start = mode == 1 ? 16 : 24;  // mode 2 form 1: an 8-byte subheader first
    if (mode == 2) frame[18] = frame[22] = 0x08;  // form 1, data
    std::memcpy(frame + start, data.data() + sector * 2048, std::min<size_t>(2048, data.size() - sector * 2048));
    out.write(frame, sizeof frame);
  }
  std::ofstream sheet(cue);
  std::string name = bin;
  if (const size_t slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
  sheet << "FILE \"" << name << "\" BINARY\r\n  TRACK 01 MODE" << mode << "/2352\r\n    INDEX 01 00:00:00\r\n";
  return out && sheet ? 0 : 1;
}

int nrg(const char* iso, const char* path) {
  const std::vector<char> data = readAll(iso);
  std::string tables = "ETN2";
  putBigEndian(tables, 32, 4);
  putBigEndian(tables, 0, 8);            // the track's first byte
  putBigEndian(tables, data.size(), 8);  // its length in bytes
  putBigEndian(tables, 0, 4);            // mode 1, 2,048-byte sectors
  putBigEndian(tables, 0, 4);            // its first sector
  putBigEndian(tables, 0, 8);
  tables += "END!";
  putBigEndian(tables, 0, 4);
  tables += "NER5";
  putBigEndian(tables, data.size(), 8);  // where the tables start
  std::ofstream out(path, std::ios::binary);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  out << tables;
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "raw" && argc == 6) return raw(std::atoi(argv[2]), argv[3], argv[4], argv[5]);
  if (command == "nrg" && argc == 4) return nrg(argv[2], argv[3]);
  std::cerr << "usage: image_tool raw 1|2 IN.iso OUT.bin OUT.cue | image_tool nrg IN.iso OUT.nrg\n";
  return 2;
}
