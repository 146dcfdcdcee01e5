// A BIN/CUE pair is read from the file its sheet names, whatever the sheet itself is called; a
// sheet naming anything but a plain file beside it is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "disc/catalogue_error.h"
#include "disc/disc.h"
#include "disc_fixture.h"
#include "image_fixture.h"

namespace {

namespace fs = std::filesystem;

// One case of the suite: the test's name, how to lay the track and its sheet out, and whether
// openDisc must accept the result.
struct Sheet {
  const char* name;
  // Lays the track (`bin`, raw mode 1 frames of a disc whose DB holds Menu.mob) out in `dir`;
  // returns the sheet's text.
  std::string (*lay)(const fs::path& dir, const fs::path& bin);
  // True where the sheet must open and show the catalogue; false where openDisc must throw
  // CatalogueError.
  bool opens;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const Sheet& s, std::ostream* os) { *os << s.name; }

// A sheet naming `file` exactly as given, as one BINARY file holding a single MODE1/2352 data
// track from 00:00:00.
std::string track(const std::string& file) {
  return "FILE \"" + file + "\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n";
}

class CueSheets : public testing::TestWithParam<Sheet> {
 protected:
  // Built once for every case, hence the static pointers: a catalogue folder holding menu.mob
  // becomes an ISO with Joliet and Rock Ridge names, and that in turn becomes raw frames.
  static void SetUpTestSuite() {
    scratch = new testing_disc::TempDisc;
    scratch->writeCatalogue({{"menu.mob", "1@Java\n"}});
    const fs::path iso = scratch->root() / "disc.iso";
    testing_images::makeIso(scratch->root(), iso, testing_images::kJolietAndRockRidge);
    bin = new fs::path(testing_images::makeRaw(iso, 1).replace_extension(".bin"));
  }
  static void TearDownTestSuite() {
    delete bin;
    delete scratch;
  }
  static testing_disc::TempDisc* scratch;
  static fs::path* bin;
  // Each case lays its sheet and track out in a folder of its own, so no two cases share a name.
  testing_disc::TempDisc shelf;
};
testing_disc::TempDisc* CueSheets::scratch = nullptr;
fs::path* CueSheets::bin = nullptr;

TEST_P(CueSheets, AreReadFromTheFileTheyName) {
  const fs::path sheet = shelf.root() / "game.cue";
  // Written in binary, so the carriage returns of the split-words case reach the reader unchanged.
  std::ofstream(sheet, std::ios::binary) << GetParam().lay(shelf.root(), *bin);
  if (GetParam().opens) {
    const std::unique_ptr<disc::Disc> disc = disc::openDisc(sheet);
    EXPECT_TRUE(disc->fileExists(".\\DB\\Menu.mob"));
  } else {
    EXPECT_THROW(disc::openDisc(sheet), disc::CatalogueError);
  }
}

// The last argument names each instance after its case, so a failure shows which sheet it was.
INSTANTIATE_TEST_SUITE_P(
    Tracks, CueSheets,
    testing::Values(
        // The way most dumps name their tracks: the sheet's own name is not the track's.
        Sheet{"track_named_otherwise",
              [](const fs::path& dir, const fs::path& bin) {
                fs::copy_file(bin, dir / "Game (Track 1).bin");
                return track("Game (Track 1).bin");
              },
              true},
        // game.bin beside it is a link to something else: the named file is what is read.
        Sheet{"sheet_name_bin_is_another_file",
              [](const fs::path& dir, const fs::path& bin) {
                fs::copy_file(bin, dir / "good.bin");
                // A reader that took the track from the sheet's own name instead of its FILE line
                // would follow this link into a host file.
                fs::create_symlink("/etc/hostname", dir / "game.bin");
                return track("good.bin");
              },
              true},
        Sheet{"words_split_by_carriage_returns",
              [](const fs::path& dir, const fs::path& bin) {
                fs::copy_file(bin, dir / "t.bin");
                return std::string("FILE\r\"t.bin\"\rBINARY\r\n TRACK\r01 MODE1/2352\r\n INDEX 01\r00:00:00\r\n");
              },
              true},
        Sheet{"audio_track_first_then_data",
              [](const fs::path& dir, const fs::path& bin) {
                fs::copy_file(bin, dir / "a.bin");
                // Only track 02 holds data, with a pregap at INDEX 00, so the audio track before
                // it has to be passed over.
                return std::string("FILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                   "  TRACK 02 MODE1/2352\n    INDEX 00 00:00:00\n    INDEX 01 00:00:00\n");
              },
              true},
        Sheet{"parent_folder",
              [](const fs::path& dir, const fs::path& bin) {
                fs::create_directory(dir / "sub");
                fs::copy_file(bin, dir / "x.bin");
                // The track lies beside the sheet, but the name steps up a folder, and a name with
                // a parent step is refused.
                return track("../x.bin");
              },
              false},
        Sheet{"sub_folder",
              [](const fs::path& dir, const fs::path& bin) {
                fs::create_directory(dir / "sub");
                fs::copy_file(bin, dir / "sub/x.bin");
                // The track is real but sits in a subfolder; only a file right beside the sheet is
                // read.
                return track("sub/x.bin");
              },
              false},
        Sheet{"absolute_path_to_a_good_track",
              [](const fs::path&, const fs::path& bin) { return track(bin.string()); }, false},
        Sheet{"link_to_a_good_track",
              [](const fs::path& dir, const fs::path& bin) {
                // The link leads to a good track, yet it is refused because it is not a plain
                // file.
                fs::create_symlink(bin, dir / "x.bin");
                return track("x.bin");
              },
              false},
        Sheet{"no_data_track",
              [](const fs::path& dir, const fs::path& bin) {
                fs::copy_file(bin, dir / "x.bin");
                // Audio only, so the disc has no data to read a catalogue from.
                return std::string("FILE \"x.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
              },
              false}),
    [](const testing::TestParamInfo<Sheet>& info) { return info.param.name; });

}  // namespace
