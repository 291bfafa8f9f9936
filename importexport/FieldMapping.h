#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "importexport/GuessMappingField.h"

// The column mapping of the contact import: the destinations remembered per
// header in [FieldDestinations] of "Mapping.ddt", the assignment of codes
// to the grid's rows, the duplicate check and the moving of destinations.

// The header as a key of the mapping file: line feeds, carriage returns,
// blanks, "/", "[" and "]" stripped from both ends, then CR, LF, "/", "["
// and "]" inside replaced by "_".
QString MappingFileKey(const QString& Header);

// "Mapping.ddt" in the settings folder.
QString MappingFileName();

// [FieldDestinations] of a mapping file.
class TFieldDestinations {
public:
  explicit TFieldDestinations(const QString& FileName) : fFileName(FileName) {}
  // The code saved for the header; -1 when none (or not a number).
  int Saved(const QString& Header) const;
  // Writes every header's code (one update of the file; other keys stay).
  // Raises EError when the file cannot be written.
  void Save(const QStringList& Headers, const QList<int>& Codes) const;

private:
  QString fFileName;
};

// What the destination guess works with.
struct TDestinationGuess {
  bool HasHeaderRow = true;
  bool UseSaved = true;  // the saved mapping counts (never in Silent mode)
  std::function<int(const QString& Header)> SavedCode;  // -1: none
  QList<TCustomFieldRef> CustomFields;                  // the live custom fields
};

// The codes of the rows (Cells: each row's first cell) and whether every
// row got one. With a header row: the saved code (a custom-field code whose
// field is gone counts as none), else the guess; a code from 0 to 20 other
// than Address that an earlier row got counts as none; a row without a code
// gets "Ignore this Field" and makes the mapping incomplete. Without one:
// the first row holding "@" is the e-mail column, the others are ignored,
// and the mapping is not complete.
QList<int> AssignDestinations(const QStringList& Cells, const TDestinationGuess& Guess, bool& Complete);

// Codes that may fill several columns: Address, New Custom Field, Ignore.
bool DestinationMayRepeat(int Code);

// The duplicate check's question for a code's display name.
QString DuplicateDestinationQuestion(const QString& DisplayName);

// Asks (Yes, No, Yes to All) for each later row that repeats an earlier
// row's code; Yes ignores that row, Yes to All this and every later
// duplicate without asking. The row answered No, or -1 when the check passed.
int ResolveDuplicateDestinations(QList<int>& Codes, const std::function<QString(int Code)>& DisplayName);

// Swaps the destination of Row with the row above (Up) or below.
enum class TMoveResult { NoSelection, AtEnd, Moved };
TMoveResult MoveDestination(QList<int>& Codes, int Row, bool Up);
