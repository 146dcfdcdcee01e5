#pragma once
// The one error the disc and the catalogue raise. Its message is the text the person sees (the
// window adds the full stop), in the words the disc's users know from the system's run-time library.
#include <stdexcept>
#include <string>

namespace disc {

class CatalogueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "File not found", "Invalid filename", "Too many open files", "File access denied", "File too
// large" or "I/O error N" for an errno value.
std::string messageForErrno(int error);

// Throws the error for an errno value.
[[noreturn]] void failWithErrno(int error);

}  // namespace disc
