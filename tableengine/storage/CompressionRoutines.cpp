#include "tableengine/storage/CompressionRoutines.h"

#include <zlib.h>

#include <algorithm>
#include <string>

#include "foundation/ExceptionBase.h"

namespace {

std::size_t RoundUp256(std::size_t n) { return (n + 255) / 256 * 256; }

[[noreturn]] void RaiseZlibError(const char* prefix, std::size_t maxLength, int code, const z_stream& stream) {
  std::string text = std::string(prefix) + (stream.msg ? stream.msg : zError(code));
  if (text.size() > maxLength) text.resize(maxLength);
  throw EBaseException(text);
}

// Points the stream's output at the unused room of the buffer.
void SetOutput(z_stream& stream, TByteBuffer& out, std::size_t produced) {
  stream.next_out = out.data() + produced;
  stream.avail_out = static_cast<uInt>(out.size() - produced);
}

}  // namespace

TByteBuffer ZCompressBuffer(const void* input, std::size_t inputLength, std::uint8_t level) {
  TByteBuffer out(RoundUp256(inputLength + inputLength / 10 + 12));
  z_stream stream{};
  int rc = deflateInit2(&stream, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
  if (rc != Z_OK) RaiseZlibError("Compression error: ", 40, rc, stream);
  stream.next_in = static_cast<Bytef*>(const_cast<void*>(input));
  stream.avail_in = static_cast<uInt>(inputLength);
  SetOutput(stream, out, 0);
  for (;;) {
    rc = deflate(&stream, Z_FINISH);
    if (rc == Z_STREAM_END) break;
    if (rc < 0 && !(rc == Z_BUF_ERROR && stream.avail_out == 0)) {
      deflateEnd(&stream);
      RaiseZlibError("Compression error: ", 40, rc, stream);
    }
    if (stream.avail_out == 0) {
      std::size_t produced = stream.total_out;
      out.resize(out.size() + 256);
      SetOutput(stream, out, produced);
    }
  }
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

TByteBuffer ZDecompressBuffer(const void* input, std::size_t inputLength, std::size_t maxOutput) {
  maxOutput = std::min(maxOutput, kMaxDecompressedSize);
  // One byte of room beyond the bound tells a stream that ends there from
  // one that runs on.
  const std::size_t room = maxOutput + 1;
  TByteBuffer out(std::min(room, std::max<std::size_t>(256, RoundUp256(inputLength))));
  z_stream stream{};
  stream.next_in = static_cast<Bytef*>(const_cast<void*>(input));
  stream.avail_in = static_cast<uInt>(inputLength);
  int rc = inflateInit2(&stream, 15);
  if (rc != Z_OK) RaiseZlibError("Decompression error: ", 42, rc, stream);
  SetOutput(stream, out, 0);
  for (;;) {
    rc = inflate(&stream, Z_NO_FLUSH);
    if (rc == Z_STREAM_END) break;
    // Only progress or a full output buffer goes on: a stream that ends
    // before its end mark (a buffer error with room left), one that asks for
    // a dictionary and every error fail.
    if (rc != Z_OK && !(rc == Z_BUF_ERROR && stream.avail_out == 0)) {
      inflateEnd(&stream);
      RaiseZlibError("Decompression error: ", 42, rc, stream);
    }
    if (stream.avail_out == 0) {
      const std::size_t produced = stream.total_out;
      if (produced >= room) {
        inflateEnd(&stream);
        throw EBaseException("Decompression error: data too long");
      }
      out.resize(std::min(room, out.size() * 2));
      SetOutput(stream, out, produced);
    }
  }
  if (stream.total_out > maxOutput) {
    inflateEnd(&stream);
    throw EBaseException("Decompression error: data too long");
  }
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return out;
}
