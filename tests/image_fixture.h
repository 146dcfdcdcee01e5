#pragma once
// Disc images made at test time: xorriso writes ISO files of a folder, the test tool turns one
// into raw sectors with a cue sheet and into a Nero image.
#include <filesystem>
#include <string>
#include <vector>

namespace testing_images {

// xorriso's options for the kinds the tests use.
inline const std::vector<std::string> kJolietAndRockRidge = {"-J", "-R"};
inline const std::vector<std::string> kJolietOnly = {"-J", "--norock"};
inline const std::vector<std::string> kRockRidgeOnly = {"-R"};
inline const std::vector<std::string> kPlainLevel1 = {"--norock"};

// Writes an ISO of `folder` to `iso`; throws when xorriso fails.
void makeIso(const std::filesystem::path& folder, const std::filesystem::path& iso, const std::vector<std::string>& options);
// The same ISO as raw sectors of `mode` (1, or 2 for mode 2 form 1) with a cue sheet; returns the sheet.
std::filesystem::path makeRaw(const std::filesystem::path& iso, int mode);
// The same ISO as a Nero image of `kind`: "at-start" (the sectors start the file), "dao-raw" (raw
// frames after a pre-gap, a DAO table) or "v1-after-head" (sectors after a header, version 1 tables).
std::filesystem::path makeNero(const std::filesystem::path& iso, const std::string& kind);

}  // namespace testing_images
