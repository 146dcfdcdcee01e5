#pragma once
// A cue sheet, as far as reading its disc needs it: the file of its first data track and how that
// track's frames lie in it. A sheet could name any file of the host (a device, a FIFO that never
// answers, another user's file, a link to any of them): only a name without a folder, of a
// regular file beside the sheet, is taken, and the file is opened without following a link.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace disc {

bool looksLikeCueSheet(const std::filesystem::path& file);

// The first data track of a sheet: its FILE, the bytes of its frames, and the frame its INDEX 01
// starts at in that file.
struct CueTrack {
  std::string file;  // as the sheet names it
  uint32_t frameBytes = 0;
  uint64_t startFrame = 0;
};

// nullopt when the sheet names no data track, or names its file with a folder, a drive or "..".
std::optional<CueTrack> cueSheetDataTrack(const std::filesystem::path& sheet);

}  // namespace disc
