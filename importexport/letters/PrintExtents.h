#pragma once

#include <QString>

#include <functional>

#include "importexport/letters/LetterPrintRules.h"

class ILetterRecipients;

// The progress of a print run: Text at Position of Count; false once the
// user cancelled.
using TMergeProgress = std::function<bool(const QString& Text, int Position, int Count)>;

// Whether the recipient at zero-based Position with Address and Name
// satisfies Extent: a number when Position is at or after it, a name when
// it equals the address or the name without regard to case; an edge
// satisfies a start at once and an end never (the end is the last one).
bool StartExtentReached(const TPrintExtent& Extent, int Position, const QString& Address, const QString& Name);
bool EndExtentReached(const TPrintExtent& Extent, int Position, const QString& Address, const QString& Name);

// How seeking the first recipient of a run ended.
enum class TSeekResult { Found, Cancelled, EndBeforeStart, NotFound };

// Moves Recipients to the first recipient that satisfies Start, reporting
// each one skipped; stops when End is reached first or no recipient is left.
TSeekResult SeekStartRecipient(ILetterRecipients& Recipients, const TPrintExtent& Start, const TPrintExtent& End,
                               const TMergeProgress& Progress);
// The information shown for a failed seek ('' for Found and Cancelled).
QString SeekFailureMessage(TSeekResult Result);
