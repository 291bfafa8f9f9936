#pragma once

#include <QByteArray>

#include "foundation/HashValue.h"

class QIODevice;
class THashAlg;

// The result of an HMAC computation.
class TMACValue : public THashValue {};

// HMAC (RFC 2104) of Text under Key with Alg into Mac; False when hashing failed.
bool CalcHMACOfString(const QByteArray& Key, const QByteArray& Text, THashAlg& Alg, TMACValue& Mac);
// HMAC of Stream from its position to its end; False when hashing failed.
bool CalcHMACOfStream(const QByteArray& Key, QIODevice& Stream, THashAlg& Alg, TMACValue& Mac);

// A and B are equal, compared in a time that depends on their lengths only
// (for tags and tokens an attacker must not learn byte by byte).
bool SameInConstantTime(const QByteArray& A, const QByteArray& B);
