#include "messages/PreviewRecipients.h"

#include "foundation/MailRoutines.h"
#include "messages/RecipientFieldValues.h"

QString ExcludedByListText(const QString& Email) {
  return QStringLiteral("%1 is listed in your excluded recipients list").arg(Email);
}

int FindPreviewRecipient(int Count, const QString& Text, const std::function<QStringList(int)>& Texts) {
  const QString wanted = Text.trimmed();
  if (wanted.isEmpty()) return -1;
  int partial = -1;
  for (int i = 0; i < Count; ++i) {
    for (const QString& t : Texts(i)) {
      if (t.compare(wanted, Qt::CaseInsensitive) == 0) return i;
      if (partial < 0 && t.contains(wanted, Qt::CaseInsensitive)) partial = i;
    }
  }
  return partial;
}

TPreviewRecipient TListPreviewRecipients::Current(const QStringList* FieldsUsed) {
  TPreviewRecipient r;
  if (Position() < 0) return r;
  const TSmtpAddress& a = fList.at(fPos);
  r.Email = GetSmtpAddressEmail(a);
  r.Name = a.Name;
  r.DisplayText = GetSmtpAddressText(a);
  if (fExclusions.contains(r.Email.toLower())) r.ExcludedReason = ExcludedByListText(r.Email);
  if (FieldsUsed) BuildMemberFieldValues(r.Values, r.Email, r.Name, false, FieldsUsed);
  return r;
}

bool TListPreviewRecipients::Find(const QString& Text) {
  const int i = FindPreviewRecipient(Count(), Text, [this](int Index) {
    return QStringList{GetSmtpAddressEmail(fList.at(Index)), fList.at(Index).Name};
  });
  if (i < 0) return false;
  fPos = i;
  return true;
}

void TListPreviewRecipients::Exclude(const QString& Email) {
  const QString e = CleanEmailAddress(Email).toLower();
  if (!e.isEmpty() && !fExclusions.contains(e)) fExclusions << e;
}
