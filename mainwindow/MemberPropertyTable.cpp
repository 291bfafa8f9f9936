/*
 * Answers questions about a member property by its number, from one constant table of names and
 * kinds. A row's position is its number, so the mp constants tested below have to agree with the
 * row order. The star helpers translate between levels 0 to 3 and their names, and treat unknown
 * input as level 0.
 */
#include "mainwindow/MemberPropertyTable.h"

// Inserting or moving a row renumbers those after it: Birthday is 14 and Star Status 36 only by
// position.
const TMemberPropery MemberPropertyList[kMemberPropertyCount] = {
    {"Email", mpkText},
    {"Full Name", mpkText},
    {"Title", mpkText},
    {"First Name", mpkText},
    {"Last Name", mpkText},
    {"Company", mpkText},
    {"Address", mpkText},
    {"City", mpkText},
    {"State/Province", mpkText},
    {"ZIP/Postcode", mpkText},
    {"Country", mpkText},
    {"Phone", mpkText},
    {"Mobile", mpkText},
    {"Fax", mpkText},
    {"Birthday", mpkDate},
    {"Gender", mpkText},
    {"Language", mpkText},
    {"User ID", mpkReadOnly},
    {"Subscription Date", mpkReadOnly},
    {"New User", mpkBoolean},
    {"Group Membership", mpkReadOnly},
    {"Member Activity", mpkReadOnly},
    {"Messages Sent", mpkReadOnly},
    {"Last Message", mpkReadOnly},
    {"Messages Read", mpkReadOnly},
    {"Responses", mpkReadOnly},
    {"Member Sent", mpkReadOnly},
    {"Messages Returned", mpkReadOnly},
    {"On Vacation", mpkBoolean},
    {"Vacation Since", mpkReadOnly},
    {"Vacation Expiry", mpkReadOnly},
    {"Sending Rights", mpkBoolean},
    {"Notes", mpkText},
    {"Last Updated", mpkReadOnly},
    {"Reminders  Sent", mpkReadOnly},
    {"Next Reminder", mpkDate},
    {"Star Status", mpkNumber},
    {"Send Acknowledgement", mpkBoolean},
    {"Send Welcome Message", mpkBoolean},
    {"Remote Administrator", mpkBoolean},
    {"Undeliverable Count", mpkNumber},
    {"Last Undeliverable", mpkReadOnly},
    {"Group Subscribe Date", mpkReadOnly},
    {"Group Subscribe Count", mpkReadOnly},
    {"Group Subscribe Info", mpkReadOnly},
};

namespace {
const char* const kStarNames[] = {"None", "Star", "Double Star", "Super Star"};
}

QString MemberPropertyName(int N) { return QString::fromLatin1(MemberPropertyList[N].Name); }

TMemberPropertyKind MemberPropertyKind(int N) { return MemberPropertyList[N].Kind; }

// Not derivable from the kind: Birthday and Next Reminder are both dates, yet only the latter is
// refused.
bool IsTextAccessRefused(int N) {
  return N == mpNewUser || N == mpOnVacation || N == mpSendingRights || (N >= mpNextReminder && N <= mpUndeliverableCount);
}

bool IsInPlaceEditable(int N) {
  // The range test has to come first, because MemberPropertyKind indexes the table unchecked.
  if (N < 0 || N >= kMemberPropertyCount) return false;
  const TMemberPropertyKind kind = MemberPropertyKind(N);
  // Star Status has the number kind, so it needs its own exclusion.
  return kind != mpkReadOnly && kind != mpkBoolean && N != mpStarStatus;
}

QString StarStatusName(int Level) { return QString::fromLatin1(kStarNames[Level < 0 || Level > 3 ? 0 : Level]); }

// Gives the level of the name itself, ignoring case: "double star" gives 2. Unknown text gives 0,
// the same as "None".
int StarStatusOfName(const QString& Text) {
  for (int i = 0; i < 4; ++i)
    if (Text.compare(QLatin1String(kStarNames[i]), Qt::CaseInsensitive) == 0) return i;
  return 0;
}
