#pragma once

#include <QString>

// The choices of the letter print dialog and what they mean for a run.

// Where a print run starts or ends.
enum class TPrintExtentKind : quint8 {
  Edge = 0,    // the first (start) or last (end) recipient
  Number = 1,  // a recipient position
  Name = 2,    // a recipient's address or full name
};

struct TPrintExtent {
  TPrintExtentKind Kind = TPrintExtentKind::Edge;
  int Number = 0;  // zero-based recipient position
  QString Name;
};

// "What to Print".
enum class TLetterPrintWhat { All, Selection, Test };

// The items of the "From recipient:" and "To recipient:" lists.
enum class TRecipientBound { Edge = 0, Number = 1, Name = 2 };

struct TLetterPrintChoice {
  TLetterPrintWhat What = TLetterPrintWhat::All;
  TRecipientBound From = TRecipientBound::Edge;
  int FromNumber = 1;  // one-based
  QString FromName;
  TRecipientBound To = TRecipientBound::Edge;
  int ToNumber = 1;
  QString ToName;
  int TestCount = 5;
  int RecipientCount = 0;  // the count the range was set up for
};

// The whole list for Count recipients: both lists on their first item, the
// numbers 1 and Count, "Print all" chosen; the test count is kept within
// 1 to Count.
TLetterPrintChoice ResetLetterPrintRange(const TLetterPrintChoice& Choice, int Count);

// Kind 0 for "Print all" and the test print, else the list's item; a
// from-number of 1 is kind 0.
TPrintExtent GetStartExtent(const TLetterPrintChoice& Choice);
// Kind 0 for "Print all" and the test print, else the list's item; a
// to-number equal to the count is kind 0.
TPrintExtent GetEndExtent(const TLetterPrintChoice& Choice);
bool IsTestPrint(const TLetterPrintChoice& Choice);
// The test count when the test print is chosen, else 0.
int GetTestCount(const TLetterPrintChoice& Choice);
// No test print and both extents of kind 0.
bool IsWholeRun(const TLetterPrintChoice& Choice);

// The reason OK cannot close the dialog ('' when it can).
QString LetterPrintCheck(const TLetterPrintChoice& Choice);

// The items of "Print order:"; position N is print order N.
QStringList PrintOrderItems();
