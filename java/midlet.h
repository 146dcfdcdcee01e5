#pragma once
// What a Java item's folder says of its MIDlet suite: the facts of its JAD and its JAR, and the
// faults that keep it from installing. Read through the disc layer, from a folder disc and an
// image alike; plain C++ with no Qt, any thread.
//
// The JAD is the folder's first .jad in name order (letter case aside); the JAR is the one the
// JAD's MIDlet-Jar-URL names where that is a plain file name, else the folder's first .jar.
#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "disc/disc.h"

namespace java {

// A fault of a Java item, as --check reports it (its kind's name, `message` in English) and the
// window says it (`words`, in Russian).
struct JavaFault {
  enum class Kind {
    JadOverBound,       // the JAD is larger, or gives more attributes, than any descriptor
    JarOverBound,       // the JAR is larger, holds more entries or inflates further than a phone's game
    ManifestOverBound,  // the manifest is larger, or gives more attributes, than any
    JadJarMissing,      // the JAD names a JAR the folder does not hold
    JarNotZip,          // the JAR is no ZIP archive, or one cut short
    JarNoManifest,
    ManifestDamaged,
    EntryDamaged,       // entries that do not inflate to their CRC
    JarNoMidlet,        // the manifest names no MIDlet-1
    IconMissing,
    IconNotPicture,
    JadJarSize,         // the JAD's MIDlet-Jar-Size is not the JAR's
    JadJarName,         // the JAD and the manifest disagree on MIDlet-Name
    JadJarVendor,
    JadJarVersion,
  };
  Kind kind;
  std::string file;  // the file it is in, by its name in the item's folder
  std::string message;
  std::string words;
};

// The kind as --check names it ("java-over-bound").
const char* kindName(JavaFault::Kind kind);

struct MidletFacts {
  std::string jadName, jarName;  // the files, by their names in the folder; empty where none
  // The suite's own words (UTF-8): the manifest's, else the JAD's.
  std::string name, vendor, version, description, profile, configuration;
  std::string screen;  // a screen size the files state ("176x208"), or empty
  std::vector<std::string> midlets;  // the MIDlets' names
  std::string icon;  // the icon's bytes (a PNG), where it was asked for and is whole
  uint64_t jarBytes = 0;
  std::string sha1;  // of the JAR, in hex
  std::vector<JavaFault> faults;
  bool stopped = false;  // asked to stop before the end: the facts are not whole

  bool any() const { return !jadName.empty() || !jarName.empty(); }
};

// What is read besides the descriptors.
struct ReadOptions {
  bool icon = false;     // the icon's bytes are taken out
  bool entries = false;  // every entry of the JAR is read through to check its CRC
  bool hash = true;      // the whole JAR is read for its SHA-1 (else only what the facts need of it)
  std::stop_token stop;  // asked, the reading ends at its next piece with `stopped` set
};

// The facts of the item folder `folder` (nothing found where it holds neither a JAD nor a JAR).
// Throws the disc's CatalogueError where the folder cannot be listed.
MidletFacts readMidlet(const disc::Disc& disc, const disc::DiscPath& folder, const ReadOptions& options);
// The same, of the folder whose entries (files and folders) are `entries`, listed already.
MidletFacts readMidlet(const disc::Disc& disc, const std::vector<disc::DiscEntry>& entries, const ReadOptions& options);

// Whether `bytes` begin as a PNG file does.
bool isPng(std::string_view bytes);

}  // namespace java
