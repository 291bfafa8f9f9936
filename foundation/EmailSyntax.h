#pragma once

#include <QString>

// The program's strict syntax check of an e-mail address. Error codes:
// 1 no "@", 2 empty, 3 user name too long, 5 invalid character,
// 6 no user name, 7 no domain, 8 no dot in the domain, 10 second "@",
// 11 embedded image reference, 12 longer than 80 characters, -1 internal
// failure. Positions are 1-based and count in the whole address.

// True when Address passes every rule. On failure ErrorCode is the first rule
// broken; Position is written only for codes 5 and 10. On success neither is
// written, so callers set ErrorCode to 0 first. Never raises.
bool CheckEmailAddressSyntax(const QString& Address, int& ErrorCode, int& Position);

// The result of CheckEmailAddressSyntax without code or position.
bool IsValidEmailAddressSyntax(const QString& Address);

// The message text of an error code 0 to 12; "Invalid error code!" otherwise.
QString GetEmailSyntaxErrorText(int Code);

// True when the upper-cased address begins with "IMAGE" and holds "GIF@",
// "JPG@" or "PNG@": the content ID of an embedded picture, not an address.
bool IsEmbeddedImageReference(const QString& Address);
