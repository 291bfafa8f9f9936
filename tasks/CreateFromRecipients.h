#pragma once

#include <QString>

// The "CREATE-FROM:" form of a task's SendTableFile: the task's send list is
// built from these groups when sending starts. The groups are a group list
// as the member table's group filter takes it; an empty list means all
// groups; "NOT " in front negates it.

// "CREATE-FROM:" + ("NOT " when Negate) + Groups.
QString MakeCreateFromRecipients(const QString& Groups, bool Negate);
// The text holds "CREATE-FROM:".
bool IsCreateFromRecipients(const QString& Text);
// The group list of a recipients text (line breaks become blanks, the text is
// trimmed, "CREATE-FROM:" is removed when present, and a "NOT " right at its
// start is removed and reported in Negate).
QString ParseCreateFromRecipients(const QString& Text, bool& Negate);

// What a "CREATE-FROM:" task's row receives when the group dialog chose
// Groups (Exclude: all groups except them).
struct TCreateFromChange {
  bool Changed = false;       // the recipients differ from the stored ones
  QString SendTableFile;      // the new recipients' table
  QString DisplayRecipients;  // the description of the selection
  int RecipientTotal = -1;    // MemberCount when all groups are named, else -1
};
TCreateFromChange ChangeCreateFromRecipients(const QString& Stored, const QString& Groups, bool Exclude,
                                             int MemberCount);
