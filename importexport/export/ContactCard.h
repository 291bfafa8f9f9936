#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"

class TLORNEXTable;

// A member's contact card: the HTML lines of a contacts sheet and of the
// main window's card of the current member. Every value is escaped.

struct TContactCardData {
  QString Email, FullName, Title, FirstName, LastName, Company, Address, City, State, ZIP, Country;
  QString Phone, Mobile, Fax, Gender, Language, Notes, Groups;
  TDateTime Birthday = 0, RecordDate = 0;
  int MemberID = 0;
  QList<QPair<QString, QString>> CustomValues;  // field name, value
};

// The card's data from the member at Members' current record; gender and
// language as their names.
TContactCardData ContactCardDataOf(TLORNEXTable& Members, const QString& Groups,
                                   const QList<QPair<QString, QString>>& CustomValues);

// The card's lines for the chosen export Fields (empty: all): name, postal,
// contact, personal and membership blocks, custom values, and with
// ClosingRule "<HR>". A line is kept only when it is not empty and differs
// from the one before it. With Links the address is a mailto link.
QStringList ContactCardLines(const TContactCardData& Card, const QSet<int>& Fields, bool ClosingRule, bool Links);

// A page titled "Contact Card" of the card with every field, each line
// followed by "<BR>".
QString ContactCardPage(const TContactCardData& Card, const QStringList& StyleLines);
