#pragma once

#include <QString>

// The protected form of stored secrets (passwords and keys under setting names
// ending in "X"): AES-256-GCM under the user's own random 32-byte key, bound to
// the name of the key that stores the value (the name is the cipher's
// authenticated data, so a value moved to another key does not open), written
// as upper-case hex, two digits a byte: a version byte (2), the 12-byte nonce,
// the cipher text and the 16-byte tag. The key lives in "ProtectionKey.bin"
// (mode 0600, owned by the user) in the program's configuration folder and is
// made on first protection. A key file that is missing when a value is to be
// opened, or that is not the user's own, not private or not 32 bytes, raises
// EError; the problem is also written to the debug log and shown to the user
// (once per process) through the user-message hook.

// The protected form of S for the key KeyName; '' for ''. Raises EError when
// the key file cannot be read or made.
QString ScrambleStr(const QString& S, const QString& KeyName = QString());
// The secret back from its protected form for the key KeyName; '' for an
// odd-length or damaged text, for one written under another key file or for
// another key name (logged). Raises EError when the key file is missing or
// wrong.
QString UnscrambleStr(const QString& Hex, const QString& KeyName = QString());
// Whether S has the shape of a protected value (not whether it opens).
bool IsProtectedText(const QString& S);
// A display mask: one "*" per character of S, or (length + 1) / 2 with Half.
QString MaskText(const QString& S, bool Half);
// The file that holds the key.
QString ProtectionKeyFileName();
