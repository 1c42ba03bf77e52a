// libFuzzer target: the check of a module file's headers before the system's
// loader sees it. The input is written to a file and checked; a refusal is a
// LoadError, and anything else (a crash, a read past a buffer, a hang, an
// allocation the headers ask for) fails the target.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <host/module_file.h>

#include "library_image.h"

namespace {

// One file per fuzzing process, rewritten for each input.
const std::string &inputPath() {
  static const std::string path =
      (std::filesystem::temp_directory_path() /
       ("tessaline-fuzz-library-image-" + std::to_string(getpid()) + ".so"))
          .string();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  {
    std::ofstream out(inputPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  }
  try {
    host::checkLibraryImage(inputPath());
  } catch (const host::LoadError &) {
  }
  return 0;
}
