#pragma once
// A disc held in memory: files by their paths below the root ("DB/dbsoft.mob"), their folders
// implied. For the fuzzers and for tests that need many small discs fast; the name rules are
// those of every disc.
#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include "disc/disc.h"

namespace disc {

// A file of bytes held in memory, which must outlive it.
class MemoryFile : public DiscFile {
 public:
  explicit MemoryFile(std::string_view bytes) : bytes_(bytes) {}
  uint64_t sizeHint() const override { return bytes_.size(); }
  size_t read(char* into, size_t size) override;
  void seek(uint64_t offset) override { position_ = static_cast<size_t>(std::min<uint64_t>(offset, bytes_.size())); }

 private:
  std::string_view bytes_;
  size_t position_ = 0;
};

class MemoryDisc : public Disc {
 public:
  // Paths are "/"-separated names as the disc spells them.
  explicit MemoryDisc(std::map<std::string, std::string> files);

  std::unique_ptr<DiscFile> open(const DiscPath& path) const override;
  std::vector<DiscEntry> list(const DiscPath& folder) const override;
  std::string identity() const override { return "memory"; }
  bool onHost() const override { return false; }

 protected:
  DiscPath rootPath() const override;
  Step step(const DiscPath& folder, const std::string& name) const override;

 private:
  std::map<std::string, std::string> files_;
  std::map<std::string, std::map<std::string, bool>> folders_;  // folder -> its entries -> is a folder
};

}  // namespace disc
