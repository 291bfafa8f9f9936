#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

// A cipher context made by TDataEngine::DoCryptoInit: a zero-filled block
// that the default cipher holds its Blowfish context in, or that a
// replacement OnCryptoInit handler sizes and fills as its own. Move-only.
class TCryptoContext {
public:
  TCryptoContext() = default;
  TCryptoContext(TCryptoContext&&) noexcept = default;
  TCryptoContext& operator=(TCryptoContext&&) noexcept = default;

  // Replaces the block by a zero-filled one of size bytes.
  void Allocate(std::size_t size) {
    const std::size_t words = (size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
    fData.reset(words ? new std::max_align_t[words] : nullptr);
    if (words) std::memset(static_cast<void*>(fData.get()), 0, words * sizeof(std::max_align_t));
    fSize = size;
  }
  void* Data() const { return fData.get(); }
  std::size_t Size() const { return fSize; }

private:
  std::unique_ptr<std::max_align_t[]> fData;
  std::size_t fSize = 0;
};
