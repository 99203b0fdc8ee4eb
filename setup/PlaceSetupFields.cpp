// Build step: gives the linked GMSETUP.EXE its two blank fields at their
// fixed offsets. The ELF file as linked must end before the first field;
// the bytes between are zeros. Fails (status 1) when the program has grown
// into the fields.
#include "saverfile/ByteSource.h"
#include "saverfile/ElfImage.h"
#include "saverfile/SetupFields.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: place_setup_fields GMSETUP.EXE\n", stderr);
    return 2;
  }
  std::vector<std::uint8_t> file;
  {
    std::ifstream in(argv[1], std::ios::binary);
    file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const BufferSource source(file);
  const std::optional<ElfFacts> facts = ReadElfFacts(source, ".text");
  if (!facts) {
    std::fprintf(stderr, "%s is no ELF file\n", argv[1]);
    return 1;
  }
  if (facts->ImageSize > SETUP_DESCRIPTION_OFFSET) {
    std::fprintf(stderr, "%s is %llu bytes as linked: its program must end before offset %zu\n", argv[1],
                 static_cast<unsigned long long>(facts->ImageSize), SETUP_DESCRIPTION_OFFSET);
    return 1;
  }
  file.resize(static_cast<std::size_t>(facts->ImageSize));
  file.resize(SETUP_FIELDS_END, 0);
  for (std::size_t i = 0; i < SETUP_DESCRIPTION_LENGTH; ++i) file[SETUP_DESCRIPTION_OFFSET + i] = ' ';
  for (std::size_t i = 0; i < SETUP_NAME_LENGTH; ++i) file[SETUP_NAME_OFFSET + i] = ' ';
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return out ? 0 : 1;
}
