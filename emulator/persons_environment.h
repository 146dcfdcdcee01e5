#pragma once
// The person's environment as the program found it, before it set anything for itself (the time
// zone's name, a sound cookie, a session bus turned off): what a game's emulator gets, and where
// the emulators are looked for.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emulator {

// Kept once, first thing in main; where it never was (tests), the environment as it is now.
void rememberPersonsEnvironment();

class Environment {
 public:
  // The remembered environment (or the present one).
  static Environment persons();
  explicit Environment(std::vector<std::string> entries) : entries_(std::move(entries)) {}

  // A variable's value; nothing where it is not set.
  std::optional<std::string> get(std::string_view name) const;
  // The value, where it is set and not empty.
  std::string nonEmpty(std::string_view name) const { return get(name).value_or(std::string()); }
  // "NAME=value" each.
  const std::vector<std::string>& entries() const { return entries_; }

 private:
  std::vector<std::string> entries_;
};

}  // namespace emulator
