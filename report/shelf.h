#pragma once
// A shelf of discs: the discs the command line names, each a disc's folder, an image file, or a
// folder that holds discs and images at any depth. Inside such a folder a folder with a DB folder
// is a disc (nothing below it is looked at); a file is an image when its name says it may be one
// (.iso, .bin, .img, .mdf, .nrg, .cue; what it is is still read from its content), and an image
// that a cue sheet beside it names is read through the sheet alone. Links are followed only while
// they stay inside the folder given, and no folder is walked twice.
#include <cstdio>
#include <string>
#include <vector>

namespace report {

// The discs in the order given, each folder's in name order. A location that cannot be read is
// one line on `err`, and the rest goes on.
std::vector<std::string> discsOnShelf(const std::vector<std::string>& locations, std::FILE* err);

// A disc's folder: it holds a DB folder (any letter case).
bool isDiscFolder(const std::string& folder);

}  // namespace report
