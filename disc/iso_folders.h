#pragma once
// The folders of an ISO 9660 file system, read from the image's sectors with every length
// checked against the record, the sector and the image it lies in: the Joliet tree where the disc
// has one, else the primary tree with its Rock Ridge names and links where they are recorded,
// else its plain names.
#include <cstdint>
#include <optional>
#include <vector>

#include "disc/image_source.h"

namespace disc {

// The volume described from sector 16 on; nullopt when there is no ISO 9660 file system.
std::optional<IsoVolume> readIsoVolume(ImageSource& source);

// The source with its volume; nullopt when it holds none.
std::optional<OpenedImage> withIsoVolume(std::unique_ptr<ImageSource> source);

// The entries of the folder of `size` bytes at `extent`, its "." and ".." left out and the rest
// finished by finishEntries; nullopt when the folder cannot be read. A record that does not fit
// its sector ends that sector: the records after it cannot be found.
std::optional<std::vector<ImageEntry>> readIsoFolder(ImageSource& source, const IsoVolume& volume, uint32_t extent,
                                                     uint64_t size);

}  // namespace disc
