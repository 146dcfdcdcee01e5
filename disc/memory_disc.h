#pragma once
// A disc held in memory: files by their paths below the root ("DB/dbsoft.mob"), their folders
// implied. For the fuzzers and for tests that need many small discs fast; the name rules are
// those of every disc.
#include <map>
#include <string>

#include "disc/disc.h"

namespace disc {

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
