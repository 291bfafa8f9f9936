#pragma once

#include "messages/PreviewRecipients.h"
#include "tasks/SendListExclusions.h"

class TdmML;
class TLORNEXTable;

// The recipients of a send list as the preview steps through them: its rows
// in the table's order, each with the values stored with it and the reason
// the exclusions leave it out.
class TSendListPreviewRecipients : public IPreviewRecipients {
public:
  // Which: the send-list copy (GetSendListTable); it must be open.
  TSendListPreviewRecipients(TdmML& DM, int Which, TSendExclusions Exclusions, bool MemberSource);
  void First() override;
  void Prior() override;
  void Next() override;
  void Last() override;
  int Position() const override { return fCount == 0 ? -1 : fPos; }
  int Count() const override { return fCount; }
  TPreviewRecipient Current(const QStringList* FieldsUsed) override;
  bool Find(const QString& Text) override;
  void Exclude(const QString& Email) override;
  bool IsMemberSource() const override { return fMemberSource; }
  const TSendExclusions& Exclusions() const { return fExclusions; }

private:
  void MoveTo(int Position);

  TdmML& fDM;
  TLORNEXTable& fTable;
  TSendExclusions fExclusions;
  bool fMemberSource;
  int fCount = 0;
  int fPos = 0;
};
