/*
 * Exercises ZCompressBuffer and ZDecompressBuffer with round trips, size limits, damaged streams,
 * a preset dictionary and an output bound. Inputs come from seeded generators or repeated bytes,
 * so a failure repeats on the next run. The cases that could loop without end go through a forked
 * child, which sends the error message back over a pipe; the others call the routines directly.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <random>
#include <string>

#include "foundation/ExceptionBase.h"
#include "tableengine/storage/CompressionRoutines.h"

namespace {

TByteBuffer RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  TByteBuffer bytes(n);
  // Keeps the low eight bits of each 32-bit draw; the same seed gives the same bytes on every
  // platform, as the standard fixes the mt19937 sequence.
  for (auto& b : bytes) b = std::uint8_t(gen());
  return bytes;
}

TEST(CompressionRoutines, RoundTripsEmptyRandomAndRepetitiveData) {
  const struct {
    const char* what;
    TByteBuffer data;
    std::uint8_t level;
  } cases[] = {
      {"empty", {}, 6},
      {"random at level 9", RandomBytes(1000, 1), 9},
      {"random stored", RandomBytes(70000, 2), 0},
      {"one character", TByteBuffer(100000, 'x'), 6},
  };
  for (const auto& c : cases) {
    TByteBuffer packed = ZCompressBuffer(c.data.data(), c.data.size(), c.level);
    ASSERT_GE(packed.size(), 6u) << c.what;  // header and checksum at least
    EXPECT_EQ(packed[0] & 0x0F, 8) << c.what << ": deflate in a zlib header";
    EXPECT_EQ(ZDecompressBuffer(packed.data(), packed.size()), c.data) << c.what;
  }
}

TEST(CompressionRoutines, SizesFollowTheData) {
  TByteBuffer random = RandomBytes(1000, 3);
  // Random bytes cannot shrink, so the zlib header, block overhead and checksum make the result
  // longer than the input.
  EXPECT_GT(ZCompressBuffer(random.data(), random.size(), 9).size(), random.size());
  TByteBuffer run(100000, 'x');
  EXPECT_LT(ZCompressBuffer(run.data(), run.size(), 9).size(), 500u);
}

TEST(CompressionRoutines, DamagedOrCutStreamsAreRefused) {
  TByteBuffer data = RandomBytes(5000, 4);
  TByteBuffer packed = ZCompressBuffer(data.data(), data.size(), 6);
  // Loses just the last checksum byte: the data itself is complete, so a decoder that stopped at
  // the end of the data would miss the cut.
  TByteBuffer cut(packed.begin(), packed.end() - 1);
  TByteBuffer damaged = packed;
  // XOR with 0xFF flips every bit, so the byte is sure to change whatever it held.
  damaged[damaged.size() / 2] ^= 0xFF;
  TByteBuffer header = {0x12, 0x34, 0x56};
  for (const TByteBuffer* bad : {&cut, &damaged, &header}) {
    try {
      ZDecompressBuffer(bad->data(), bad->size());
      ADD_FAILURE() << "no error for a stream of " << bad->size() << " bytes";
    } catch (const EBaseException& e) {
      EXPECT_EQ(e.Message().rfind("Decompression error: ", 0), 0u) << e.Message();
      // The prefix takes 21 characters, which leaves at most 21 for the reason.
      EXPECT_LE(e.Message().size(), 42u);
    }
  }
  EXPECT_THROW(ZDecompressBuffer(nullptr, 0), EBaseException);
}

// A zlib stream of data made with a preset dictionary, which the engine never uses.
TByteBuffer PackWithDictionary(const TByteBuffer& data) {
  static const char dictionary[] = "members groups lists";
  z_stream stream{};
  EXPECT_EQ(deflateInit(&stream, 6), Z_OK);
  // Must come after deflateInit and before the first deflate; the minus one leaves out the
  // terminating zero.
  EXPECT_EQ(deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(dictionary), sizeof dictionary - 1), Z_OK);
  // The spare 256 bytes let a single Z_FINISH call reach Z_STREAM_END even if the data did not
  // shrink.
  TByteBuffer out(data.size() + 256);
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// The message ZDecompressBuffer raised, or "" when it expanded the stream.
// A child process runs it under an alarm, so that a stream that would keep
// it looping ends the child instead of the test run.
std::string DecompressionFailure(const TByteBuffer& packed, std::size_t maxOutput) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    alarm(20);
    std::string message;
    try {
      ZDecompressBuffer(packed.data(), packed.size(), maxOutput);
    } catch (const EBaseException& e) {
      // An empty message would read as success in the parent, so it is sent as "?".
      message = e.Message().empty() ? "?" : e.Message();
    }
    const ssize_t written = write(fds[1], message.data(), message.size());
    _exit(written == static_cast<ssize_t>(message.size()) ? 0 : 1);
  }
  // While the parent holds a write end, read never reports the end of the pipe and the loop below
  // would hang.
  close(fds[1]);
  std::string message;
  char buffer[256];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by the alarm's signal has not exited normally, so WIFEXITED is false.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the expansion did not end";
  return message;
}

TEST(CompressionRoutines, AStreamAskingForAPresetDictionaryIsRefused) {
  const TByteBuffer data(4000, 'm');
  EXPECT_EQ(DecompressionFailure(PackWithDictionary(data), kMaxDecompressedSize).rfind("Decompression error: ", 0), 0u);
}

TEST(CompressionRoutines, AStreamExpandingBeyondItsBoundIsRefused) {
  const TByteBuffer run(3 * 65536, 0);
  const TByteBuffer packed = ZCompressBuffer(run.data(), run.size(), 9);
  EXPECT_EQ(DecompressionFailure(packed, 65536), "Decompression error: data too long");
  // One byte short of the 196608 zeros, to pin the bound to the exact size.
  EXPECT_EQ(DecompressionFailure(packed, run.size() - 1), "Decompression error: data too long");
  EXPECT_EQ(DecompressionFailure(packed, run.size()), "");  // exactly the bound
  EXPECT_EQ(ZDecompressBuffer(packed.data(), packed.size(), run.size()), run);
}

}  // namespace
