#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Which members the mailing-list print takes, and which fields.

enum class TPrintMembers { Selected, Displayed, All };

struct TPrintMemberState {
  bool SelectedEnabled = false;   // 2 or more rows selected
  bool DisplayedEnabled = false;  // the window shows a member view
  TPrintMembers Choice = TPrintMembers::All;
};

// The choices offered and the one made at showing: Selected with 2 or
// more selected rows, else Displayed when remembered and offered, else All.
TPrintMemberState PrintMemberChoice(int SelectedRows, bool MemberViewShown, bool DefaultExportDisplayed);
// Whether the main window's view number is one of its member views.
bool IsPrintMemberView(int ViewNumber);

// The print dialog's fields, in the order of their bits in the field mask.
const QStringList& PrintFieldNames();
// The checks stored as "1"/"0" per field; missing or other characters are
// unchecked, and there are always as many checks as fields.
QList<bool> PrintFieldChecks(const QString& Stored);
QString StorePrintFieldChecks(const QList<bool>& Checks);
// The checked positions (only positions up to 31 can be set).
QSet<int> PrintFieldMask(const QList<bool>& Checks);
