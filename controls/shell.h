#pragma once
// The desktop's "open" action, for a disc path (".\Data\Soft\Prog") or a web address. Results
// are never examined: what the desktop does with the request, messages included, is its own.
//
// Disc paths are mapped and confined by the disc: a path that would leave the disc is
// never handed on; one that does not exist is handed on as mapped, so that the desktop says so.
// A disc image has no host paths: the desktop is handed a copy of the folder (image_copy.h), once
// it is whole; the call returns while it is made.
// Web addresses are handed on only when they are http or https. Nothing goes through a command
// shell. Tests install a recorder instead.
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "controls/image_copy.h"
#include "disc/disc.h"

namespace controls {

class Shell {
 public:
  using Whole = std::function<void(const std::filesystem::path&)>;
  virtual ~Shell() = default;
  virtual void openDiscPath(std::string_view windowsPath) = 0;
  virtual void openAddress(const QString& address) = 0;
  // The disc folder as a folder of the host, for a program that is handed its files: the folder
  // itself on a folder disc, at once; from an image the copy Enter opens, once it is whole.
  // Nothing is called for a path that is no folder of the disc.
  virtual void folderOnHost(std::string_view /*windowsPath*/, Whole /*whole*/) {}
};

class DesktopShell : public Shell {
 public:
  explicit DesktopShell(std::shared_ptr<const disc::Disc> disc);
  void openDiscPath(std::string_view windowsPath) override;
  void openAddress(const QString& address) override;
  void folderOnHost(std::string_view windowsPath, Whole whole) override;

 private:
  // The folder `path` of the disc on the host: itself, at once, or from an image its copy, once whole.
  void onHost(const disc::DiscPath& path, Whole whole);
  std::shared_ptr<const disc::Disc> disc_;
  ImageCopies copies_;
};

void setShell(std::unique_ptr<Shell> shell);
Shell& shell();

}  // namespace controls
