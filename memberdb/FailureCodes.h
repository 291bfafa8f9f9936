#pragma once

#include <QString>

// Why a subscribe, unsubscribe or modify request could not be carried out.
// The codes are stored with processing errors, so their numbers are fixed;
// any other number reads as an unknown error.

// The short text of a code (grid columns and logs).
QString GetFailureCodeText(int Code);
// The full sentence naming the request's address; Detail is the new address
// (code 2) or the group given with the request (codes 3, 8, 10, 12, 19).
// Codes 2 and 6 end with the address check's refusal text.
QString GetFailureDescription(int Code, const QString& Address, const QString& Detail);
