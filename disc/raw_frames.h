#pragma once
// Images read by their frames: an ISO file of 2,048-byte sectors; a raw image without its cue
// sheet (.bin, .img, .mdf), 2,352-byte frames of mode 1 or mode 2 form 1, or 2,336-byte mode 2
// frames, its sectors found by the frames' own headers; the track a cue sheet names; and the
// tracks of a Nero image.
#include <filesystem>
#include <memory>

#include "disc/cue_sheet.h"
#include "disc/image_bytes.h"
#include "disc/image_source.h"

namespace disc {

// nullopt when the bytes hold no ISO 9660 file system in 2,048-byte sectors from their start.
std::optional<OpenedImage> openIsoFile(std::shared_ptr<const ImageBytes> bytes);

// nullopt when the bytes are no raw image of an ISO 9660 disc.
std::optional<OpenedImage> openRawFrames(std::shared_ptr<const ImageBytes> bytes);

// The data track a cue sheet names: its file beside the sheet, a regular file opened without
// following a link; nullopt when it is none or holds no ISO 9660 file system.
std::optional<OpenedImage> openCueTrack(const std::filesystem::path& sheet, const CueTrack& track);

// A Nero image: the first data track its tables name that holds an ISO 9660 file system, in any of
// the frame sizes above or in 2,048-byte sectors; nullopt when there is none or the tables are damaged.
std::optional<OpenedImage> openNeroImage(std::shared_ptr<const ImageBytes> bytes);

}  // namespace disc
