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

// The checked positions of the field checks (the export's fields, in
// order); only positions up to 31 can be set.
QSet<int> PrintFieldMask(const QList<bool>& Checks);
