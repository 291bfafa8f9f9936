#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cmath>
#include <memory>

#include "foundation/UserMessages.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/tests/MemberRecordsFixture.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/FixedClock.h"

namespace qvt::test {

// A database in a temporary folder with the clock fixed at 2026-06-15 12:00,
// the message boxes answered by Answer and recorded, and writers of the
// rows the maintenance works on.
class MaintenanceTest : public MemberRecordsTest {
protected:
  void SetUp() override {
    MemberRecordsTest::SetUp();
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      messages << Text;
      return answer;
    });
  }
  void TearDown() override {
    SetUserMessageHook({});
    MemberRecordsTest::TearDown();
  }

  // Now minus Days days.
  TDateTime DaysAgo(double Days) const { return QDateTimeToDateTime(kNow) - Days; }
  QString DbFolder() const { return QDir(Folder()).absolutePath() + "/"; }

  void AddSendLog(TDateTime Date, const QString& LogFile) {
    TLORNEXTable& t = *dm->tblSendLog;
    AppendAndPost(t, [&] {
      SetDateTimeField(t, "Date", Date);
      SetTextField(t, "SendLogFile", LogFile);
    });
  }
  void AddDated(TLORNEXTable& Table, TDateTime Date) {
    AppendAndPost(Table, [&] { SetDateTimeField(Table, "Date", Date); });
  }
  void AddHistory(TDateTime Date, const QString& Email, int Code, const QString& Detail) {
    TLORNEXTable& t = *dm->tblHistory;
    AppendAndPost(t, [&] {
      SetDateTimeField(t, "Date", Date);
      SetTextField(t, "Email", Email);
      t.FieldByName("HistoryCode")->SetAsInteger(Code);
      SetTextField(t, "Detail", Detail);
    });
  }
  static int Rows(TLORNEXTable& Table) {
    Table.SetFiltered(false);
    return Table.RecordCount();
  }
  // The dates of the table's rows, oldest first, in days before now (rounded).
  QList<int> AgesOf(TLORNEXTable& Table) {
    QList<int> ages;
    Table.SetFiltered(false);
    for (Table.First(); !Table.Eof(); Table.Next())
      ages << int(std::floor(QDateTimeToDateTime(kNow) - DateTimeField(Table, "Date") + 1e-6));
    std::sort(ages.begin(), ages.end(), std::greater<int>());
    return ages;
  }
  static void WriteFile(const QString& Path, const QByteArray& Data = "x") {
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << Path.toStdString();
    f.write(Data);
  }

  const QDateTime kNow{QDate(2026, 6, 15), QTime(12, 0)};
  ScopedFixedClock clock{kNow};
  QStringList messages;
  TMessageAnswer answer = TMessageAnswer::OK;
};

}  // namespace qvt::test
