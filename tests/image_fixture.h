#pragma once
// Disc images made at test time: xorriso writes ISO files of a folder, the test tool turns one
// into raw sectors with a cue sheet and into a Nero image.
#include <cstdint>
#include <filesystem>
#include <functional>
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

// Byte surgery on an ISO's bytes: a both-endian 32-bit number at `at`; the folder record of
// `name` as the plain ISO tree spells it ("DBSOFT.MOB;1", "DATA"); a copy of the image beside it
// (".damaged.iso") with `change` made to its bytes.
void put733(std::string& image, size_t at, uint32_t value);
size_t recordOf(const std::string& image, const std::string& name);
std::filesystem::path patched(const std::filesystem::path& iso, const std::function<void(std::string&)>& change);

}  // namespace testing_images
