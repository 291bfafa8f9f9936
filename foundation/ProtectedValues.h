#pragma once

#include <QString>

// The protected form of stored secrets (passwords and keys under setting names
// ending in "X"): AES-256-GCM under the user's own random 32-byte key, written
// as upper-case hex, two digits a byte: a version byte (1), the 12-byte nonce,
// the cipher text and the 16-byte tag. The key lives in "ProtectionKey.bin"
// (mode 0600) in the program's configuration folder and is made on first use.

// The protected form of S; '' for ''. Raises EError when the key cannot be
// read or made.
QString ScrambleStr(const QString& S);
// The secret back from its protected form; '' for an odd-length, damaged or
// foreign text (one written under another key).
QString UnscrambleStr(const QString& Hex);
// Whether S has the shape of a protected value (not whether it opens).
bool IsProtectedText(const QString& S);
// A display mask: one "*" per character of S, or (length + 1) / 2 with Half.
QString MaskText(const QString& S, bool Half);
// The file that holds the key.
QString ProtectionKeyFileName();
