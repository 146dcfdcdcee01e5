// Java suites: the descriptors' text (continuations, line ends, BOM, code pages, repeated keys),
// JARs made here (whole, a wrong CRC, cut short, past a bound, 70,000 entries, an icon outside the
// archive, no manifest) and what a folder's JAD and JAR say together.
#include <gtest/gtest.h>

#include "disc/catalogue_error.h"
#include "disc/file_bytes.h"
#include "disc/memory_disc.h"
#include "jar_maker.h"
#include "java/descriptor.h"
#include "java/jar.h"
#include "java/midlet.h"

namespace {

using jar_maker::Entry;

TEST(JavaDescriptor, JadAndManifestLines) {
  struct Case {
    const char* name;
    std::string bytes;
    bool manifest;
    const char* key;
    const char* value;
  };
  const std::string longName(100, 'x');
  const Case cases[] = {
      {"CRLF", "MIDlet-Name: Tetris\r\nMIDlet-Vendor: V\r\n", false, "MIDlet-Vendor", "V"},
      {"LF", "MIDlet-Name: Tetris\nMIDlet-Vendor: V\n", false, "MIDlet-Name", "Tetris"},
      {"CR alone", "MIDlet-Name: Tetris\rMIDlet-Vendor: V", false, "MIDlet-Vendor", "V"},
      {"UTF-8 BOM", "\xEF\xBB\xBFMIDlet-Name: Тетрис\r\n", false, "MIDlet-Name", "Тетрис"},
      {"windows-1251", "MIDlet-Name: \xD2\xE5\xF2\xF0\xE8\xF1\r\n", false, "MIDlet-Name", "Тетрис"},
      {"repeated: the first", "MIDlet-Name: A\r\nMIDlet-Name: B\r\n", false, "MIDlet-Name", "A"},
      {"spaces around", "MIDlet-Version :  1.2  \r\n", false, "MIDlet-Version", "1.2"},
      {"URL with a colon", "MIDlet-Jar-URL: http://example.org/a.jar\r\n", false, "MIDlet-Jar-URL", "http://example.org/a.jar"},
      {"manifest continuation", jar_maker::manifest({{"MIDlet-Name", longName}}), true, "MIDlet-Name", longName.c_str()},
      {"manifest LF continuation", "MIDlet-Name: Tetr\n is 3D\n", true, "MIDlet-Name", "Tetris 3D"},
      {"manifest main section only", "MIDlet-Name: A\r\n\r\nName: a.class\r\nMIDlet-Vendor: per-entry\r\n", true, "MIDlet-Vendor",
       ""},
  };
  for (const Case& c : cases) {
    const java::Attributes a = c.manifest ? java::readManifest(c.bytes) : java::readJad(c.bytes);
    EXPECT_EQ(a.value(c.key), c.value) << c.name;
  }
  EXPECT_FALSE(java::readJad("no colon here\r\n: empty key\r\n").get(""));
  const std::vector<java::MidletEntry> midlets =
      java::midletsOf(java::readJad("MIDlet-1: Tetris, /icon.png, game.Main\r\nMIDlet-2: Help,,game.Help\r\nMIDlet-4: Lost, , x\r\n"));
  ASSERT_EQ(midlets.size(), 2u);  // MIDlet-3 is missing: the list ends there
  EXPECT_EQ(midlets[0].name, "Tetris");
  EXPECT_EQ(midlets[0].icon, "/icon.png");
  EXPECT_EQ(midlets[0].className, "game.Main");
  EXPECT_EQ(midlets[1].icon, "");
}

TEST(JavaDescriptor, ReadInTimeOfItsLengthAndWithinABound) {
  // 200,000 distinct keys, each given twice: a lookup of every earlier key for each line would be
  // 4·10^10 comparisons; the bound keeps the attributes to what a phone took.
  std::string jad;
  for (int k = 0; k < 200000; ++k) jad += "Key-" + std::to_string(k) + ": v\r\nKey-" + std::to_string(k) + ": again\r\n";
  jad += "MIDlet-Name: Late\r\n";
  const java::Attributes a = java::readJad(jad);
  EXPECT_TRUE(a.overBound());
  EXPECT_EQ(a.all().size(), java::kMaxAttributes);
  EXPECT_EQ(a.value("Key-0"), "v") << "the first of a repeated key";
  EXPECT_EQ(a.value("Key-4095"), "v");
  EXPECT_FALSE(a.get("Key-4096")) << "past the bound";
  EXPECT_FALSE(a.get("MIDlet-Name"));
  EXPECT_FALSE(java::readJad("MIDlet-Name: A\r\n").overBound());

  const java::MidletFacts facts = [&] {
    const disc::MemoryDisc disc({{"Game/Big.jad", jad}});
    return java::readMidlet(disc, disc.resolve(".\\Game"), {});
  }();
  ASSERT_FALSE(facts.faults.empty());
  EXPECT_STREQ(java::kindName(facts.faults.front().kind), "java-over-bound");
  EXPECT_EQ(facts.faults.front().words, "JAD слишком велик");
}

std::string suite(const std::vector<std::pair<std::string, std::string>>& extra = {}, bool withIcon = true) {
  std::vector<std::pair<std::string, std::string>> attributes = {
      {"MIDlet-Name", "Tetris"}, {"MIDlet-Vendor", "Sample"}, {"MIDlet-Version", "1.0"},
      {"MIDlet-1", "Tetris, /icons/t.png, game.Main"}, {"MicroEdition-Profile", "MIDP-2.0"},
      {"MicroEdition-Configuration", "CLDC-1.1"}, {"Nokia-MIDlet-Original-Display-Size", "176,208"}};
  attributes.insert(attributes.end(), extra.begin(), extra.end());
  std::vector<Entry> entries = {{"META-INF/MANIFEST.MF", jar_maker::manifest(attributes)},
                                {"game/Main.class", "CLASSBYTES-main-0123456789", true}};
  if (withIcon) entries.push_back({"icons/t.png", jar_maker::tinyPng()});
  return jar_maker::makeJar(entries);
}

std::string jadFor(const std::string& jar, const std::string& extra = "") {
  return "MIDlet-Name: Tetris\r\nMIDlet-Vendor: Sample\r\nMIDlet-Version: 1.0\r\nMIDlet-Jar-URL: Tetris.jar\r\nMIDlet-Jar-Size: " +
         std::to_string(jar.size()) + "\r\n" + extra;
}

java::MidletFacts factsOf(std::map<std::string, std::string> files) {
  const disc::MemoryDisc disc(std::move(files));
  return java::readMidlet(disc, disc.resolve(".\\Game"), {.icon = true, .entries = true, .hash = true, .stop = {}});
}

std::vector<std::string> kinds(const java::MidletFacts& facts) {
  std::vector<std::string> out;
  for (const java::JavaFault& f : facts.faults) out.push_back(java::kindName(f.kind));
  return out;
}

TEST(JavaSuite, WholeSuiteFacts) {
  const std::string jar = suite();
  const java::MidletFacts facts = factsOf({{"Game/Tetris.jad", jadFor(jar)}, {"Game/Tetris.jar", jar}});
  EXPECT_TRUE(facts.faults.empty()) << (facts.faults.empty() ? "" : facts.faults[0].message);
  EXPECT_EQ(facts.jadName, "Tetris.jad");
  EXPECT_EQ(facts.jarName, "Tetris.jar");
  EXPECT_EQ(facts.name, "Tetris");
  EXPECT_EQ(facts.vendor, "Sample");
  EXPECT_EQ(facts.version, "1.0");
  EXPECT_EQ(facts.profile, "MIDP-2.0");
  EXPECT_EQ(facts.configuration, "CLDC-1.1");
  EXPECT_EQ(facts.screen, "176,208");
  EXPECT_EQ(facts.midlets, std::vector<std::string>{"Tetris"});
  EXPECT_EQ(facts.icon, jar_maker::tinyPng());
  EXPECT_EQ(facts.jarBytes, jar.size());
  EXPECT_EQ(facts.sha1.size(), 40u);
  EXPECT_EQ(facts.sha1, factsOf({{"Game/x.jar", jar}}).sha1) << "the same JAR, the same hash";
  // The SHA-1 of known bytes: "abc".
  EXPECT_EQ(factsOf({{"Game/a.jar", "abc"}}).sha1, "a9993e364706816aba3e25717850c26c9cd0d89d");
  // Without the hash: the same facts and faults, the JAR read only where they need it.
  const disc::MemoryDisc disc({{"Game/Tetris.jad", "MIDlet-Jar-URL: Tetris.jar\r\nMIDlet-Jar-Size: 1\r\n"}, {"Game/Tetris.jar", jar}});
  const java::MidletFacts quick = java::readMidlet(disc, disc.resolve(".\\Game"), {.icon = false, .entries = true, .hash = false, .stop = {}});
  EXPECT_TRUE(quick.sha1.empty());
  EXPECT_EQ(quick.jarBytes, jar.size());
  EXPECT_EQ(quick.screen, "176,208");
  EXPECT_EQ(kinds(quick), std::vector<std::string>{"jad-jar-size"});
}

TEST(JavaSuite, EachFaultItsKind) {
  const std::string jar = suite();
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    std::vector<std::string> kinds;
    const char* words;  // of the first fault, where it matters
  };
  std::string many;
  {
    std::vector<Entry> entries;
    for (int k = 0; k < 70000; ++k) entries.push_back({"f" + std::to_string(k), "", true});
    many = jar_maker::makeJar(entries);
  }
  const std::string bomb = jar_maker::makeJar(
      {{"META-INF/MANIFEST.MF", jar_maker::manifest({{"MIDlet-1", "A, , a"}}) + std::string(2 << 20, ' ')}});
  const Case cases[] = {
      {"not a ZIP", {{"Game/Tetris.jar", "this is no archive at all"}}, {"jar-not-zip"}, "JAR повреждён: это не архив ZIP или он обрезан"},
      {"cut short", {{"Game/Tetris.jar", jar.substr(0, jar.size() / 2)}}, {"jar-not-zip"}, nullptr},
      {"wrong CRC", {{"Game/Tetris.jar", jar_maker::withWrongCrc(jar, "CLASSBYTES-main")}}, {"jar-entry-crc"}, nullptr},
      {"no manifest", {{"Game/Tetris.jar", jar_maker::makeJar({{"a.class", "x"}})}}, {"jar-no-manifest"}, nullptr},
      {"no MIDlet-1", {{"Game/Tetris.jar", jar_maker::makeJar({{"META-INF/MANIFEST.MF", jar_maker::manifest({{"MIDlet-Name", "A"}})}})}},
       {"jar-no-midlet"}, nullptr},
      {"JAD names a missing JAR", {{"Game/Tetris.jad", jadFor(jar)}}, {"jad-jar-missing"}, nullptr},
      {"JAD size disagrees",
       {{"Game/Tetris.jad", "MIDlet-Jar-URL: Tetris.jar\r\nMIDlet-Jar-Size: 123456\r\n"}, {"Game/Tetris.jar", jar}},
       {"jad-jar-size"}, nullptr},
      {"JAD size that is no number",
       {{"Game/Tetris.jad", "MIDlet-Jar-URL: Tetris.jar\r\nMIDlet-Jar-Size: 12x\r\n"}, {"Game/Tetris.jar", jar}},
       {"jad-jar-size"}, nullptr},
      {"JAD without a size", {{"Game/Tetris.jad", "MIDlet-Jar-URL: Tetris.jar\r\n"}, {"Game/Tetris.jar", jar}}, {}, nullptr},
      {"JAD name and version disagree",
       {{"Game/Tetris.jad", "MIDlet-Name: Tetris 2\r\nMIDlet-Vendor: Sample\r\nMIDlet-Version: 1.1\r\nMIDlet-Jar-Size: " +
                                std::to_string(jar.size()) + "\r\n"},
        {"Game/Tetris.jar", jar}},
       {"jad-jar-name", "jad-jar-version"}, "не установится: MIDlet-Name в JAD «Tetris 2», в JAR «Tetris»"},
      {"icon missing", {{"Game/Tetris.jar", suite({}, false)}}, {"jar-icon-missing"}, nullptr},
      {"icon outside the archive", {{"Game/Tetris.jar", suite({{"MIDlet-Icon", "/../../t.png"}})}}, {"jar-icon-missing"}, nullptr},
      // An entry that is itself named with a way up: the name leaves the archive, so it is no icon.
      {"icon named with a way up",
       {{"Game/Tetris.jar", jar_maker::makeJar({{"META-INF/MANIFEST.MF", jar_maker::manifest({{"MIDlet-1", "A, /../t.png, a"}})},
                                                 {"../t.png", jar_maker::tinyPng()}})}},
       {"jar-icon-missing"}, nullptr},
      {"inflating past the bound",
       {{"Game/Tetris.jar", jar_maker::makeJar({{"META-INF/MANIFEST.MF", jar_maker::manifest({{"MIDlet-1", "A, , a"}})},
                                                 {"a.bin", std::string(size_t{100} << 20, '\0')},
                                                 {"b.bin", std::string(size_t{100} << 20, '\0')},
                                                 {"c.bin", std::string(size_t{100} << 20, '\0')}})}},
       {"java-over-bound"}, nullptr},
      {"icon no picture",
       {{"Game/Tetris.jar", jar_maker::makeJar({{"META-INF/MANIFEST.MF", jar_maker::manifest({{"MIDlet-1", "A, /i.png, a"}})},
                                                 {"i.png", "GIF89a"}})}},
       {"jar-icon-not-picture"}, nullptr},
      {"70,000 entries", {{"Game/Tetris.jar", many}}, {"java-over-bound"}, nullptr},
      {"manifest past its bound", {{"Game/Tetris.jar", bomb}}, {"java-over-bound"}, nullptr},
  };
  for (const Case& c : cases) {
    const java::MidletFacts facts = factsOf(c.files);
    EXPECT_EQ(kinds(facts), c.kinds) << c.name;
    if (c.words && !facts.faults.empty()) {
      EXPECT_EQ(facts.faults[0].words, c.words) << c.name;
    }
  }
  // The words a person reads for a size that disagrees.
  const java::MidletFacts size = factsOf({{"Game/Tetris.jad", "MIDlet-Jar-Size: 123456\r\n"}, {"Game/Tetris.jar", jar}});
  ASSERT_EQ(kinds(size), std::vector<std::string>{"jad-jar-size"});
  EXPECT_EQ(size.faults[0].words, "не установится: в JAD размер 123 456, у JAR " + std::to_string(jar.size()));
}

// The count an archive's end record gives, read from the file in place.
std::optional<uint64_t> entriesIn(std::string_view bytes) {
  disc::MemoryFile file(bytes);
  return java::entriesInEndRecord(file, bytes.size());
}

TEST(JavaSuite, TooManyEntriesAreRefusedFromTheEndRecordsCount) {
  std::vector<Entry> entries;
  for (int k = 0; k < 70001; ++k) entries.push_back({"f" + std::to_string(k), "", true});
  const std::string many = jar_maker::makeJar(entries);
  EXPECT_EQ(entriesIn(many), 70001u) << "the ZIP64 end record's count";
  disc::MemoryFile manyFile(many);
  const java::Jar jar(manyFile, many.size());
  EXPECT_TRUE(jar.tooManyEntries());
  EXPECT_FALSE(jar.open()) << "refused before its directory was listed";
  const std::string few = suite();
  EXPECT_EQ(entriesIn(few), 3u);
  EXPECT_EQ(entriesIn(few + std::string(70000, 'x')), std::nullopt) << "no end record where it must stand";
  EXPECT_EQ(entriesIn("PK"), std::nullopt);
  // A damaged ZIP64 locator is no count of its own: the plain record's stands.
  std::string lying = many;
  lying[lying.size() - 22 - 20] = 'X';
  EXPECT_EQ(entriesIn(lying), 0xFFFFu);
}

TEST(JavaSuite, AReadAskedToStopEndsAtItsNextPiece) {
  const std::string jar = suite();
  const disc::MemoryDisc disc({{"Game/Tetris.jad", jadFor(jar)}, {"Game/Tetris.jar", jar}});
  std::stop_source stop;
  stop.request_stop();
  const java::MidletFacts stopped = java::readMidlet(disc, disc.resolve(".\\Game"), {.icon = true, .entries = true, .hash = true, .stop = stop.get_token()});
  EXPECT_TRUE(stopped.stopped);
  EXPECT_TRUE(stopped.sha1.empty());
  const java::MidletFacts whole = java::readMidlet(disc, disc.resolve(".\\Game"), {.icon = true, .entries = true, .hash = true, .stop = std::stop_source().get_token()});
  EXPECT_FALSE(whole.stopped);
  EXPECT_FALSE(whole.sha1.empty());
  EXPECT_TRUE(whole.faults.empty());
  // The CRC pass itself hears it between pieces, once the archive is open.
  disc::MemoryFile file(jar);
  std::stop_source later;
  const java::Jar archive(file, jar.size(), later.get_token());
  ASSERT_TRUE(archive.open());
  EXPECT_TRUE(archive.checkEntries().damaged.empty());
  later.request_stop();
  EXPECT_THROW(archive.checkEntries(), disc::StopAsked);
}

// A JAR is read where it lies: a disc error in the middle of the archive reaches the caller as
// the disc's error, never as a damaged archive, and memory never holds the whole JAR.
class FailingAfter : public disc::DiscFile {
 public:
  FailingAfter(std::string_view bytes, uint64_t failAt) : inner_(bytes), failAt_(failAt), size_(bytes.size()) {}
  uint64_t sizeHint() const override { return size_; }
  size_t read(char* into, size_t size) override {
    if (at_ < failAt_ + 4096 && at_ + size > failAt_) throw disc::CatalogueError("I/O error 5");  // one bad sector
    const size_t n = inner_.read(into, size);
    at_ += n;
    largest_ = std::max(largest_, size);
    return n;
  }
  void seek(uint64_t offset) override {
    inner_.seek(offset);
    at_ = std::min<uint64_t>(offset, size_);
  }
  size_t largest_ = 0;  // the largest read asked for

 private:
  disc::MemoryFile inner_;
  uint64_t failAt_, at_ = 0, size_;
};

TEST(JavaSuite, TheJarIsReadInPlaceAndADiscErrorIsTheDiscs) {
  std::vector<Entry> entries = {{"META-INF/MANIFEST.MF", jar_maker::manifest({{"MIDlet-1", "A, , a"}})}};
  std::string noise;
  for (int k = 0; noise.size() < (3u << 20); ++k) noise += std::to_string(k * 2654435761u);
  entries.push_back({"big.bin", noise});
  const std::string jar = jar_maker::makeJar(entries);
  ASSERT_GT(jar.size(), 1u << 20);

  FailingAfter whole(jar, UINT64_MAX - 4096);
  const java::Jar archive(whole, jar.size());
  ASSERT_TRUE(archive.open());
  EXPECT_TRUE(archive.checkEntries().damaged.empty());
  EXPECT_LE(whole.largest_, size_t{128} << 10) << "read a block at a time (and the end record's tail), never whole";

  // Failing past the manifest, in the big entry: the CRC pass throws the disc's error.
  FailingAfter failing(jar, jar.size() / 2);
  const java::Jar second(failing, jar.size());
  ASSERT_TRUE(second.open());
  std::string manifest;
  EXPECT_EQ(second.take("META-INF/MANIFEST.MF", manifest), java::Jar::Taken::Whole);
  EXPECT_THROW(second.checkEntries(), disc::CatalogueError);
}

TEST(JavaSuite, WhichJadAndJar) {
  const std::string jar = suite();
  // A URL with a path or a scheme names no file of the folder: the first .jar by name is taken.
  for (const char* url : {"http://example.org/Tetris.jar", "sub/Other.jar", "..\\Other.jar"}) {
    const java::MidletFacts facts = factsOf({{"Game/b.jad", std::string("MIDlet-Jar-URL: ") + url + "\r\n"},
                                             {"Game/B.jar", jar},
                                             {"Game/a.JAR", jar},
                                             {"Game/a.jad", "MIDlet-Name: first\r\n"}});
    EXPECT_EQ(facts.jadName, "a.jad") << url;
    EXPECT_EQ(facts.jarName, "a.JAR") << url;
  }
  // Nor is such a URL looked for in the folder: it is not said to be missing from it.
  for (const char* url : {"http://example.org/Tetris.jar", "sub/Tetris.jar", "..\\Tetris.jar", "C:Tetris.jar"}) {
    const java::MidletFacts facts = factsOf({{"Game/Tetris.jad", std::string("MIDlet-Jar-URL: ") + url + "\r\n"}, {"Game/Tetris.jar", jar}});
    EXPECT_EQ(kinds(facts), std::vector<std::string>{}) << url;
  }
  // A plain name is looked up as the disc looks names up, letter case aside.
  EXPECT_EQ(factsOf({{"Game/g.jad", "MIDlet-Jar-URL: TETRIS.JAR\r\n"}, {"Game/a.jar", jar}, {"Game/Tetris.jar", jar}}).jarName,
            "Tetris.jar");
  // A folder with neither file is no suite, and has no faults.
  const java::MidletFacts none = factsOf({{"Game/pic1.jpg", "x"}});
  EXPECT_FALSE(none.any());
  EXPECT_TRUE(none.faults.empty());
}

}  // namespace
