#include "tasks/SendListPreviewRecipients.h"

#include "foundation/MailRoutines.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendListTable.h"

TSendListPreviewRecipients::TSendListPreviewRecipients(TdmML& DM, int Which, TSendExclusions Exclusions,
                                                       bool MemberSource)
    : fDM(DM), fTable(GetSendListTable(DM, Which)), fExclusions(std::move(Exclusions)), fMemberSource(MemberSource) {
  fExclusions.ExclusionList = NormalizedExclusionList(fExclusions.ExclusionList);
  fCount = fTable.RecordCount();
  First();
}

void TSendListPreviewRecipients::MoveTo(int Position) {
  if (fCount == 0) return;
  Position = qBound(0, Position, fCount - 1);
  if (Position == 0) {
    fTable.First();
  } else if (Position == fCount - 1) {
    fTable.Last();
  } else {
    if (Position < fPos / 2) {
      fTable.First();
      fPos = 0;
    }
    while (fPos < Position && !fTable.Eof()) {
      fTable.Next();
      ++fPos;
    }
    while (fPos > Position && !fTable.Bof()) {
      fTable.Prior();
      --fPos;
    }
  }
  fPos = Position;
}

void TSendListPreviewRecipients::First() { MoveTo(0); }
void TSendListPreviewRecipients::Prior() { MoveTo(fPos - 1); }
void TSendListPreviewRecipients::Next() { MoveTo(fPos + 1); }
void TSendListPreviewRecipients::Last() { MoveTo(fCount - 1); }

TPreviewRecipient TSendListPreviewRecipients::Current(const QStringList* FieldsUsed) {
  TPreviewRecipient r;
  if (fCount == 0) return r;
  r.Email = fTable.FieldByName(QStringLiteral("Email"))->AsString();
  r.Name = fTable.FieldByName(QStringLiteral("FullName"))->AsString();
  r.DisplayText = CombineNameAndEmail(r.Email, r.Name);
  const int reason = IsMemberExcludedFromSending(fDM, rkEmail, r.Email, false, fExclusions);
  if (reason != erNotExcluded) r.ExcludedReason = GetExclusionReasonText(reason, r.Email, fExclusions.RecentDays);
  if (FieldsUsed)
    r.Values = fTable.FieldByName(QStringLiteral("PersonalizedFields"))->AsString().split(QLatin1Char('\n'),
                                                                                          Qt::SkipEmptyParts);
  return r;
}

bool TSendListPreviewRecipients::Find(const QString& Text) {
  QList<QStringList> texts;
  const int back = fPos;
  MoveTo(0);
  for (int i = 0; i < fCount; ++i) {
    texts << QStringList{fTable.FieldByName(QStringLiteral("Email"))->AsString(),
                         fTable.FieldByName(QStringLiteral("FullName"))->AsString()};
    if (i + 1 < fCount) MoveTo(i + 1);
  }
  const int found = FindPreviewRecipient(fCount, Text, [&texts](int Index) { return texts.at(Index); });
  MoveTo(found < 0 ? back : found);
  return found >= 0;
}

void TSendListPreviewRecipients::Exclude(const QString& Email) {
  const QString e = CleanEmailAddress(Email).trimmed().toLower();
  if (!e.isEmpty() && !fExclusions.ExclusionList.contains(e)) fExclusions.ExclusionList << e;
}
