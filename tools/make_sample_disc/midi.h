#pragma once
#include <string>
#include <vector>

namespace sample {

// A short type-0 MIDI melody, different for every seed text.
std::vector<unsigned char> makeMelody(const std::string& seed);

}  // namespace sample
