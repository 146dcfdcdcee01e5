// load_catalogue FOLDER [ICU-LOCALE]: loads the disc at FOLDER as the program does and prints the
// line counts, the wall time of the load and the process's peak memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <exception>

#include "catalog/catalogue.h"
#include "catalog/collation.h"
#include "disc/folder_disc.h"

int main(int argc, char* argv[]) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s FOLDER [ICU-LOCALE]\n", argv[0]);
    return 2;
  }
  const std::string locale = argc == 3 ? argv[2] : catalog::collationLocaleFromEnvironment();
  catalog::Catalogue catalogue;
  const auto start = std::chrono::steady_clock::now();
  try {
    catalogue.LoadCatalogue(disc::FolderDisc(argv[1]), locale);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "load_catalogue: %s\n", e.what());
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  int items = 0;
  for (int c = 1; c <= 19; ++c) items += catalogue.ItemCount(c);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("lines %zu distinct %zu items %d seconds %.3f peak_kib %ld\n", catalogue.LineCount(),
              catalogue.SortedLineCount(), items, seconds, usage.ru_maxrss);
  return 0;
}
