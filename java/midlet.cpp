#include "java/midlet.h"

#include <nettle/sha1.h>

#include <algorithm>
#include <cstdio>

#include "disc/catalogue_error.h"
#include "disc/disc_names.h"
#include "disc/file_bytes.h"
#include "java/descriptor.h"
#include "java/jar.h"

namespace java {
namespace {

// Empty where asked to stop first.
std::string sha1Hex(std::string_view bytes, const std::stop_token& stop) {
  constexpr size_t kPiece = size_t{1} << 20;
  sha1_ctx context;
  sha1_init(&context);
  for (size_t at = 0; at < bytes.size(); at += kPiece) {
    if (stop.stop_requested()) return {};
    const std::string_view piece = bytes.substr(at, kPiece);
    sha1_update(&context, piece.size(), reinterpret_cast<const uint8_t*>(piece.data()));
  }
  uint8_t digest[SHA1_DIGEST_SIZE];
  sha1_digest(&context, SHA1_DIGEST_SIZE, digest);
  std::string hex;
  for (const uint8_t b : digest) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", b);
    hex += two;
  }
  return hex;
}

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
  return !name.empty() && name.find_first_of("/\\:") == std::string_view::npos && name != "." && name != "..";
}

// An icon path inside the JAR, without its leading slash; empty where it would leave the archive.
std::string iconPathInJar(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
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
  if (text.empty() || text.size() > 19 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stoull(std::string(text));
}

// Fills `facts` step by step; throws StopAsked where asked to stop.
void readSuite(const disc::Disc& disc, const std::vector<disc::DiscEntry>& entries, const ReadOptions& options, MidletFacts& facts);

}  // namespace

bool isPng(std::string_view bytes) { return bytes.starts_with("\x89PNG\r\n\x1A\n"); }

MidletFacts readMidlet(const disc::Disc& disc, const disc::DiscPath& folder, const ReadOptions& options) {
  if (!folder.exists() || !folder.folder) return {};
  return readMidlet(disc, disc.list(folder), options);
}

MidletFacts readMidlet(const disc::Disc& disc, const std::vector<disc::DiscEntry>& entries, const ReadOptions& options) {
  MidletFacts facts;
  try {
    readSuite(disc, entries, options, facts);
  } catch (const disc::StopAsked&) {
    facts.stopped = true;
  }
  return facts;
}

namespace {

void readSuite(const disc::Disc& disc, const std::vector<disc::DiscEntry>& entries, const ReadOptions& options, MidletFacts& facts) {
  auto fault = [&facts](std::string kind, const std::string& file, std::string message, std::string words) {
    facts.faults.push_back({std::move(kind), file, std::move(message), std::move(words)});
  };
  const std::optional<disc::DiscEntry> jad = disc::firstFileEndingIn(entries, {".jad"});
  const std::optional<disc::DiscEntry> firstJar = disc::firstFileEndingIn(entries, {".jar"});

  Attributes descriptor;
  if (jad) {
    facts.jadName = jad->name;
    if (jad->size > kMaxTakenBytes) {
      fault("java-over-bound", jad->name, "the JAD holds " + std::to_string(jad->size) + " bytes, more than any descriptor",
              "JAD слишком велик");
    } else {
      const disc::FileBytes bytes = disc::readWhole(*disc.open(jad->path), kMaxTakenBytes, options.stop);
      descriptor = readJad(std::string_view(bytes.data(), bytes.size()));
      if (descriptor.overBound()) {
        fault("java-over-bound", jad->name, "the JAD gives more than " + std::to_string(kMaxAttributes) + " attributes",
              "JAD слишком велик");
      }
    }
  }

  // The JAR: the one the JAD names, where it names a file of this folder.
  std::optional<disc::DiscEntry> jar = firstJar;
  const std::string url = descriptor.value("MIDlet-Jar-URL");
  if (plainFileName(url)) {
    disc::NameMatch match(url);
    const disc::DiscEntry* named = nullptr;
    for (const disc::DiscEntry& file : entries) {
      if (!file.folder && match.offer(file.name)) {
        named = &file;
        break;
      }
    }
    if (match.best() && !named) {
      for (const disc::DiscEntry& file : entries) {
        if (!file.folder && file.name == *match.best()) named = &file;
      }
    }
    if (named) {
      jar = *named;
    } else {
      fault("jad-jar-missing", facts.jadName, "the JAD names the JAR " + url + ", which is not in the folder",
              "не установится: в папке нет " + url + ", названного в JAD");
    }
  }

  Attributes manifest;
  disc::FileBytes jarFile;  // the JAR, read once; what is read of it below is read in place
  std::string_view jarBytes;
  if (jar) {
    facts.jarName = jar->name;
    facts.jarBytes = jar->size;
    if (jar->size > kMaxJarBytes) {
      fault("java-over-bound", jar->name, "the JAR holds " + std::to_string(jar->size) + " bytes, more than the " +
                                                std::to_string(kMaxJarBytes) + " any telephone's game comes near",
              "JAR слишком велик для телефона");
      jar.reset();
    } else {
      jarFile = disc::readWhole(*disc.open(jar->path), kMaxJarBytes, options.stop);
      jarBytes = std::string_view(jarFile.data(), jarFile.size());
      facts.jarBytes = jarBytes.size();
      facts.sha1 = sha1Hex(jarBytes, options.stop);
      if (options.stop.stop_requested()) throw disc::StopAsked();
    }
  }
  if (jar) {
    const Jar archive(jarBytes);
    if (archive.tooManyEntries()) {
      fault("java-over-bound", facts.jarName, "the JAR holds " + std::to_string(archive.entries()) + " entries, more than " +
                                                    std::to_string(kMaxEntries), "JAR слишком велик для телефона");
    } else if (!archive.open()) {
      fault("jar-not-zip", facts.jarName, "the JAR cannot be read: " + archive.failure(), "JAR повреждён: это не архив ZIP или он обрезан");
    } else {
      std::string text;
      switch (archive.take("META-INF/MANIFEST.MF", text)) {
        case Jar::Taken::Whole:
          manifest = readManifest(text);
          if (manifest.overBound()) {
            fault("java-over-bound", facts.jarName, "the JAR's manifest gives more than " + std::to_string(kMaxAttributes) + " attributes",
                  "JAR повреждён: манифест слишком велик");
          }
          break;
        case Jar::Taken::Missing: fault("jar-no-manifest", facts.jarName, "the JAR has no META-INF/MANIFEST.MF", "не установится: в JAR нет манифеста"); break;
        case Jar::Taken::TooLarge:
          fault("java-over-bound", facts.jarName, "the JAR's manifest inflates past " + std::to_string(kMaxTakenBytes) + " bytes",
                  "JAR повреждён: манифест слишком велик");
          break;
        case Jar::Taken::Damaged: fault("jar-entry-crc", facts.jarName, "the JAR's manifest is damaged", "JAR повреждён: манифест не читается"); break;
      }
      if (options.entries) {
        const Jar::Check check = archive.checkEntries(options.stop);
        if (check.stopped) throw disc::StopAsked();
        if (!check.damaged.empty()) {
          std::string names;
          for (size_t k = 0; k < check.damaged.size() && k < 5; ++k) names += (k ? ", " : "") + check.damaged[k];
          if (check.damaged.size() > 5) names += ", …";
          fault("jar-entry-crc", facts.jarName,
                  std::to_string(check.damaged.size()) + (check.damaged.size() == 1 ? " entry of the JAR does not match its CRC: "
                                                                                     : " entries of the JAR do not match their CRC: ") +
                      names,
                  "JAR повреждён: не сходится контрольная сумма");
        }
        if (check.overBound) {
          fault("java-over-bound", facts.jarName, "the JAR inflates past " + std::to_string(kMaxInflatedBytes) + " bytes",
                  "JAR слишком велик для телефона");
        }
      }
      if (manifest.all().size() && !manifest.get("MIDlet-1")) {
        fault("jar-no-midlet", facts.jarName, "the JAR's manifest names no MIDlet (MIDlet-1)", "не установится: в манифесте нет MIDlet-1");
      }
      // The icon: the suite's, else the first MIDlet's.
      std::string icon = manifest.value("MIDlet-Icon");
      if (icon.empty()) icon = descriptor.value("MIDlet-Icon");
      const std::vector<MidletEntry> midlets = midletsOf(manifest.get("MIDlet-1") ? manifest : descriptor);
      if (icon.empty() && !midlets.empty()) icon = midlets.front().icon;
      for (const MidletEntry& m : midlets) facts.midlets.push_back(m.name);
      if (!icon.empty()) {
        facts.iconName = icon;
        const std::string inJar = iconPathInJar(icon);
        std::string bytes;
        const Jar::Taken taken = inJar.empty() ? Jar::Taken::Missing : archive.take(inJar, bytes);
        if (taken == Jar::Taken::Missing) {
          fault("jar-icon-missing", facts.jarName, "the icon " + icon + " is not in the JAR", "в JAR нет значка " + icon);
        } else if (taken != Jar::Taken::Whole || !isPng(bytes)) {
          fault("jar-icon-not-picture", facts.jarName, "the icon " + icon + " is no PNG picture", "значок " + icon + " не картинка");
        } else if (options.icon) {
          facts.icon = std::move(bytes);
        }
      }
    }
  }

  // The suite's words: the manifest's, else the JAD's.
  auto fact = [&](const char* key) { return manifest.get(key) ? manifest.value(key) : descriptor.value(key); };
  facts.name = fact("MIDlet-Name");
  facts.vendor = fact("MIDlet-Vendor");
  facts.version = fact("MIDlet-Version");
  facts.description = fact("MIDlet-Description");
  facts.profile = fact("MicroEdition-Profile");
  facts.configuration = fact("MicroEdition-Configuration");
  for (const char* key : {"Nokia-MIDlet-Original-Display-Size", "Nokia-MIDlet-Target-Display-Size", "MIDlet-ScreenSize",
                          "MIDlet-Screen-Size", "SEMC-Screen-Size"}) {
    if (facts.screen.empty()) facts.screen = fact(key);
  }
  if (facts.midlets.empty()) {
    for (const MidletEntry& m : midletsOf(descriptor)) facts.midlets.push_back(m.name);
  }

  // What a phone compares before it installs: the JAD against the JAR.
  if (jad) {
    const std::string size = descriptor.value("MIDlet-Jar-Size");
    if (!size.empty()) facts.jadJarSize = number(size);
    if (jar && !size.empty() && facts.jadJarSize != facts.jarBytes) {
      fault("jad-jar-size", facts.jadName,
              "the JAD gives MIDlet-Jar-Size " + size + ", the JAR holds " + std::to_string(facts.jarBytes) + " bytes",
              "не установится: в JAD размер " + (facts.jadJarSize ? grouped(*facts.jadJarSize) : size) + ", у JAR " +
                  grouped(facts.jarBytes));
    }
    if (jar && !manifest.all().empty()) {
      const std::pair<const char*, const char*> keys[] = {
          {"MIDlet-Name", "name"}, {"MIDlet-Vendor", "vendor"}, {"MIDlet-Version", "version"}};
      for (const auto& [key, word] : keys) {
        const std::optional<std::string_view> inJad = descriptor.get(key), inJar = manifest.get(key);
        if (inJad && inJar && *inJad != *inJar) {
          const std::string kind = std::string("jad-jar-") + word;
          fault(kind, facts.jadName,
                  std::string("the JAD gives ") + key + " \"" + std::string(*inJad) + "\", the JAR's manifest \"" + std::string(*inJar) + "\"",
                  std::string("не установится: ") + key + " в JAD «" + std::string(*inJad) + "», в JAR «" + std::string(*inJar) + "»");
        }
      }
    }
  }
}

}  // namespace

}  // namespace java
