/*
 * Checks the MD5 routines against published digests and against one another. Known texts come
 * first, then the one-shot digest is held against an Init, Update, Final sequence fed in pieces,
 * and last the string form against the byte form. Where digests are compared as hex text, a
 * failure shows both values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "tableengine/storage/MD5Routines.h"

namespace {

std::string Hex(const TMD5Digest& digest) {
  std::string text;
  // Room for two hex digits and the terminator that snprintf adds.
  char part[3];
  for (auto b : digest) {
    std::snprintf(part, sizeof part, "%02x", b);
    text += part;
  }
  return text;
}

struct DigestCase {
  const char* text;
  const char* digest;
};

// The test suite of RFC 1321.
const DigestCase kRfcCases[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(MD5Routines, ReproducesThePublishedDigests) {
  for (const auto& c : kRfcCases) {
    TMD5Digest digest;
    CalcMD5DigestOfString(c.text, digest);
    EXPECT_EQ(Hex(digest), c.digest) << '"' << c.text << '"';
  }
}

TEST(MD5Routines, PiecewiseUpdatesGiveTheOneShotDigest) {
  std::string data;
  // 1000 bytes are 15 blocks of 64 and 40 bytes over, so Final has to pad a partly filled block.
  for (int i = 0; i < 1000; ++i) data += char(i * 7 + 3);
  TMD5Digest whole;
  CalcMD5Digest(data.data(), data.size(), whole);
  // Piece sizes that straddle the 64-byte block boundary in different ways.
  for (std::size_t piece : {1u, 13u, 63u, 64u, 65u, 200u}) {
    TMD5Context context;
    MD5Init(context);
    // The last piece is cut to what remains: with pieces of 13, 76 of them cover 988 bytes and the
    // last brings 12.
    for (std::size_t at = 0; at < data.size(); at += piece)
      MD5Update(context, data.data() + at, std::min(piece, data.size() - at));
    TMD5Digest digest;
    MD5Final(context, digest);
    EXPECT_TRUE(SameDigest(digest, whole)) << "piece " << piece;
    // Looks at the context as raw memory: after Final nothing of the message or the state may
    // remain in it. The digest lives in an object of its own, so the wiping leaves it alone.
    const auto* raw = reinterpret_cast<const unsigned char*>(&context);
    EXPECT_EQ(std::count(raw, raw + sizeof context, 0), long(sizeof context)) << "context is wiped";
  }
}

TEST(MD5Routines, OneShotDigestPadsEveryLengthAroundTheBlockEnds) {
  // Lengths whose padding ends in the same block, just fills it, or needs
  // a second one: the one-shot digest against byte-wise updates.
  std::string data;
  for (int i = 0; i < 300; ++i) data += char(i * 11 + 5);
  // The padding takes at least one byte plus 8 for the length: 55 + 1 + 8 = 64 just fills a block,
  // while 56 spills into a second. 119 and 120 are the same pair one block later.
  for (std::size_t length : {0u, 1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 127u, 128u, 167u, 300u}) {
    TMD5Digest whole;
    CalcMD5Digest(data.data(), length, whole);
    TMD5Context context;
    MD5Init(context);
    // Length 0 makes no update at all, so Final must also work straight after Init.
    for (std::size_t at = 0; at < length; ++at) MD5Update(context, data.data() + at, 1);
    TMD5Digest digest;
    MD5Final(context, digest);
    EXPECT_EQ(Hex(whole), Hex(digest)) << "length " << length;
  }
}

TEST(MD5Routines, StringDigestCoversOnlyTheCharacters) {
  const std::string text("QVT-ENGINE");
  TMD5Digest ofString, ofBytes, withTerminator;
  CalcMD5DigestOfString(text, ofString);
  CalcMD5Digest(text.data(), text.size(), ofBytes);
  CalcMD5Digest(text.c_str(), text.size() + 1, withTerminator);
  EXPECT_TRUE(SameDigest(ofString, ofBytes));
  EXPECT_FALSE(SameDigest(ofString, withTerminator));
  // A layout change that alters the context's size stops the build here.
  static_assert(sizeof(TMD5Context) == 88);
}

}  // namespace
