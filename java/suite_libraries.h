#pragma once
// The libraries a suite is read with, libzip (the JAR) and nettle (its SHA-1), loaded at the
// first suite read rather than with the program: libzip brings libcrypto and libbz2 with it, for
// archives a JAR never is (encrypted ones, bzip2), about 1.6 MiB resident on their load alone,
// which the window's first frame need not carry. The members keep the libraries' own names and
// types, so that a call reads as the library documents it: `libzip().zip_fread(file, ...)`.
// Loaded once, from whichever thread asks first, and kept to the program's end. Where a library
// cannot be loaded (the package depends on both), each call throws disc::CatalogueError naming
// it, as an unreadable suite.
#include <nettle/sha1.h>
#include <zip.h>

namespace java {

struct Libzip {
  decltype(&::zip_discard) zip_discard;
  decltype(&::zip_error_code_zip) zip_error_code_zip;
  decltype(&::zip_error_fini) zip_error_fini;
  decltype(&::zip_error_init) zip_error_init;
  decltype(&::zip_error_set) zip_error_set;
  decltype(&::zip_error_strerror) zip_error_strerror;
  decltype(&::zip_error_to_data) zip_error_to_data;
  decltype(&::zip_fclose) zip_fclose;
  decltype(&::zip_fopen_index) zip_fopen_index;
  decltype(&::zip_fread) zip_fread;
  decltype(&::zip_get_num_entries) zip_get_num_entries;
  decltype(&::zip_name_locate) zip_name_locate;
  decltype(&::zip_open_from_source) zip_open_from_source;
  decltype(&::zip_source_free) zip_source_free;
  decltype(&::zip_source_function_create) zip_source_function_create;
  decltype(&::zip_source_seek_compute_offset) zip_source_seek_compute_offset;
  decltype(&::zip_stat_index) zip_stat_index;
  decltype(&::zip_stat_init) zip_stat_init;
};

struct Nettle {
  decltype(&::nettle_sha1_init) nettle_sha1_init;
  decltype(&::nettle_sha1_update) nettle_sha1_update;
  decltype(&::nettle_sha1_digest) nettle_sha1_digest;
};

const Libzip& libzip();
const Nettle& nettle();

}  // namespace java
