#include "memberdb/SubscriptionImport.h"

#include <QFileInfo>

#include "foundation/Exceptions.h"
#include "foundation/TextFiles.h"
#include "foundation/UserMessages.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

bool IsNumber(const QString& S, int& Value) {
  bool Ok = false;
  Value = S.toInt(&Ok);
  return Ok;
}

int NumberOr(const QString& S, int Default) {
  int V = 0;
  return IsNumber(S, V) ? V : Default;
}

int MemberOfField(TdmML& DM, const QString& Field) {
  int ID = 0;
  if (!IsNumber(Field, ID)) {
    TLORNEXTable& Lookup = *DM.tblMain_LookUp;
    Lookup.SetFiltered(false);
    ID = Lookup.Locate("Email", Field, loCaseInsensitive) ? Lookup.FieldByName("Index")->AsInteger() : -1;
  }
  if (ID < 1 || !LocateMemberRecord(DM, ID)) throw EError("Invalid Member: " + Field);
  return ID;
}

int GroupOfField(TdmML& DM, const QString& Field) {
  int ID = 0;
  if (IsNumber(Field, ID)) {
    if (GetGroupName(*DM.tblGroups, ID, true).isEmpty()) ID = -1;
  } else {
    ID = GetGroupID(*DM.tblGroups, Field, false, true, false);
  }
  if (ID < 1) throw EError("Invalid Group: " + Field);
  return ID;
}

}  // namespace

TSubscriptionImportResult ImportSubscriptions(TdmML& DM, const QString& FileName) {
  TSubscriptionImportResult Result;
  TLORNEXTable& Links = *DM.tblLinks;
  DisableDisplay(DM);
  struct TEnd {
    TdmML& DM;
    ~TEnd() {
      MainWindow::HideProgress(false);
      try {
        DM.tblLinks->Refresh();
      } catch (...) {
      }
      EnableDisplay(DM);
    }
  } End{DM};
  Links.SetFiltered(false);
  bool Ok = false;
  const QStringList Lines = ReadTextLines(FileName, &Ok);
  if (!Ok) throw EError("Cannot read the file " + FileName);
  const QString DefaultTag = MakeTildeTag(stImportFile, QFileInfo(FileName).fileName());
  for (qsizetype Line = 0; Line < Lines.size(); ++Line) {
    if (!MainWindow::ShowProgress(QStringLiteral("Importing Subscriptions"),
                                  QStringLiteral("Importing subscription #%1").arg(Line), int(Line),
                                  int(Lines.size()), false, true))
      return Result;
    QStringList Fields = Lines[Line].split(u',');
    for (QString& F : Fields) F = F.trimmed();
    while (Fields.size() < 7) Fields << QString();
    if (Fields[0].isEmpty()) continue;
    const int MemberID = MemberOfField(DM, Fields[0]);
    const int GroupID = GroupOfField(DM, Fields[1]);
    if (LocateMemberGroupLink(DM, MemberID, GroupID)) {
      ++Result.AlreadyMembers;
      continue;
    }
    const TDateTime Inserted = IsoTextToDateTimeDef(Fields[2], CurrentDateTime());
    QString Tag = Fields[3];
    while (!Tag.isEmpty() && (Tag.front() == u'"' || Tag.front() == u' ')) Tag.remove(0, 1);
    while (!Tag.isEmpty() && (Tag.back() == u'"' || Tag.back() == u' ')) Tag.chop(1);
    if (Tag.isEmpty()) Tag = DefaultTag;
    AppendRecord(Links, [&](TLORNEXTable& Links) {
      Links.FieldByName("UserID")->SetAsInteger(MemberID);
      Links.FieldByName("GroupID")->SetAsInteger(GroupID);
      Links.FieldByName("InsertionDate")->SetAsVariant(DateTimeToQDateTime(Inserted));
      Links.FieldByName("InsertionInfo")->SetAsString(Tag);
      Links.FieldByName("LastReminder")->SetAsVariant(DateTimeToQDateTime(IsoTextToDateTimeDef(Fields[5], Inserted)));
      Links.FieldByName("SubscribeCount")->SetAsInteger(NumberOr(Fields[4], 1));
      Links.FieldByName("ReminderSentCount")->SetAsInteger(NumberOr(Fields[6], 0));
    });
    ++Result.Added;
    UpdateGroupCounters(DM, GroupID, 1, 1011);
    UpdateMemberGroupSummary(DM, MemberID, 0, GroupID, 1011, Inserted, 1);
  }
  Result.Completed = true;
  QString Message = QStringLiteral("Importation completed. %1 subscriptions were added.").arg(Result.Added);
  if (Result.AlreadyMembers > 0)
    Message += QStringLiteral(" %1 were already members and were skipped.").arg(Result.AlreadyMembers);
  ShowUserMessage(TMessageKind::Information, Message);
  return Result;
}
