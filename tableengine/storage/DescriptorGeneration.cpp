#include "tableengine/storage/DescriptorGeneration.h"

#include <atomic>

std::uint64_t NextDescriptorGeneration() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}
