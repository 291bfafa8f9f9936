#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/SmtpAddress.h"
#include "tasks/recipientfile/RecipientColumns.h"

// The values of one row of a recipient file as the send list and the
// personalization read them.
struct TRecipientRowValues {
  QStringList Names;   // the file's column names
  QStringList Values;  // the row's values, one per column
  TRecipientColumns Columns;
  int RowNumber = 0;   // 1 for the first row

  // The address column's value, trimmed; an address in angle or square
  // brackets is read with its name, else the name is the full name.
  TSmtpAddress Address() const;
  // The address column's value, trimmed; between the angle brackets when it holds "<".
  QString Phone() const;
  // The full-name column (ticked), else the name of the address column's
  // value (when UseAddressName), else the first name with the last name
  // appended when both are there.
  QString FullName(bool UseAddressName = true) const;
  QString FirstName() const;
  QString LastName() const;
  // The value of a field name: the row-number names ("INDEX", "USERID",
  // "MEMBER ID", "MemberID"), the member fields Email, MobileDisplay,
  // FullName, FirstName and LastName, a column (or with blanks as "_").
  // False for any other name.
  bool FieldValue(const QString& Name, QString& Value) const;

private:
  QString Column(int Index) const { return Index >= 0 ? Values.value(Index).trimmed() : QString(); }
};

// The index of the first row whose address text contains Text (ignoring
// case), searched from the row after Current to the end and then from the
// first row up to Current; -1 when none or Text is empty.
int FindAddressIndex(int Count, int Current, const QString& Text, const std::function<QString(int Row)>& AddressText);
