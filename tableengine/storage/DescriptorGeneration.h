#pragma once

#include <cstdint>

// A number never handed out before in the process: a file's field or index
// descriptors take a new one at each change, so that whoever keeps a view
// built from them knows it by one comparison whether the view still holds.
std::uint64_t NextDescriptorGeneration();
