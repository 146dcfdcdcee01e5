/*
 * Takes one snapshot of environ into a function-local static. Environment values are built from
 * that snapshot, or from environ at the moment of the call if no snapshot was taken.
 */
#include "emulator/persons_environment.h"

extern char** environ;

namespace emulator {
namespace {

std::vector<std::string> present() {
  std::vector<std::string> entries;
  for (char** e = environ; e && *e; ++e) entries.emplace_back(*e);
  return entries;
}

std::optional<std::vector<std::string>>& remembered() {
  static std::optional<std::vector<std::string>> entries;
  return entries;
}

}  // namespace

void rememberPersonsEnvironment() {
  // Later calls keep the first snapshot.
  if (!remembered()) remembered() = present();
}

Environment Environment::persons() { return Environment(remembered() ? *remembered() : present()); }

std::optional<std::string> Environment::get(std::string_view name) const {
  for (const std::string& entry : entries_) {
    // The '=' must follow the name directly, so "PATH" does not match "PATHX=…". The first
    // matching entry wins.
    if (entry.size() > name.size() && entry[name.size()] == '=' && std::string_view(entry).starts_with(name)) {
      return entry.substr(name.size() + 1);
    }
  }
  return std::nullopt;
}

}  // namespace emulator
