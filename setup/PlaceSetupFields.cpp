// Build step: gives the linked GMSETUP.EXE its two blank fields at their
// fixed offsets. The program is linked so that its first segment ends
// before the fields and its code starts after them; the bytes between are
// padding that no segment or section uses. Fails (status 1) when the
// program has grown into the fields.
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
  const std::size_t fieldsSize = SETUP_FIELDS_END - SETUP_DESCRIPTION_OFFSET;
  if (file.size() < SETUP_FIELDS_END || facts->Uses(SETUP_DESCRIPTION_OFFSET, fieldsSize)) {
    std::fprintf(stderr, "%s: the program uses bytes between offsets %zu and %zu, where its fields lie\n", argv[1],
                 SETUP_DESCRIPTION_OFFSET, SETUP_FIELDS_END);
    return 1;
  }
  for (std::size_t i = 0; i < SETUP_DESCRIPTION_LENGTH; ++i) file[SETUP_DESCRIPTION_OFFSET + i] = ' ';
  for (std::size_t i = 0; i < SETUP_NAME_LENGTH; ++i) file[SETUP_NAME_OFFSET + i] = ' ';
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return out ? 0 : 1;
}
