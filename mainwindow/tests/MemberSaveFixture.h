#pragma once

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

#include "mainwindow/tests/MemberWindowFixture.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/MemberLookups.h"
#include "tableengine/sql/LORNEXTable.h"

// The program's window over a database of its own, with snapshots of the
// tables a member save writes.
class MemberSaveTest : public MemberGridTest {
protected:
  // One text per row of Table, sorted: the named fields joined by "|".
  QStringList Rows(TLORNEXTable& Table, const QStringList& Fields) {
    const bool active = Table.Active();
    if (!active) Table.Open();
    Table.SetFiltered(false);
    QStringList rows;
    for (Table.First(); !Table.Eof(); Table.Next()) {
      QStringList values;
      for (const QString& f : Fields) values << Table.FieldByName(f)->AsString();
      rows << values.join(u'|');
    }
    std::sort(rows.begin(), rows.end());
    // The database's example member is no part of the cases.
    if (example > 0) rows = rows.filter(QRegularExpression(QStringLiteral("^(?!%1\\|)").arg(example)));
    return rows;
  }
  QStringList Members() { return Rows(*DB().tblMain, {"Index", "Email", "FullName", "FirstName", "LastName"}); }
  QStringList Links() { return Rows(*DB().tblLinks, {"UserID", "GroupID"}); }
  QStringList History() { return Rows(*DB().tblHistory, {"UserID", "HistoryCode", "Detail"}); }
  QStringList CustomValues() { return Rows(*DB().tblAssignedCustomFields, {"UserID", "FieldID", "Value"}); }
  QStringList Snapshot() { return Members() + Links() + History() + CustomValues(); }
  // History rows of the member with the code.
  int HistoryCount(int Member, int Code) {
    return int(History().filter(QRegularExpression(QStringLiteral("^%1\\|%2\\|").arg(Member).arg(Code))).size());
  }
  // The member's photo list as stored.
  QString FieldOfHistory(int Member) {
    return LocateMemberID(DB(), Member, true) ? DB().tblMain->FieldByName("History")->AsString() : QString();
  }
  // Remembers the database's example member, whose rows Rows leaves out.
  void SkipExampleMember() {
    if (LocateMemberByEmail(DB(), TSmtpAddress{QString(), kExample}, 0, true))
      example = DB().tblMain->FieldByName("Index")->AsInteger();
  }
  int example = -1;
  void AddHistory(int Member, const QString& Email, int Code, const QString& Detail) {
    THistoryDataTable history(*DB().tblHistory);
    AddToHistoryEx(history, Member, TSmtpAddress{QString(), Email}, Code, Detail, 0, 0, 0);
  }
};
