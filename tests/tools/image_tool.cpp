// Turns an ISO file (2,048-byte sectors) into the other kinds of disc image, for the tests:
//   image_tool raw 1|2 IN.iso OUT.bin OUT.cue   raw 2,352-byte sectors, mode 1 or mode 2 form 1,
//                                               with a cue sheet naming OUT.bin
//   image_tool nrg KIND IN.iso OUT.nrg          a Nero image of one of three kinds:
//     at-start       the 2,048-byte sectors start the file; a version 2 track-at-once table
//     dao-raw        raw mode 1 frames after a pre-gap of 150 empty frames; a version 2 DAO table
//     v1-after-head  2,048-byte sectors after 307,200 bytes of header; version 1 tables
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

// The ISO's sector `sector` as a raw frame of `mode` (1, or 2 for mode 2 form 1).
std::string frameOf(const std::vector<char>& data, size_t sector, int mode) {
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
  return std::string(frame, sizeof frame);
}

int raw(int mode, const char* iso, const char* bin, const char* cue) {
  const std::vector<char> data = readAll(iso);
  std::ofstream out(bin, std::ios::binary);
  for (size_t sector = 0; sector * 2048 < data.size(); ++sector) out << frameOf(data, sector, mode);
  std::ofstream sheet(cue);
  std::string name = bin;
  if (const size_t slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
  sheet << "FILE \"" << name << "\" BINARY\r\n  TRACK 01 MODE" << mode << "/2352\r\n    INDEX 01 00:00:00\r\n";
  return out && sheet ? 0 : 1;
}

int nrg(const std::string& kind, const char* iso, const char* path) {
  const std::vector<char> data = readAll(iso);
  std::string image, tables;
  if (kind == "at-start") {
    image.assign(data.begin(), data.end());
    tables = "ETN2";
    putBigEndian(tables, 32, 4);
    putBigEndian(tables, 0, 8);            // the track's first byte
    putBigEndian(tables, data.size(), 8);  // its length in bytes
    putBigEndian(tables, 0, 4);            // mode 1, 2,048-byte sectors
    putBigEndian(tables, 0, 4);            // its first sector
    putBigEndian(tables, 0, 8);
  } else if (kind == "dao-raw") {
    image.assign(150 * 2352, '\0');  // index 0: the pre-gap
    for (size_t sector = 0; sector * 2048 < data.size(); ++sector) image += frameOf(data, sector, 1);
    std::string dao;
    putBigEndian(dao, 22 + 42, 4);
    dao += std::string(14, '\0');  // no UPC
    dao += std::string(2, '\0');   // TOC type
    dao += "\x01\x01";             // first and last track
    dao += std::string(12, '\0');  // no ISRC
    putBigEndian(dao, 2352, 2);
    putBigEndian(dao, 0x05, 2);  // mode 1, raw
    putBigEndian(dao, 0, 2);
    putBigEndian(dao, 0, 8);               // index 0
    putBigEndian(dao, 150 * 2352, 8);      // index 1
    putBigEndian(dao, image.size(), 8);    // the end
    tables = "DAOX";
    putBigEndian(tables, dao.size(), 4);
    tables += dao;
  } else if (kind == "v1-after-head") {
    image.assign(307200, '\0');
    image.append(data.begin(), data.end());
    tables = "ETNF";
    putBigEndian(tables, 20, 4);
    putBigEndian(tables, 307200, 4);
    putBigEndian(tables, data.size(), 4);
    putBigEndian(tables, 0, 4);
    putBigEndian(tables, 0, 4);
    putBigEndian(tables, 0, 4);
  } else {
    return 2;
  }
  tables += "END!";
  putBigEndian(tables, 0, 4);
  const uint64_t chunksAt = image.size();
  if (kind == "v1-after-head") {
    tables += "NERO";
    putBigEndian(tables, chunksAt, 4);
  } else {
    tables += "NER5";
    putBigEndian(tables, chunksAt, 8);
  }
  std::ofstream out(path, std::ios::binary);
  out << image << tables;
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "raw" && argc == 6) return raw(std::atoi(argv[2]), argv[3], argv[4], argv[5]);
  if (command == "nrg" && argc == 5) return nrg(argv[2], argv[3], argv[4]);
  std::cerr << "usage: image_tool raw 1|2 IN.iso OUT.bin OUT.cue | image_tool nrg KIND IN.iso OUT.nrg\n";
  return 2;
}
