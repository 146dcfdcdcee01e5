#pragma once
// A shelf of discs: the discs the command line names, each a disc's folder, an image file, or a
// folder that holds discs and images at any depth. Inside such a folder a folder with
// DB\Menu.mob (any letter case) is a disc, as the window needs (nothing below it is looked at;
// one with DB but no Menu.mob is said and passed over); a file is an image when its name says it may be one
// (.iso, .bin, .img, .mdf, .nrg, .cue in any letter case; what it is is still read from its
// content), and an image that a cue sheet beside it names is read through the sheet alone. Links
// are followed only while they stay inside the folder given, and no folder is walked twice. The
// walk enters each folder once, by its handle, so its cost is linear in what it visits; folders
// deeper than kMaxShelfDepth are not looked into.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace report {

inline constexpr int kMaxShelfDepth = 64;

struct Shelf {
  std::vector<std::string> discs;  // in the order given, each folder's in name order
  size_t passedOver = 0;           // locations left out, each said in one line
};

// The discs of `locations`. Whatever is passed over (a location that is not there, a folder that
// cannot be read, a link leading out of the folder given, a pipe or device named as an image,
// folders too deep) is one line on `err`, and the rest goes on.
Shelf discsOnShelf(const std::vector<std::string>& locations, std::FILE* err);

// A disc's folder: it holds DB\Menu.mob (any letter case).
bool isDiscFolder(const std::string& folder);

// One line on `err`: `location` and why it was passed over (a reason that begins with the
// location already says it once), control characters shown escaped.
void sayPassedOver(std::FILE* err, std::string_view location, std::string_view why);

}  // namespace report
