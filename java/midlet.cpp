/*
 * Reads a MIDlet suite's folder into MidletFacts. SuiteReader takes the first JAD, then the JAR it
 * names or else the first .jar. It hashes the JAR, opens it through Jar, takes the manifest,
 * checks the entries if asked, and takes the icon. It then fills the suite's words from the
 * manifest or the JAD and finally compares the JAD with the JAR. Each problem is kept as a
 * JavaFault with an English message and Russian words. The reader keeps descriptor_, manifest_ and
 * jarRead_ between steps, so the steps must run in the order read() gives. A stop request ends
 * readMidlet with stopped set and the facts gathered so far.
 */
#include "java/midlet.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <tuple>

#include "disc/catalogue_error.h"
#include "disc/disc_names.h"
#include "disc/file_bytes.h"
#include "java/descriptor.h"
#include "java/jar.h"
#include "java/suite_libraries.h"

namespace java {

// Several kinds share one name: all three over-bound kinds, and the damaged manifest with the
// damaged entry. JadJarVersion falls to the return after the switch, as does any value outside the
// enum.
const char* kindName(JavaFault::Kind kind) {
  using Kind = JavaFault::Kind;
  switch (kind) {
    case Kind::JadOverBound:
    case Kind::JarOverBound:
    case Kind::ManifestOverBound: return "java-over-bound";
    case Kind::JadJarMissing: return "jad-jar-missing";
    case Kind::JarNotZip: return "jar-not-zip";
    case Kind::JarNoManifest: return "jar-no-manifest";
    case Kind::ManifestDamaged:
    case Kind::EntryDamaged: return "jar-entry-crc";
    case Kind::JarNoMidlet: return "jar-no-midlet";
    case Kind::IconMissing: return "jar-icon-missing";
    case Kind::IconNotPicture: return "jar-icon-not-picture";
    case Kind::JadJarSize: return "jad-jar-size";
    case Kind::JadJarName: return "jad-jar-name";
    case Kind::JadJarVendor: return "jad-jar-vendor";
    case Kind::JadJarVersion: break;
  }
  return "jad-jar-version";
}

bool isPng(std::string_view bytes) { return bytes.starts_with("\x89PNG\r\n\x1A\n"); }

namespace {

using Kind = JavaFault::Kind;

// What the window says of a fault whose words name nothing of the suite's own.
std::string fixedWords(Kind kind) {
  switch (kind) {
    case Kind::JadOverBound: return "JAD слишком велик";
    case Kind::JarOverBound: return "JAR слишком велик для телефона";
    case Kind::ManifestOverBound: return "JAR повреждён: манифест слишком велик";
    case Kind::JarNotZip: return "JAR повреждён: это не архив ZIP или он обрезан";
    case Kind::JarNoManifest: return "не установится: в JAR нет манифеста";
    case Kind::ManifestDamaged: return "JAR повреждён: манифест не читается";
    case Kind::EntryDamaged: return "JAR повреждён: не сходится контрольная сумма";
    case Kind::JarNoMidlet: return "не установится: в манифесте нет MIDlet-1";
    default: return {};
  }
}

// For example, 1234567 has 7 digits, so spaces go before indexes 1 and 4, where the digits left
// are 6 and 3, giving "1 234 567".
std::string grouped(uint64_t n) {  // 123 456
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out;
}

// A JAR name that is a plain file of the folder: no folder, no drive, no scheme.
bool plainFileName(std::string_view name) {
  // Rejects any separator or colon and the dot names, so the name can only match an entry listed
  // in this folder.
  return !name.empty() && name.find_first_of("/\\:") == std::string_view::npos && name != "." && name != "..";
}

// An icon path inside the JAR, without its leading slash; empty where it would leave the archive.
std::string iconPathInJar(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // Each slash-separated part is tested, so ".." anywhere gives empty: "img/../a.png" gives empty,
  // while "/icons/a.png" gives "icons/a.png".
  std::string_view rest = path;
  while (!rest.empty()) {
    const size_t slash = rest.find('/');
    if (rest.substr(0, slash) == "..") return {};
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return std::string(path);
}

std::optional<uint64_t> number(std::string_view text) {
  // At most 19 digits keeps stoull from overflowing. An empty text, or one with a sign or a space,
  // gives nothing.
  if (text.empty() || text.size() > 19 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stoull(std::string(text));
}

// The file's SHA-1 in hex, read through from its start a piece at a time, and its size as read.
// Throws StopAsked where asked to stop, and "File too large" past kMaxJarBytes.
std::pair<std::string, uint64_t> sha1Of(disc::DiscFile& file, const std::stop_token& stop) {
  // The size returned counts the bytes actually read from offset 0, not the listed size, and is
  // what the Jar is then opened with.
  sha1_ctx context;
  nettle().nettle_sha1_init(&context);
  std::array<char, 65536> piece;
  uint64_t size = 0;
  file.seek(0);
  for (;;) {
    if (stop.stop_requested()) throw disc::StopAsked();
    const size_t n = file.read(piece.data(), piece.size());
    if (n == 0) break;
    size += n;
    if (size > kMaxJarBytes) disc::failWithErrno(EFBIG);
    nettle().nettle_sha1_update(&context, n, reinterpret_cast<const uint8_t*>(piece.data()));
  }
  uint8_t digest[SHA1_DIGEST_SIZE];
  nettle().nettle_sha1_digest(&context, SHA1_DIGEST_SIZE, digest);
  std::string hex;
  for (const uint8_t b : digest) {
    char two[3];
    // Two lowercase hex digits per byte give 40 characters for the 20-byte digest.
    std::snprintf(two, sizeof two, "%02x", b);
    hex += two;
  }
  return {hex, size};
}

// Reads a suite's files into its facts, one step after another; each step throws StopAsked
// where asked to stop, and the disc's CatalogueError where a file cannot be read.
class SuiteReader {
 public:
  SuiteReader(const disc::Disc& disc, const ReadOptions& options, MidletFacts& facts) : disc_(disc), options_(options), facts_(facts) {}

  // The order matters. jarOf reads descriptor_, so the JAD comes first. takeWords needs manifest_
  // and facts_.midlets from readJar. The comparison runs only when there is a JAD.
  void read(const std::vector<disc::DiscEntry>& entries) {
    const std::optional<disc::DiscEntry> jad = disc::firstFileEndingIn(entries, {".jad"});
    if (jad) readDescriptor(*jad);
    if (const std::optional<disc::DiscEntry> jar = jarOf(entries)) readJar(*jar);
    takeWords();
    if (jad) compareWithJar();
  }

 private:
  // An empty `words` takes the fixed words of the kind. fixedWords gives nothing for kinds whose
  // words name a file, so those callers pass their own.
  void fault(Kind kind, const std::string& file, std::string message, std::string words = {}) {
    facts_.faults.push_back({kind, file, std::move(message), words.empty() ? fixedWords(kind) : std::move(words)});
  }

  void readDescriptor(const disc::DiscEntry& jad) {
    facts_.jadName = jad.name;
    // The listed size is tested before the file is opened, and readWhole is bounded too.
    if (jad.size > kMaxTakenBytes) {
      fault(Kind::JadOverBound, jad.name, "the JAD holds " + std::to_string(jad.size) + " bytes, more than any descriptor");
      return;
    }
    const disc::FileBytes bytes = disc::readWhole(*disc_.open(jad.path), kMaxTakenBytes, options_.stop);
    descriptor_ = readJad(std::string_view(bytes.data(), bytes.size()));
    if (descriptor_.overBound()) {
      fault(Kind::JadOverBound, jad.name, "the JAD gives more than " + std::to_string(kMaxAttributes) + " attributes");
    }
  }

  // The one the JAD names, where it names a file of this folder; else the folder's first.
  std::optional<disc::DiscEntry> jarOf(const std::vector<disc::DiscEntry>& entries) {
    const std::string url = descriptor_.value("MIDlet-Jar-URL");
    if (!plainFileName(url)) return disc::firstFileEndingIn(entries, {".jar"});
    disc::NameMatch match(url);
    // The first loop returns the entry for which offer answers true. Failing that, the second
    // returns the entry equal to match.best().
    for (const disc::DiscEntry& file : entries) {
      if (!file.folder && match.offer(file.name)) return file;
    }
    for (const disc::DiscEntry& file : entries) {
      if (!file.folder && match.best() && file.name == *match.best()) return file;
    }
    fault(Kind::JadJarMissing, facts_.jadName, "the JAD names the JAR " + url + ", which is not in the folder",
          "не установится: в папке нет " + url + ", названного в JAD");
    // Even with the fault, the folder's first .jar is still read, so the facts describe some JAR.
    return disc::firstFileEndingIn(entries, {".jar"});
  }

  // Read in place: the hash in one pass, then what libzip asks for of the archive.
  void readJar(const disc::DiscEntry& jar) {
    facts_.jarName = jar.name;
    facts_.jarBytes = jar.size;
    if (jar.size > kMaxJarBytes) {
      fault(Kind::JarOverBound, jar.name,
            "the JAR holds " + std::to_string(jar.size) + " bytes, more than the " + std::to_string(kMaxJarBytes) + " any telephone's game comes near");
      return;
    }
    const std::unique_ptr<disc::DiscFile> file = disc_.open(jar.path);
    std::string sha1;
    uint64_t size = file->sizeHint();
    if (options_.hash) std::tie(sha1, size) = sha1Of(*file, options_.stop);
    facts_.jarBytes = size;
    // Jar reads the file again, through libzip. sha1 and jarRead_ are set only once it is built
    // without throwing.
    const Jar archive(*file, size, options_.stop);
    facts_.sha1 = std::move(sha1);
    jarRead_ = true;
    // Tested before open(), since an archive refused for its count is not open.
    if (archive.tooManyEntries()) {
      fault(Kind::JarOverBound, jar.name, "the JAR holds " + std::to_string(archive.entries()) + " entries, more than " + std::to_string(kMaxEntries));
      return;
    }
    if (!archive.open()) {
      fault(Kind::JarNotZip, jar.name, "the JAR cannot be read: " + archive.failure());
      return;
    }
    readManifestOf(archive);
    if (options_.entries) checkEntriesOf(archive);
    // Only a manifest that has attributes is faulted for lacking MIDlet-1; a missing or damaged
    // one already has its own fault.
    if (manifest_.all().size() && !manifest_.get("MIDlet-1")) {
      fault(Kind::JarNoMidlet, jar.name, "the JAR's manifest names no MIDlet (MIDlet-1)");
    }
    readIconOf(archive);
  }

  void readManifestOf(const Jar& archive) {
    std::string text;
    switch (archive.take("META-INF/MANIFEST.MF", text)) {
      case Jar::Taken::Whole:
        manifest_ = readManifest(text);
        if (manifest_.overBound()) {
          fault(Kind::ManifestOverBound, facts_.jarName, "the JAR's manifest gives more than " + std::to_string(kMaxAttributes) + " attributes");
        }
        break;
      case Jar::Taken::Missing: fault(Kind::JarNoManifest, facts_.jarName, "the JAR has no META-INF/MANIFEST.MF"); break;
      case Jar::Taken::TooLarge:
        fault(Kind::ManifestOverBound, facts_.jarName, "the JAR's manifest inflates past " + std::to_string(kMaxTakenBytes) + " bytes");
        break;
      case Jar::Taken::Damaged: fault(Kind::ManifestDamaged, facts_.jarName, "the JAR's manifest is damaged"); break;
    }
  }

  void checkEntriesOf(const Jar& archive) {
    const Jar::Check check = archive.checkEntries();
    if (!check.damaged.empty()) {
      std::string names;
      // At most five names are listed, then an ellipsis.
      for (size_t k = 0; k < check.damaged.size() && k < 5; ++k) names += (k ? ", " : "") + check.damaged[k];
      if (check.damaged.size() > 5) names += ", …";
      fault(Kind::EntryDamaged, facts_.jarName,
            std::to_string(check.damaged.size()) +
                (check.damaged.size() == 1 ? " entry of the JAR does not match its CRC: " : " entries of the JAR do not match their CRC: ") + names);
    }
    if (check.overBound) fault(Kind::JarOverBound, facts_.jarName, "the JAR inflates past " + std::to_string(kMaxInflatedBytes) + " bytes");
  }

  // The suite's icon, else the first MIDlet's.
  void readIconOf(const Jar& archive) {
    std::string icon = manifest_.value("MIDlet-Icon");
    if (icon.empty()) icon = descriptor_.value("MIDlet-Icon");
    // The MIDlet list comes from the manifest when it gives MIDlet-1, else from the JAD.
    const std::vector<MidletEntry> midlets = midletsOf(manifest_.get("MIDlet-1") ? manifest_ : descriptor_);
    if (icon.empty() && !midlets.empty()) icon = midlets.front().icon;
    for (const MidletEntry& m : midlets) facts_.midlets.push_back(m.name);
    if (icon.empty()) return;
    const std::string inJar = iconPathInJar(icon);
    std::string bytes;
    // An icon path that climbs out of the archive counts as missing, without a lookup.
    const Jar::Taken taken = inJar.empty() ? Jar::Taken::Missing : archive.take(inJar, bytes);
    if (taken == Jar::Taken::Missing) {
      fault(Kind::IconMissing, facts_.jarName, "the icon " + icon + " is not in the JAR", "в JAR нет значка " + icon);
    } else if (taken != Jar::Taken::Whole || !isPng(bytes)) {
      fault(Kind::IconNotPicture, facts_.jarName, "the icon " + icon + " is no PNG picture", "значок " + icon + " не картинка");
    } else if (options_.icon) {
      facts_.icon = std::move(bytes);
    }
  }

  // The suite's words: the manifest's, else the JAD's.
  void takeWords() {
    // A key present in the manifest wins even when its value is empty.
    auto fact = [&](const char* key) { return manifest_.get(key) ? manifest_.value(key) : descriptor_.value(key); };
    facts_.name = fact("MIDlet-Name");
    facts_.vendor = fact("MIDlet-Vendor");
    facts_.version = fact("MIDlet-Version");
    facts_.description = fact("MIDlet-Description");
    facts_.profile = fact("MicroEdition-Profile");
    facts_.configuration = fact("MicroEdition-Configuration");
    for (const char* key : {"Nokia-MIDlet-Original-Display-Size", "Nokia-MIDlet-Target-Display-Size", "MIDlet-ScreenSize",
                            "MIDlet-Screen-Size", "SEMC-Screen-Size"}) {
      // The first non-empty value in this key order is kept.
      if (facts_.screen.empty()) facts_.screen = fact(key);
    }
    // When readIconOf did not run (no JAR, or an early return in readJar), the names come from the
    // JAD.
    if (facts_.midlets.empty()) {
      for (const MidletEntry& m : midletsOf(descriptor_)) facts_.midlets.push_back(m.name);
    }
  }

  // What a phone compares before it installs: the JAD against the JAR.
  void compareWithJar() {
    if (!jarRead_) return;
    const std::string size = descriptor_.value("MIDlet-Jar-Size");
    const std::optional<uint64_t> given = number(size);
    // An absent size gives no fault. A non-numeric size never equals jarBytes, so it is faulted,
    // and its raw text is shown.
    if (!size.empty() && given != facts_.jarBytes) {
      fault(Kind::JadJarSize, facts_.jadName, "the JAD gives MIDlet-Jar-Size " + size + ", the JAR holds " + std::to_string(facts_.jarBytes) + " bytes",
            "не установится: в JAD размер " + (given ? grouped(*given) : size) + ", у JAR " + grouped(facts_.jarBytes));
    }
    // Without manifest attributes there is nothing to compare the JAD's words against.
    if (manifest_.all().empty()) return;
    const std::tuple<const char*, Kind> keys[] = {
        {"MIDlet-Name", Kind::JadJarName}, {"MIDlet-Vendor", Kind::JadJarVendor}, {"MIDlet-Version", Kind::JadJarVersion}};
    for (const auto& [key, kind] : keys) {
      const std::optional<std::string_view> inJad = descriptor_.get(key), inJar = manifest_.get(key);
      // A key is faulted only when both files give it and the values differ.
      if (inJad && inJar && *inJad != *inJar) {
        fault(kind, facts_.jadName, std::string("the JAD gives ") + key + " \"" + std::string(*inJad) + "\", the JAR's manifest \"" + std::string(*inJar) + "\"",
              std::string("не установится: ") + key + " в JAD «" + std::string(*inJad) + "», в JAR «" + std::string(*inJar) + "»");
      }
    }
  }

  const disc::Disc& disc_;
  const ReadOptions& options_;
  MidletFacts& facts_;
  Attributes descriptor_, manifest_;
  bool jarRead_ = false;  // the JAR was within its bound and read
};

}  // namespace

MidletFacts readMidlet(const disc::Disc& disc, const disc::DiscPath& folder, const ReadOptions& options) {
  // A missing path or a file gives empty facts without listing anything.
  if (!folder.exists() || !folder.folder) return {};
  return readMidlet(disc, disc.list(folder), options);
}

MidletFacts readMidlet(const disc::Disc& disc, const std::vector<disc::DiscEntry>& entries, const ReadOptions& options) {
  MidletFacts facts;
  try {
    // Only StopAsked is caught here; a CatalogueError goes on to the caller.
    SuiteReader(disc, options, facts).read(entries);
  } catch (const disc::StopAsked&) {
    facts.stopped = true;
  }
  return facts;
}

}  // namespace java
