#include "java/suite_libraries.h"

#include <dlfcn.h>

#include <string>

#include "disc/catalogue_error.h"

namespace java {
namespace {

// The library of this soname, loaded with its dependencies, its symbols its own (RTLD_LOCAL).
void* load(const char* soname) {
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw disc::CatalogueError(std::string(soname) + " cannot be loaded: " + dlerror());
  return handle;
}

template <typename Function>
void bind(void* library, const char* soname, const char* name, Function& into) {
  void* symbol = dlsym(library, name);
  if (!symbol) throw disc::CatalogueError(std::string(soname) + " has no " + name);
  into = reinterpret_cast<Function>(symbol);
}

// Each member of `table` from the `library` of `soname`, by its own name.
#define BIND(name) bind(library, soname, #name, table.name)

}  // namespace

// A throw leaves the static unmade, so a later call tries again.
const Libzip& libzip() {
  static const Libzip loaded = [] {
    const char* soname = DISC_CATALOG_LIBZIP_SONAME;
    void* library = load(soname);
    Libzip table{};
    BIND(zip_discard);
    BIND(zip_error_code_zip);
    BIND(zip_error_fini);
    BIND(zip_error_init);
    BIND(zip_error_set);
    BIND(zip_error_strerror);
    BIND(zip_error_to_data);
    BIND(zip_fclose);
    BIND(zip_fopen_index);
    BIND(zip_fread);
    BIND(zip_get_num_entries);
    BIND(zip_name_locate);
    BIND(zip_open_from_source);
    BIND(zip_source_free);
    BIND(zip_source_function_create);
    BIND(zip_source_seek_compute_offset);
    BIND(zip_stat_index);
    BIND(zip_stat_init);
    return table;
  }();
  return loaded;
}

const Nettle& nettle() {
  static const Nettle loaded = [] {
    const char* soname = DISC_CATALOG_NETTLE_SONAME;
    void* library = load(soname);
    Nettle table{};
    BIND(nettle_sha1_init);
    BIND(nettle_sha1_update);
    BIND(nettle_sha1_digest);
    return table;
  }();
  return loaded;
}

}  // namespace java
