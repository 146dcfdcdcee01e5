// A copy into a folder a person picked: whatever stands in that folder before or during the copy,
// under the copy's name or any other, is left as it was; the copy deletes only what it made.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <sstream>

#include "disc/catalogue_error.h"
#include "disc/disc_copy.h"
#include "disc/folder_disc.h"
#include "disc_fixture.h"
#include "latch_disc.h"

namespace {

namespace fs = std::filesystem;
using testing_disc::readFile;

// Every entry below `folder`, "/"-separated, links as links.
std::vector<std::string> tree(const fs::path& folder) {
  std::vector<std::string> names;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    names.push_back(fs::relative(it->path(), folder).generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class CopyInto : public testing::Test {
 protected:
  void SetUp() override {
    disc.write("Data/Java/Horoscope/Horoscope.jad", "MIDlet-Name: Horoscope\r\n");
    disc.write("Data/Java/Horoscope/Horoscope.jar", std::string(3000, 'j'));
    folderDisc = std::make_shared<disc::FolderDisc>(disc.root());
    fs::create_directories(destination);
  }
  // The copy of the game's folder into `destination`; its errno where it failed on the host.
  int copy(const disc::Disc& from) {
    disc::CopyProgress progress;
    try {
      return disc::copyInto(from, from.resolve(".\\Data\\Java\\Horoscope"), destination, "Horoscope", progress, {}) ? 0 : -1;
    } catch (const disc::CopyError& e) {
      return e.error();
    }
  }

  // Starts the copy through `latch` and holds it at the JAR; the copy's half, once the copy waits
  // there (empty where it never came).
  fs::path startHeldAtTheJar(testing_disc::LatchDisc& latch, std::future<int>& copied) {
    latch.hold("Horoscope.jar");
    copied = std::async(std::launch::async, [&] { return copy(latch); });
    if (!latch.waitUntilHeld("Horoscope.jar")) return {};
    fs::path half;
    for (const auto& entry : fs::directory_iterator(destination)) half = entry.path();
    return half.filename().string().find(".Horoscope.part-") == std::string::npos ? fs::path() : half;
  }

  testing_disc::TempDisc disc, scratch;
  fs::path destination = scratch.root() / "Games";
  std::shared_ptr<disc::FolderDisc> folderDisc;
};

// Folders and links under the names a copy's half once had (a leftover of a copy that died, a
// recycled process number, a planted folder) are never gone into, nor deleted.
TEST_F(CopyInto, WhatStandsUnderAGuessableWorkingNameIsLeftAlone) {
  const std::string pid = std::to_string(::getpid());
  const fs::path clash = destination / (".Horoscope.part-" + pid), evil = destination / ".Horoscope.part-1";
  fs::create_directories(clash);
  std::ofstream(clash / "important.txt") << "mine";
  std::ofstream(clash / "Horoscope.jad") << "theirs";
  fs::create_directories(evil);
  std::ofstream(evil / "evil.txt") << "evil";
  const fs::path aim = scratch.root() / "aim";
  fs::create_directories(aim);
  fs::create_directory_symlink(aim, destination / ".Horoscope.part-");
  const std::vector<std::string> before = tree(destination);

  ASSERT_EQ(copy(*folderDisc), 0);
  std::vector<std::string> expected = before;
  for (const char* copied : {"Horoscope", "Horoscope/Horoscope.jad", "Horoscope/Horoscope.jar"}) expected.push_back(copied);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(tree(destination), expected);
  EXPECT_EQ(readFile(clash / "important.txt"), "mine");
  EXPECT_EQ(readFile(destination / "Horoscope/Horoscope.jad"), "MIDlet-Name: Horoscope\r\n");
  EXPECT_TRUE(fs::is_symlink(destination / ".Horoscope.part-"));
  EXPECT_TRUE(fs::is_empty(aim));
}

// A folder of the copy's name made while the copy runs stays as it was and the copy is refused;
// what someone else put into the copy's half meanwhile stays too, with the folder that holds it.
TEST_F(CopyInto, WhatComesMeanwhileIsLeftAndOnlyTheCopysOwnIsRemoved) {
  testing_disc::LatchDisc latch(folderDisc);
  std::future<int> copied;
  const fs::path half = startHeldAtTheJar(latch, copied);
  ASSERT_FALSE(half.empty()) << "the copy waits at the JAR in a half of its own";
  std::ofstream(half / "theirs.txt") << "theirs";
  fs::create_directories(destination / "Horoscope");
  std::ofstream(destination / "Horoscope/mine.txt") << "mine";
  latch.release("Horoscope.jar");

  EXPECT_EQ(copied.get(), EEXIST);
  EXPECT_EQ(tree(destination / "Horoscope"), std::vector<std::string>{"mine.txt"});
  EXPECT_EQ(tree(half), std::vector<std::string>{"theirs.txt"});  // the copy's own two files went
}

// A file of the name the copy is about to write, put into its half meanwhile, is neither written
// over nor removed: the copy makes its files only where nothing stands, and removes only those.
TEST_F(CopyInto, AFileThatComesInTheHalfUnderTheCopysNameIsLeftAsItIs) {
  testing_disc::LatchDisc latch(folderDisc);
  std::future<int> copied;
  const fs::path half = startHeldAtTheJar(latch, copied);
  ASSERT_FALSE(half.empty()) << "the copy waits at the JAR in a half of its own";
  std::ofstream(half / "Horoscope.jar") << "theirs";
  latch.release("Horoscope.jar");

  EXPECT_EQ(copied.get(), EEXIST);
  EXPECT_EQ(tree(half), std::vector<std::string>{"Horoscope.jar"}) << "the copy's own file went, theirs stayed";
  EXPECT_EQ(readFile(half / "Horoscope.jar"), "theirs");
  EXPECT_FALSE(fs::exists(destination / "Horoscope"));
}

// Refusals before anything is written, with what a person is to be told.
TEST_F(CopyInto, RefusedBeforeWritingWithTheReason) {
  fs::create_directory_symlink(scratch.root() / "nowhere", destination / "Horoscope");
  EXPECT_EQ(copy(*folderDisc), EEXIST) << "a dangling link counts as there";
  EXPECT_EQ(tree(destination), std::vector<std::string>{"Horoscope"});
  fs::remove(destination / "Horoscope");

  // A folder the person may not write in (permissions do not bite root, as CI runs: the copy is
  // tried as an unprivileged user).
  EXPECT_EQ(testing_disc::runUnprivileged([&] { return copy(*folderDisc); }), EACCES);
  EXPECT_TRUE(fs::is_empty(destination));
  destination = scratch.root() / "missing";
  EXPECT_EQ(copy(*folderDisc), ENOENT);
}

}  // namespace
