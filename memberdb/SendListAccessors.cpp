#include "memberdb/SendListAccessors.h"

#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

TLORNEXTable& SendList(TdmML& DM, int Which) { return Which == 1 ? *DM.tblSendList_Send : *DM.tblSendList_Edit; }

}  // namespace

TSmtpAddress GetSendListRecordAddress(TdmML& DM, int Which) {
  TLORNEXTable& List = SendList(DM, Which);
  return TSmtpAddress{List.FieldByName("FullName")->AsString(), List.FieldByName("Email")->AsString()};
}

void GetSendListPosition(TdmML& DM, int Which, int& RecNo, bool& AtEnd) {
  TLORNEXTable& List = SendList(DM, Which);
  RecNo = List.RecNo();
  AtEnd = List.Eof();
}

void SetSendListPosition(TdmML& DM, int Which, int RecNo, bool ToEnd) {
  TLORNEXTable& List = SendList(DM, Which);
  // Moving to the record it stands on changes nothing, so a cursor the work
  // left past the end on that record reads it again to stand on it.
  if (List.RecNo() == RecNo) List.Refresh();
  else List.SetRecNo(RecNo);
  if (ToEnd) List.Last();
}
