#pragma once

#include <QString>

// The debug log's guard against secrets: every entry passes through
// MaskLogSecrets before any receiver sees it, so a new log line cannot leak
// one. It hides the secrets the program registered (passwords it opened or
// uses) wherever they stand, the password field of a command ("PW:" or
// "PASSWORD:" and the rest of the word), the argument of a PASS or AUTH
// line, and the token of a confirmation tag ("QVT-ID:" number "-" token)
// and of a member-ID tag (".T" and its hex digits after the member).

// Remembers Secret (when it has 3 or more characters) to be hidden from now
// on; at most 256 secrets are kept (the shortest give way).
void AddLogSecret(const QString& Secret);
// Forgets every registered secret (tests).
void ClearLogSecrets();
// Text with each secret replaced by "*****".
QString MaskLogSecrets(const QString& Text);
