/*
 * Decides whether a recipient satisfies a run's start or end and walks the recipients to the
 * starting one. SeekStartRecipient leaves the source standing on the recipient it found, so a run
 * can go on from there without calling First again. Its other results tell a cancel or read error
 * from an end met too early and a start never met.
 */
#include "importexport/letters/PrintExtents.h"

#include "importexport/letters/LetterRecipients.h"

namespace {

bool ExtentMatches(const TPrintExtent& Extent, int Position, const QString& Address, const QString& Name) {
  // "At or after" rather than equal; a name, in contrast, must match one recipient's address or
  // full name.
  if (Extent.Kind == TPrintExtentKind::Number) return Position >= Extent.Number;
  return Extent.Name.compare(Address, Qt::CaseInsensitive) == 0 || Extent.Name.compare(Name, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool StartExtentReached(const TPrintExtent& Extent, int Position, const QString& Address, const QString& Name) {
  return Extent.Kind == TPrintExtentKind::Edge || ExtentMatches(Extent, Position, Address, Name);
}

bool EndExtentReached(const TPrintExtent& Extent, int Position, const QString& Address, const QString& Name) {
  return Extent.Kind != TPrintExtentKind::Edge && ExtentMatches(Extent, Position, Address, Name);
}

TSeekResult SeekStartRecipient(ILetterRecipients& Recipients, const TPrintExtent& Start, const TPrintExtent& End,
                               const TMergeProgress& Progress) {
  if (!Recipients.First()) return TSeekResult::NotFound;
  if (Start.Kind == TPrintExtentKind::Edge) return TSeekResult::Found;
  const int count = Recipients.Count();
  TLetterRecipient r;
  // A failed read counts as a cancel because the source has already shown its error, and Cancelled
  // has no message of its own.
  if (!Recipients.Current({}, r)) return TSeekResult::Cancelled;
  if (StartExtentReached(Start, Recipients.Position(), r.Address, r.DisplayName)) return TSeekResult::Found;
  for (;;) {
    const int position = Recipients.Position();
    if (Progress && !Progress(QStringLiteral("Skipping recipient %1").arg(position + 1), position, count))
      return TSeekResult::Cancelled;
    // Tested only after the same recipient failed the start test, so a start and end on one
    // recipient give Found. With a start at position 4 and an end at position 2, positions 0 to 2
    // are reported as skipped and the seek stops at 2.
    if (EndExtentReached(End, position, r.Address, r.DisplayName)) return TSeekResult::EndBeforeStart;
    if (!Recipients.Next()) return TSeekResult::NotFound;
    if (!Recipients.Current({}, r)) return TSeekResult::Cancelled;
    if (StartExtentReached(Start, Recipients.Position(), r.Address, r.DisplayName)) return TSeekResult::Found;
  }
}

QString SeekFailureMessage(TSeekResult Result) {
  switch (Result) {
    case TSeekResult::EndBeforeStart:
      return QStringLiteral("You have reached your finishing address before your starting address was found!");
    case TSeekResult::NotFound:
      return QStringLiteral("The address you specified from which to start printing was not found.");
    default:
      return QString();
  }
}
