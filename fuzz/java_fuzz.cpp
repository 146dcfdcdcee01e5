// Fuzzes a Java suite's reading with any bytes: the input is split at its first "\n--\n" into a
// JAD and a JAR, put in an item's folder, and read as the window and --check read it (the JAD,
// the JAR through libzip, its manifest, icon and every entry's CRC); the same bytes are also read
// as a manifest.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "disc/memory_disc.h"
#include "java/descriptor.h"
#include "java/midlet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t cut = bytes.find("\n--\n");
  const std::string_view jad = cut == std::string_view::npos ? std::string_view() : bytes.substr(0, cut);
  const std::string_view jar = cut == std::string_view::npos ? bytes : bytes.substr(cut + 4);
  java::readManifest(jar);
  const disc::MemoryDisc disc({{"Game/game.jad", std::string(jad)}, {"Game/game.jar", std::string(jar)}});
  try {
    const java::MidletFacts facts = java::readMidlet(disc, disc.resolve(".\\Game"), {.icon = true, .entries = true, .hash = true, .stop = {}});
    if (!facts.icon.empty() && !java::isPng(facts.icon)) __builtin_trap();
  } catch (const std::exception&) {
    // the disc's own errors: none for bytes in memory, but a reading may say so
  }
  return 0;
}
