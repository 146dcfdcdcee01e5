#pragma once
// A disc that is a folder on the host: a mounted CD, a copy on a stick or a share. Its Windows
// paths map onto the host's file system below the root. Links are followed only where their real
// location lies inside the root's real location; a link that leads off the disc (or dangles) is
// outside, exactly like "..\..\"; links that stay on the disc are followed.
#include <filesystem>
#include <string>
#include <string_view>

#include "disc/disc.h"

namespace disc {

class FolderDisc : public Disc {
 public:
  explicit FolderDisc(std::filesystem::path root);

  std::unique_ptr<DiscFile> open(const DiscPath& path) const override;
  std::vector<DiscEntry> list(const DiscPath& folder) const override;
  std::vector<DiscEntry> linksLeaving(const DiscPath& folder) const override;
  std::string identity() const override { return realRoot_; }
  bool onHost() const override { return true; }
  std::optional<std::filesystem::path> hostPath(const DiscPath& path) const override;

  const std::filesystem::path& root() const { return root_; }

 protected:
  DiscPath rootPath() const override;
  Step step(const DiscPath& folder, const std::string& name) const override;
  std::any placeBelow(const DiscPath& at, const std::string& name) const override;

 private:
  // A path's place: its host path (empty for one outside the disc).
  const std::filesystem::path& hostOf(const DiscPath& path) const;
  bool leadsInside(const std::filesystem::path& link) const;

  std::filesystem::path root_;
  std::string realRoot_;  // the root with every link resolved
};

}  // namespace disc
