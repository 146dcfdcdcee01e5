// A disc read from an image file is the same disc as the folder it was made from: catalogue,
// thumbnails, screenshots and the files of each folder, for every kind of image; the name rules
// and the confinement to the disc hold there too; damaged images are refused quickly.
#include "disc/image_disc.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>

#include "catalog/catalogue.h"
#include "catalog/content_paths.h"
#include "disc/catalogue_error.h"
#include "disc/disc_copy.h"
#include "disc/file_bytes.h"
#include "disc/folder_disc.h"
#include "disc_fixture.h"
#include "image_fixture.h"

namespace {

namespace fs = std::filesystem;
using disc::DiscPath;
using testing_disc::cp;
using Scratch = testing_disc::TempDisc;  // a folder for the images

// Declared ahead of its definition below so the copy test, which comes first, can read its copied
// files back.
std::string readAll(const fs::path& path);

// Reads the whole file through readDiscFile and copies it into a string so discs can be compared
// with EXPECT_EQ; a path that cannot be read surfaces as readDiscFile's exception, which
// RockRidgeLinksStayOnTheImage expects.
std::string bytesOf(const disc::Disc& disc, const std::string& path) {
  disc::FileBytes bytes = disc::readDiscFile(disc, path);
  return std::string(bytes.data(), bytes.size());
}

std::vector<std::string> listing(const disc::Disc& disc, const std::string& path) {
  std::vector<std::string> out;
  for (const disc::DiscEntry& e : disc.list(disc.resolve(path))) {
    out.push_back(e.name + (e.folder ? "/" : " " + std::to_string(e.size)));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The sample disc as each kind of image, made once for the suite.
class SampleAsImage : public testing::TestWithParam<const char*> {
 protected:
  // Runs once before any case: the three ISOs are made straight from the sample folder, and the
  // raw and Nero images are derived from joliet-rr.iso, so that image must be made first.
  static void SetUpTestSuite() {
    scratch = new Scratch;
    const fs::path sample = SAMPLE_DISC_DIR;
    const fs::path& dir = scratch->root();
    testing_images::makeIso(sample, dir / "joliet-rr.iso", testing_images::kJolietAndRockRidge);
    testing_images::makeIso(sample, dir / "joliet.iso", testing_images::kJolietOnly);
    testing_images::makeIso(sample, dir / "rr.iso", testing_images::kRockRidgeOnly);
    // Keys are the parameter names given to INSTANTIATE_TEST_SUITE_P below; a name missing here
    // makes images->at throw std::out_of_range in the test.
    images = new std::map<std::string, fs::path>{
        {"iso_joliet_and_rock_ridge", dir / "joliet-rr.iso"},
        {"iso_joliet_only", dir / "joliet.iso"},
        {"iso_rock_ridge_only", dir / "rr.iso"},
        {"raw_mode1_with_cue", testing_images::makeRaw(dir / "joliet-rr.iso", 1)},
        {"raw_mode2_form1_with_cue", testing_images::makeRaw(dir / "joliet-rr.iso", 2)},
        {"nero_track_at_the_start", testing_images::makeNero(dir / "joliet-rr.iso", "at-start")},
        {"nero_raw_frames_after_a_pregap", testing_images::makeNero(dir / "joliet-rr.iso", "dao-raw")},
        {"nero_version_1_after_a_header", testing_images::makeNero(dir / "joliet-rr.iso", "v1-after-head")},
    };
    (*images)["raw_bin_without_cue"] = dir / "joliet-rr.mode2.bin";
    // The reference catalogue, read from the sample folder itself; every image case is checked
    // against it, and its load messages are not examined.
    folder = new catalog::Catalogue;
    folder->LoadCatalogue(disc::FolderDisc(sample), "ru_RU");
  }
  // Frees the suite's objects in the reverse order of their creation.
  static void TearDownTestSuite() {
    delete folder;
    delete images;
    delete scratch;
  }
  // Suite-wide state lives in static pointers because SetUpTestSuite and TearDownTestSuite are
  // static and each case runs on a fresh fixture object.
  static Scratch* scratch;
  static std::map<std::string, fs::path>* images;
  static catalog::Catalogue* folder;
};
Scratch* SampleAsImage::scratch = nullptr;
std::map<std::string, fs::path>* SampleAsImage::images = nullptr;
catalog::Catalogue* SampleAsImage::folder = nullptr;

TEST_P(SampleAsImage, IsTheSameDiscAsTheFolder) {
  const disc::FolderDisc folderDisc(SAMPLE_DISC_DIR);
  const std::unique_ptr<disc::Disc> image = disc::openDisc(images->at(GetParam()));
  // A disc read from an image has no host folder behind it.
  EXPECT_FALSE(image->onHost());

  catalog::Catalogue catalogue;
  // An empty list of messages means the image's catalogue loaded without a reported problem.
  EXPECT_TRUE(catalogue.LoadCatalogue(*image, "ru_RU").empty());
  for (int line = 1; line <= 42; ++line) EXPECT_EQ(catalogue.MenuText(line), folder->MenuText(line)) << line;
  EXPECT_EQ(catalogue.AboutManualText(), folder->AboutManualText());
  EXPECT_EQ(catalogue.AboutMidiText(), folder->AboutMidiText());
  int pictures = 0;
  for (int c = 1; c <= catalog::kCategoryCount; ++c) {
    // ASSERT rather than EXPECT: with unequal counts the loop below would ask one catalogue for
    // items it does not have.
    ASSERT_EQ(catalogue.ItemCount(c), folder->ItemCount(c)) << c;
    for (int i = 1; i <= catalogue.ItemCount(c); ++i) {
      ASSERT_EQ(catalogue.Title(c, i), folder->Title(c, i));
      ASSERT_EQ(catalogue.Description(c, i), folder->Description(c, i));
      const std::string_view itemFolder = catalogue.Folder(c, i);
      // Every fifth item: thumbnail, screenshot and the files of its folder.
      if (i % 5 != 1) continue;
      // Existence must agree on both discs; bytes are compared only where the folder has the file,
      // and each such file counts towards the total checked below.
      for (const std::string& path : {catalog::thumbnailPath(c, itemFolder), catalog::screenshotPath(c, itemFolder)}) {
        ASSERT_EQ(image->fileExists(path), folderDisc.fileExists(path)) << path;
        if (folderDisc.fileExists(path)) {
          EXPECT_EQ(bytesOf(*image, path), bytesOf(folderDisc, path)) << path;
          ++pictures;
        }
      }
      EXPECT_EQ(listing(*image, catalog::itemFolderPath(c, itemFolder)),
                listing(folderDisc, catalog::itemFolderPath(c, itemFolder)));
    }
  }
  // Guards against a pass that compared nothing because no picture was found on either disc.
  EXPECT_GT(pictures, 20);
  EXPECT_EQ(listing(*image, ".\\Data\\Pictures\\"), listing(folderDisc, ".\\Data\\Pictures\\"));
}

INSTANTIATE_TEST_SUITE_P(Images, SampleAsImage,
                         testing::Values("iso_joliet_and_rock_ridge", "iso_joliet_only", "iso_rock_ridge_only",
                                         "raw_mode1_with_cue", "raw_mode2_form1_with_cue", "raw_bin_without_cue",
                                         "nero_track_at_the_start", "nero_raw_frames_after_a_pregap",
                                         "nero_version_1_after_a_header"));

// Each image() call writes the current contents of `disc` to a new numbered ISO, disc1.iso,
// disc2.iso and so on, so an image already open is never overwritten.
class SmallImages : public testing::Test {
 protected:
  std::unique_ptr<disc::Disc> image(const std::vector<std::string>& options) {
    const fs::path iso = scratch.root() / ("disc" + std::to_string(++made) + ".iso");
    testing_images::makeIso(disc.root(), iso, options);
    return disc::openDisc(iso);
  }
  testing_disc::TempDisc disc;
  Scratch scratch;
  int made = 0;
};

// Discs written without extensions: upper-case 8.3 names with versions, found by the names the
// catalogue uses.
TEST_F(SmallImages, PlainLevelOneNames) {
  disc.write("DB/dbsoft.mob", "1@Title@PROG@About\r\n");
  disc.write("Data/Soft/PROG/foto.jpg", "picture");
  const auto plain = image(testing_images::kPlainLevel1);
  const DiscPath menu = plain->resolve(".\\DB\\dbsoft.mob");
  ASSERT_TRUE(menu.isFile());
  // `found` spells the path as the image's records do: upper case, without the ";1" version, with
  // '/' between names.
  EXPECT_EQ(menu.found, "DB/DBSOFT.MOB");
  EXPECT_EQ(bytesOf(*plain, ".\\DB\\dbsoft.mob"), "1@Title@PROG@About\r\n");
  // The catalogue's "Prog" finds the record "PROG": names are matched regardless of letter case.
  EXPECT_EQ(bytesOf(*plain, ".\\Data\\Soft\\Prog\\foto.jpg"), "picture");
  // A missing file in a folder that exists is Missing; a missing folder on the way is
  // FolderMissing, as on the next line.
  EXPECT_EQ(plain->resolve(".\\Data\\Soft\\PROG\\none.jpg").state, DiscPath::State::Missing);
  EXPECT_EQ(plain->resolve(".\\Data\\None\\x.jpg").state, DiscPath::State::FolderMissing);
  // ".." above the root is Outside, not a search of the host.
  EXPECT_EQ(plain->resolve("..\\x").state, DiscPath::State::Outside);
  EXPECT_EQ(plain->resolve(".\\DB\\dbsoft.mob\\x").state, DiscPath::State::FolderMissing);  // a file on the way
}

// Joliet's names are Unicode: Cyrillic folders are found from the catalogue's windows-1251
// paths in any letter case.
TEST_F(SmallImages, CyrillicNamesThroughJoliet) {
  // Written in UTF-8 on the host; the test below asks for it in windows-1251 through cp.
  disc.write("Data/Игры/Ёлка/foto.jpg", "picture");  // as a disc is copied onto Linux: UTF-8
  const auto joliet = image(testing_images::kJolietOnly);
  EXPECT_EQ(bytesOf(*joliet, cp(".\\Data\\ИГРЫ\\ёлка\\FOTO.JPG")), "picture");
  // The found path keeps the letter case written on the image, not the case asked for.
  EXPECT_EQ(joliet->resolve(cp(".\\Data\\ИГРЫ\\ёлка")).found, "Data/Игры/Ёлка");
}

// A Rock Ridge link is followed while it stays on the image; one that leads off its root, or
// names a host path, is a missing file.
TEST_F(SmallImages, RockRidgeLinksStayOnTheImage) {
  disc.write("Store/pictures/foto.jpg", "inside");
  disc.makeFolder("Data");
  // Relative links that stay under the image's root; the directory link lets a path continue
  // through it.
  fs::create_symlink("../Store/pictures/foto.jpg", disc.root() / "Data/near.jpg");
  fs::create_directory_symlink("../Store/pictures", disc.root() / "Data/Linked");
  // This link climbs above the root; the next names a host path and the one after names itself, so
  // none may resolve.
  fs::create_symlink("../../../etc/hostname", disc.root() / "Data/away.jpg");
  fs::create_symlink("/etc/hostname", disc.root() / "Data/absolute.jpg");
  fs::create_symlink("loop.jpg", disc.root() / "Data/loop.jpg");
  disc.write("Store/Ёлка/foto.jpg", "cyrillic");
  fs::create_directory_symlink("../Store/Ёлка", disc.root() / "Data/Ёлка");
  const auto rr = image(testing_images::kRockRidgeOnly);
  EXPECT_EQ(bytesOf(*rr, ".\\Data\\near.jpg"), "inside");
  EXPECT_EQ(bytesOf(*rr, ".\\Data\\linked\\FOTO.jpg"), "inside");
  EXPECT_EQ(bytesOf(*rr, cp(".\\Data\\ЁЛКА\\foto.jpg")), "cyrillic");
  for (const char* off : {".\\Data\\away.jpg", ".\\Data\\absolute.jpg", ".\\Data\\loop.jpg"}) {
    // All three are Missing, and reading any of them throws instead of returning host bytes or
    // looping.
    EXPECT_EQ(rr->resolve(off).state, DiscPath::State::Missing) << off;
    EXPECT_THROW(bytesOf(*rr, off), disc::CatalogueError) << off;
  }
}

// Copies out of an image: the folder with its subfolders, byte for byte; stopped, nothing is
// left; a folder that leads back into itself is copied once.
TEST_F(SmallImages, FoldersAreCopiedOutWholeOrNotAtAll) {
  disc.write("Data/Soft/Prog/foto.jpg", "picture");
  disc.write("Data/Soft/Prog/inner/readme.txt", "text");
  const auto iso = image(testing_images::kJolietAndRockRidge);
  const fs::path root = scratch.root() / "copies", relative = "Data/Soft/Prog", to = root / relative;
  disc::CopyProgress progress;
  // The stop is requested before the copy starts, so copyOut must give up and return false.
  std::stop_source stopped;
  stopped.request_stop();
  EXPECT_FALSE(disc::copyOut(*iso, iso->resolve(".\\Data\\Soft\\Prog"), root, relative, progress, stopped.get_token()));
  EXPECT_FALSE(fs::exists(to));
  // The parent folders may be made, but no half copy is left in them.
  EXPECT_TRUE(fs::is_empty(to.parent_path()));  // no partial copy beside it
  EXPECT_FALSE(disc::copyIsWhole(root, relative));

  EXPECT_TRUE(disc::copyOut(*iso, iso->resolve(".\\Data\\Soft\\Prog"), root, relative, progress, {}));
  EXPECT_TRUE(disc::copyIsWhole(root, relative));
  EXPECT_EQ(readAll(to / "foto.jpg"), "picture");
  EXPECT_EQ(readAll(to / "inner/readme.txt"), "text");
  // 11 bytes: "picture" is 7 and "text" is 4, counted for the whole copy.
  EXPECT_EQ(progress.bytesDone, 11u);
  EXPECT_EQ(progress.bytesTotal, 11u);
}

// Damaged images and files that are none: a clear message, quickly, and nothing else.
struct Damage {
  // Also becomes the case's test name through the name generator below, so it may hold only
  // letters, digits and underscores.
  const char* name;
  // Spoils the image (or the cue sheet) at the path; returns the file to open.
  std::function<fs::path(const fs::path& iso)> spoil;
  const char* opening;  // what opening says, or "" when it opens
  const char* loading;  // then what loading the catalogue reports, joined by "; "
  bool copyTheRoot = false;  // and copying the whole disc out ends
};

// Lets googletest print a case by its name; the std::function member has nothing readable to
// print.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// A file that cannot be opened yields an empty string, since the stream iterator starts at its
// end.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Truncates first, so shorter contents leave no tail of the old file.
void writeAll(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

using testing_images::patched;
using testing_images::put733;
using testing_images::recordOf;

// A Nero image of raw frames after a pre-gap, its tables then changed.
fs::path spoiledNero(const fs::path& iso, const std::function<void(std::string& bytes, size_t tables)>& change) {
  // rfind searches from the end, so `tables` is the last "DAOX" in the file, the one the change is
  // applied at.
  const fs::path nrg = testing_images::makeNero(iso, "dao-raw");
  std::string bytes = readAll(nrg);
  change(bytes, bytes.rfind("DAOX"));
  writeAll(nrg, bytes);
  return nrg;
}

// Writes `value` big-endian into `width` bytes at `at`: 0x0102 with width 2 gives 0x01 then 0x02.
// No bounds check; the caller keeps at + width within the string.
void putBig(std::string& bytes, size_t at, uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * (width - 1 - i))) & 0xFF);
}

class DamagedImages : public testing::TestWithParam<Damage> {
 protected:
  testing_disc::TempDisc disc;
  Scratch scratch;
};

TEST_P(DamagedImages, AreRefusedWithAMessageInBoundedTime) {
  disc.writeCatalogue({{"dbsoft.mob", "1@Title@PROG@About\r\n"}});
  disc.write("Data/Soft/PROG/foto.jpg", "picture");
  const fs::path iso = scratch.root() / "disc.iso";
  testing_images::makeIso(disc.root(), iso, testing_images::kRockRidgeOnly);
  // `target` may differ from `iso`, e.g. the cue sheet a case writes beside it.
  const fs::path target = GetParam().spoil(iso);

  // The clock covers opening, loading, reading a file and the optional copy together.
  const auto start = std::chrono::steady_clock::now();
  std::string opening, loading;
  // A CatalogueError from any of these steps, not only from opening, ends up in `opening`.
  try {
    const std::unique_ptr<disc::Disc> image = disc::openDisc(target);
    catalog::Catalogue catalogue;
    for (const std::string& m : catalogue.LoadCatalogue(*image, "root")) loading += (loading.empty() ? "" : "; ") + m;
    // Read only when present, so a damage that hides the file is judged by the loading messages
    // alone.
    if (image->fileExists(".\\Data\\Soft\\PROG\\foto.jpg")) bytesOf(*image, ".\\Data\\Soft\\PROG\\foto.jpg");
    if (GetParam().copyTheRoot) {
      disc::CopyProgress progress;
      EXPECT_TRUE(disc::copyOut(*image, image->resolve(".\\"), scratch.root(), "copy", progress, {}));
    }
  } catch (const disc::CatalogueError& e) {
    opening = e.what();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // A non-empty expected opening message need only be contained in the error; otherwise nothing
  // may throw and the loading messages must match exactly.
  if (*GetParam().opening) {
    EXPECT_NE(opening.find(GetParam().opening), std::string::npos) << opening;
  } else {
    EXPECT_EQ(opening, "");
    EXPECT_EQ(loading, GetParam().loading);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Images, DamagedImages,
    testing::Values(
        Damage{"text_file",
               [](const fs::path& iso) {
                 writeAll(iso, std::string(100000, 'x'));
                 return iso;
               },
               "not a disc image", ""},
        Damage{"empty_file",
               [](const fs::path& iso) {
                 writeAll(iso, "");
                 return iso;
               },
               "not a disc image", ""},
        Damage{"truncated_before_the_folders",
               [](const fs::path& iso) {
                 // Keeps the system area and the sector-16 volume descriptor, as ISO 9660 places
                 // them, but cuts off everything after it.
                 fs::resize_file(iso, 17 * 2048);
                 return iso;
               },
               "not a disc image", ""},
        Damage{"truncated_before_the_files",
               [](const fs::path& iso) {
                 const std::string bytes = readAll(iso);
                 const size_t menu = recordOf(bytes, "MENU.MOB;1");
                 // Assembles the record's extent from the three low bytes of its little-endian
                 // half, enough for an image this small.
                 const uint32_t extent = static_cast<uint8_t>(bytes[menu + 2]) | static_cast<uint8_t>(bytes[menu + 3]) << 8 |
                                         static_cast<uint8_t>(bytes[menu + 4]) << 16;
                 // Cutting at that sector removes the menu file and all that follows, so opening
                 // works but loading reports the file missing.
                 fs::resize_file(iso, uint64_t{extent} * 2048);  // the menu file and all after it are cut off
                 return iso;
               },
               "", "File not found"},
        Damage{"root_folder_past_the_end",
               [](const fs::path& iso) {
                 // The root folder's extent, at offset 156 of the volume descriptor plus 2, is
                 // pointed at a sector far beyond the image.
                 return patched(iso, [](std::string& b) { put733(b, 16 * 2048 + 156 + 2, 0x00FFFFFF); });
               },
               "not a disc image", ""},
        Damage{"file_larger_than_the_image",
               [](const fs::path& iso) {
                 // Only the catalogue file's size is spoiled, so the disc opens and loading
                 // reports that file as not found.
                 return patched(iso, [](std::string& b) { put733(b, recordOf(b, "DBSOFT.MOB;1") + 10, 0x7FFFFFFF); });
               },
               "", "File not found"},
        Damage{"folder_that_loops_to_the_root",
               [](const fs::path& iso) {
                 return patched(iso, [](std::string& b) {
                   // The root's extent is read from its two low bytes and written into the DATA
                   // record, so Data leads back to the root; loading must stay silent and the
                   // whole-disc copy must still end.
                   const uint32_t root = static_cast<uint8_t>(b[16 * 2048 + 156 + 2]) |
                                         static_cast<uint8_t>(b[16 * 2048 + 156 + 3]) << 8;
                   put733(b, recordOf(b, "DATA") + 2, root);
                 });
               },
               "", "", true},
        Damage{"cue_naming_a_missing_file",
               [](const fs::path& iso) {
                 writeAll(iso.parent_path() / "disc.cue", "FILE \"none.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
                 return iso.parent_path() / "disc.cue";
               },
               "not a disc image", ""},
        Damage{"cue_naming_a_file_elsewhere",
               [](const fs::path& iso) {
                 // An absolute path off the sheet's folder is refused like a missing file.
                 writeAll(iso.parent_path() / "disc.cue", "FILE \"/etc/hostname\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
                 return iso.parent_path() / "disc.cue";
               },
               "not a disc image", ""},
        Damage{"cue_naming_a_fifo",
               [](const fs::path& iso) {
                 ::mkfifo((iso.parent_path() / "pipe.bin").c_str(), 0644);
                 // Opening must not hang on a FIFO; the two-second limit checks it.
                 writeAll(iso.parent_path() / "disc.cue", "FILE \"pipe.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
                 return iso.parent_path() / "disc.cue";
               },
               "not a disc image", ""},
        Damage{"cue_without_a_track",
               [](const fs::path& iso) {
                 // A TRACK line with neither number nor mode.
                 writeAll(iso.parent_path() / "disc.cue", "FILE \"disc.iso\" BINARY\n  TRACK\n");
                 return iso.parent_path() / "disc.cue";
               },
               "not a disc image", ""},
        Damage{"nero_tables_past_the_end",
               [](const fs::path& iso) {
                 // The file's last eight bytes are set to its own size plus 100.
                 return spoiledNero(iso, [](std::string& b, size_t) { putBig(b, b.size() - 8, b.size() + 100, 8); });
               },
               "not a disc image", ""},
        Damage{"nero_tables_before_the_start",
               [](const fs::path& iso) {
                 // A value so large that adding to it wraps below the file's start.
                 return spoiledNero(iso, [](std::string& b, size_t) { putBig(b, b.size() - 8, ~uint64_t{0} - 20, 8); });
               },
               "not a disc image", ""},
        Damage{"nero_chunk_larger_than_the_tables",
               [](const fs::path& iso) {
                 // The four bytes after the "DAOX" id are made far larger than the tables that
                 // follow.
                 return spoiledNero(iso, [](std::string& b, size_t dao) { putBig(b, dao + 4, 0xFFFFFFF0, 4); });
               },
               "not a disc image", ""},
        Damage{"nero_track_ending_past_the_file",
               [](const fs::path& iso) {
                 return spoiledNero(iso, [](std::string& b, size_t dao) { putBig(b, dao + 8 + 56, ~uint64_t{0} - 5, 8); });
               },
               "not a disc image", ""},
        Damage{"nero_track_of_an_unknown_sector_size",
               [](const fs::path& iso) {
                 return spoiledNero(iso, [](std::string& b, size_t dao) { putBig(b, dao + 8 + 34, 1, 2); });
               },
               "not a disc image", ""},
        Damage{"nero_tables_without_their_end",
               [](const fs::path& iso) {
                 // Renames the closing "END!" chunk, so no end to the tables is found.
                 return spoiledNero(iso, [](std::string& b, size_t) { b.replace(b.rfind("END!"), 4, "DONE"); });
               },
               "not a disc image", ""},
        Damage{"a_fifo_given_as_the_image",
               [](const fs::path& iso) {
                 // The image's path is replaced by a FIFO, which is neither a folder nor a disc
                 // image.
                 fs::remove(iso);
                 ::mkfifo(iso.c_str(), 0644);
                 return iso;
               },
               "not a folder nor a disc image", ""}),
    [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

}  // namespace
