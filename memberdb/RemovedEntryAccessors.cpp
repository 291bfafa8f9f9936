/*
 * Reads and writes the parts of tblRemoved's current record, hiding that two of its memos pack
 * several values into lines. Setters put one value on the first line and getters split it off
 * again, so both sides of a pair must keep the same layout. Kinds are translated by
 * KindOfWasBounce, shared with the removal routines.
 */
#include "memberdb/RemovedEntryAccessors.h"

#include <QVariant>

#include "memberdb/HistoryFieldValues.h"
#include "memberdb/RemovedAddresses.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const QString LineBreak = QStringLiteral("\r\n");

QString Text(TdmML& DM, const char* Name) { return DM.tblRemoved->FieldByName(Name)->AsString(); }

// The first line of a memo and the text after its line break.
void SplitFirstLine(const QString& Memo, QString& First, QString& Rest) {
  const qsizetype Break = Memo.indexOf(u'\n');
  if (Break < 0) {
    First = Memo;
    Rest.clear();
    return;
  }
  First = Memo.left(Break);
  // Splitting at LF and then dropping a CR handles both CR LF and a bare LF: "4\r\nmoved" gives
  // "4" and "moved".
  if (First.endsWith(u'\r')) First.chop(1);
  Rest = Memo.mid(Break + 1);
}

}  // namespace

TSmtpAddress GetRemovedEntryAddress(TdmML& DM) { return TSmtpAddress{Text(DM, "FullName"), Text(DM, "Email")}; }

void SetRemovedEntryAddress(TdmML& DM, const TSmtpAddress& Address) {
  SetTextField(*DM.tblRemoved, "FullName", Address.Name);
  SetTextField(*DM.tblRemoved, "Email", Address.Email);
}

void SetRemovedAddressFields(TdmML& DM, const QString& AddressLine, const QStringList& CustomFields) {
  // AddressLine is written even when empty and must hold no line break, or its second line would
  // be read back as a custom field.
  SetTextField(*DM.tblRemoved, "AddressFields", (QStringList{AddressLine} + CustomFields).join(LineBreak));
}

TQVTAddress GetRemovedAddressRecord(TdmML& DM, QStringList& CustomFields) {
  QString First, Rest;
  SplitFirstLine(Text(DM, "AddressFields"), First, Rest);
  CustomFields.clear();
  for (QString Line : Rest.split(u'\n', Qt::SkipEmptyParts)) {
    if (Line.endsWith(u'\r')) Line.chop(1);
    if (!Line.isEmpty()) CustomFields << Line;
  }
  return StrToQVTAddress(First);
}

QString GetRemovedAddressText(TdmML& DM) {
  QStringList CustomFields;
  const TQVTAddress Record = GetRemovedAddressRecord(DM, CustomFields);
  QString Result = FormatQVTAddressCard(Record, false, false);
  if (!CustomFields.isEmpty()) Result += LineBreak + CustomFields.join(LineBreak);
  return Result;
}

void SetRemovedGroupsAndNotes(TdmML& DM, const QString& Groups, const QString& Notes) {
  // Empty Groups still put a line break before the notes, so the getter finds an empty first line
  // instead of taking a note for the groups.
  SetTextField(*DM.tblRemoved, "Notes", Notes.isEmpty() ? Groups : Groups + LineBreak + Notes);
}

void GetRemovedEntryGroupsAndNotes(TdmML& DM, QString& Groups, QString& Notes) {
  SplitFirstLine(Text(DM, "Notes"), Groups, Notes);
}

int GetRemovedEntryKind(TdmML& DM) {
  const QVariant Value = DM.tblRemoved->FieldByName("WasBounce")->AsVariant();
  if (Value.isNull()) return KindOfWasBounce(TWasBounce::Null);
  return KindOfWasBounce(Value.toBool() ? TWasBounce::True : TWasBounce::False);
}

void SetRemovedEntryKind(TdmML& DM, int Kind) {
  // -9 needs no write on a record whose WasBounce is still empty, as that already reads back as
  // -9.
  if (Kind == rkUndeliverable || Kind == rkUnsubscribed)
    DM.tblRemoved->FieldByName("WasBounce")->SetAsBoolean(Kind == rkUndeliverable);
}
