// The input script of an automated run.
#include "platform/backend/InputScript.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<ScriptStep> steps;
  std::string error;
  ParseInputScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", &steps, &error);
  return 0;
}
