// The engine object's cipher and compression routines, through the hooks when set.
#include <new>

#include "tableengine/storage/BlowfishRoutines.h"
#include "tableengine/storage/DataEngine.h"
#include "tableengine/storage/EngineErrors.h"

namespace {

TBlowfishContext& Blowfish(TCryptoContext& context) {
  return *std::launder(static_cast<TBlowfishContext*>(context.Data()));
}

}  // namespace

TCryptoContext TDataEngine::DoCryptoInit(const void* key, std::size_t keyLength) {
  TCryptoContext context;
  if (OnCryptoInit) {
    OnCryptoInit(static_cast<const std::uint8_t*>(key), keyLength, context);
    return context;
  }
  context.Allocate(sizeof(TBlowfishContext));
  auto* blowfish = ::new (context.Data()) TBlowfishContext{};
  BlowfishInit(*blowfish, key, keyLength, nullptr);
  return context;
}

void TDataEngine::DoEncryptBlock(TCryptoContext& context, std::uint8_t* block) {
  if (OnEncryptBlock)
    OnEncryptBlock(context.Data(), block);
  else
    BlowfishEncryptCBC(Blowfish(context), block, block);
}

void TDataEngine::DoDecryptBlock(TCryptoContext& context, std::uint8_t* block) {
  if (OnDecryptBlock)
    OnDecryptBlock(context.Data(), block);
  else
    BlowfishDecryptCBC(Blowfish(context), block, block);
}

void TDataEngine::DoCryptoReset(TCryptoContext& context) {
  if (OnCryptoReset)
    OnCryptoReset(context.Data());
  else
    BlowfishReset(Blowfish(context));
}

// Runs the block routine over the whole 8-byte blocks of a buffer as one
// chain and restarts the chain afterwards, also when a block hook raises.
void TDataEngine::CipherBuffer(TCryptoContext& context, void* buffer, std::size_t length, bool encrypt) {
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  try {
    for (std::size_t at = 0; at + 8 <= length; at += 8)
      encrypt ? DoEncryptBlock(context, bytes + at) : DoDecryptBlock(context, bytes + at);
  } catch (...) {
    DoCryptoReset(context);
    throw;
  }
  DoCryptoReset(context);
}

void TDataEngine::EncryptBuffer(TCryptoContext& context, void* buffer, std::size_t length) {
  CipherBuffer(context, buffer, length, true);
}

void TDataEngine::DecryptBuffer(TCryptoContext& context, void* buffer, std::size_t length) {
  CipherBuffer(context, buffer, length, false);
}

TByteBuffer TDataEngine::CompressBuffer(const void* input, std::size_t inputLength, std::uint8_t level) {
  try {
    if (OnCompress) return OnCompress(static_cast<const std::uint8_t*>(input), inputLength, level);
    return ZCompressBuffer(input, inputLength, level);
  } catch (...) {
  }
  RaiseError(LORNEX_COMPRESS);
}

TByteBuffer TDataEngine::DecompressBuffer(const void* input, std::size_t inputLength, std::size_t maxOutput) {
  try {
    if (!OnDecompress) return ZDecompressBuffer(input, inputLength, maxOutput);
    TByteBuffer data = OnDecompress(static_cast<const std::uint8_t*>(input), inputLength);
    if (data.size() <= maxOutput) return data;
  } catch (...) {
  }
  RaiseError(LORNEX_UNCOMPRESS);
}
