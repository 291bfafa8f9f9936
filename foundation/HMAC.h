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
