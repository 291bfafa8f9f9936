#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <filesystem>

#include "tableengine/sql/tests/TableTestSupport.h"

namespace qvt::test {
namespace {

bool Logged(const QStringList& log, const char* part) {
  return std::any_of(log.begin(), log.end(), [&](const QString& line) { return line.contains(QLatin1String(part)); });
}

// Collects what a component's progress events report.
struct TProgressLog {
  std::vector<std::uint16_t> Percents;
  TProgressEvent Event() {
    return [this](TComponent*, std::uint16_t percent) { Percents.push_back(percent); };
  }
  bool Done() const { return !Percents.empty() && Percents.back() == 100; }
};

TEST_F(OpenMembersTest, CopyWritesTheVisibleRecordsAndIndexesAndKeepsThePosition) {
  fTable->SetFilter(QStringLiteral("Grp = 20"));
  fTable->SetFiltered(true);
  fTable->First();
  TProgressLog progress;
  fTable->OnCopyProgress = progress.Event();
  fTable->CopyTable(QString(), QStringLiteral("Copied"));
  EXPECT_TRUE(progress.Done());
  EXPECT_EQ(Text(*fTable, "Name"), "Bob");
  fTable->Next();
  EXPECT_EQ(Text(*fTable, "Name"), "Eve");

  auto copy = NewTable(QStringLiteral("Copied"));
  copy->SetIndexName(QStringLiteral("ByGroup"));
  copy->Open();
  EXPECT_EQ(Names(*copy), (QStringList{QStringLiteral("Bob"), QStringLiteral("Eve")}));
}

TEST_F(OpenMembersTest, CopyIntoADatabaseNamedByItsAliasGoesToItsFolder) {
  TempDir archiveFolder;
  auto* archive = new TLORNEXDatabase(GetDefaultSession());
  archive->SetDatabaseName(QStringLiteral("Archive"));
  archive->SetDirectory(QString::fromStdString(archiveFolder.path().string()));
  // Not connected before: the copy opens it, in any case of its name.
  fTable->CopyTable(QStringLiteral("archive"), QStringLiteral("Copied"));
  EXPECT_TRUE(std::filesystem::exists(archiveFolder.file("Copied.dat")));
  EXPECT_FALSE(std::filesystem::exists(fDir.file("Copied.dat")));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "archive"));
  const QStringList names = {QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cid"),
                             QStringLiteral("Dee"), QStringLiteral("Eve")};
  // The in-memory database by its name, and a folder path as a folder.
  TempDir folder;
  fTable->CopyTable(QStringLiteral("Memory"), QStringLiteral("Copied"));
  fTable->CopyTable(QString::fromStdString(folder.path().string()) + QLatin1Char('/'), QStringLiteral("Copied"));
  EXPECT_TRUE(std::filesystem::exists(folder.file("Copied.dat")));
  for (const QString& database : {QStringLiteral("Archive"), QStringLiteral("Memory"),
                                  QString::fromStdString(folder.path().string()) + QLatin1Char('/')}) {
    SCOPED_TRACE(database.toStdString());
    TLORNEXTable copy;
    copy.SetDatabaseName(database);
    copy.SetTableName(QStringLiteral("Copied"));
    copy.Open();
    EXPECT_EQ(Names(copy), names);
  }
}

TEST_F(OpenMembersTest, ClosedOnlyOperationsRefuseAnOpenTable) {
  const QString open = QStringLiteral("Cannot perform this operation on an open dataset");
  EXPECT_EQ(DatabaseErrorOf([&] { fTable->OptimizeTable(); }), open);
  EXPECT_EQ(DatabaseErrorOf([&] { fTable->RepairTable(); }), open);
  EXPECT_EQ(DatabaseErrorOf([&] { fTable->UpgradeTable(); }), open);
  EXPECT_EQ(fTable->RecordCount(), 5);
}

TEST_F(OpenMembersTest, OptimiseRepairAndUpgradeReportTheirProgressAndLog) {
  fTable->First();
  fTable->Delete();
  fTable->Close();

  TProgressLog optimised;
  fTable->OnOptimizeProgress = optimised.Event();
  fTable->OptimizeTable(QStringLiteral("ByGroup"), false);
  EXPECT_TRUE(optimised.Done());
  EXPECT_TRUE(std::filesystem::exists(fDir.file("Members.dbk")));

  QStringList steps, log;
  fTable->OnRepairProgress = [&](TComponent*, const QString& step, std::uint16_t) { steps.append(step); };
  fTable->OnRepairLog = [&](TComponent*, const QString& line) { log.append(line); };
  EXPECT_TRUE(fTable->RepairTable(true));
  EXPECT_TRUE(steps.contains(QStringLiteral("Repairing headers")));
  EXPECT_TRUE(Logged(log, "Repair of table Members started at"));

  QStringList upgradeLog;
  fTable->OnUpgradeLog = [&](TComponent*, const QString& line) { upgradeLog.append(line); };
  fTable->UpgradeTable();
  EXPECT_TRUE(Logged(upgradeLog, "is already at the highest table version"));

  fTable->Open();
  EXPECT_EQ(fTable->RecordCount(), 4);
  EXPECT_EQ(Names(*fTable).size(), 4);
}

TEST_F(OpenMembersTest, ACorruptTableIsReportedByRepairAndThenFound) {
  fTable->Close();
  const std::string data = fDir.file("Members.dat");
  std::string bytes = FileText(data);
  const std::size_t at = bytes.find("Dee");
  ASSERT_NE(at, std::string::npos);
  bytes[at + 1] ^= 0x01;
  WriteFileText(data, bytes);

  QStringList log;
  fTable->OnRepairLog = [&](TComponent*, const QString& line) { log.append(line); };
  EXPECT_FALSE(fTable->RepairTable());
  EXPECT_TRUE(Logged(log, "is invalid and the data is most likely corrupted, error fixed"));
  log.clear();
  EXPECT_TRUE(fTable->RepairTable());
}

TEST_F(OpenMembersTest, TextExportAndImportRunOnOpenAndClosedTables) {
  const QString file = QString::fromStdString(fDir.file("members.txt"));
  TProgressLog exported;
  fTable->OnExportProgress = exported.Event();
  const QStringList columns{QStringLiteral("Name"), QStringLiteral("ID")};
  fTable->SetFilter(QStringLiteral("Grp = 10"));
  fTable->SetFiltered(true);
  fTable->ExportTable(file, QLatin1Char(';'), true, &columns);
  EXPECT_TRUE(exported.Done());
  EXPECT_EQ(FileText(file.toStdString()), "Name;ID\r\n\"Ann\";1\r\n\"Cid\";3\r\n");
  const QStringList unknown{QStringLiteral("Nobody")};
  EXPECT_EQ(EngineCodeOf([&] { fTable->ExportTable(file, QLatin1Char(';'), true, &unknown); }), LORNEX_OUTOFRANGE);

  // Into an open table, which then shows the new records.
  auto others = CreateMembers(QStringLiteral("Others"));
  others->Open();
  TProgressLog imported;
  others->OnImportProgress = imported.Event();
  others->ImportTable(file, QLatin1Char(';'), true);
  EXPECT_TRUE(imported.Done());
  EXPECT_EQ(Names(*others), (QStringList{QStringLiteral("Ann"), QStringLiteral("Cid")}));
  others->Close();

  // Into a closed table through a field list with a name it lacks.
  WriteFileText(fDir.file("more.txt"), "7,skip,Gil\r\n8,skip,Hal");
  const QStringList listed{QStringLiteral("ID"), QStringLiteral("Nothing"), QStringLiteral("Name")};
  others->ImportTable(QString::fromStdString(fDir.file("more.txt")), QLatin1Char(','), false, &listed);
  others->Open();
  EXPECT_EQ(Names(*others).size(), 4);
  EXPECT_EQ(others->Locate(QStringLiteral("ID"), 8, {}), true);
  EXPECT_EQ(Text(*others, "Name"), "Hal");
  others->Close();

  // A header naming a field the table lacks adds nothing.
  WriteFileText(fDir.file("bad.txt"), "ID,Name,Missing\r\n9,Ida,1\r\n");
  EXPECT_EQ(EngineCodeOf([&] { others->ImportTable(QString::fromStdString(fDir.file("bad.txt")), QLatin1Char(','), true); }),
            LORNEX_OUTOFRANGE);
  others->Open();
  EXPECT_EQ(others->GetPhysicalRecordCount(), 4);
}

TEST_F(OpenMembersTest, AStreamReplacesTheDeviceAndLoadsIntoOtherFieldOrder) {
  fTable->First();
  fTable->Edit();
  fTable->FieldByName(QStringLiteral("Notes"))->SetAsString(QStringLiteral("first notes"));
  fTable->Post();

  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  buffer.write(QByteArray(200000, 'x'));  // longer than the stream
  TProgressLog saved;
  fTable->OnSaveToStreamProgress = saved.Event();
  fTable->SaveToStream(buffer);
  EXPECT_TRUE(saved.Done());
  const QByteArray stream = buffer.data();
  EXPECT_LT(stream.size(), 200000);
  EXPECT_NE(stream.left(100).count('x'), 100);

  auto target = NewTable(QStringLiteral("Reordered"));
  target->FieldDefs().Add(QStringLiteral("Notes"), ftMemo);
  target->FieldDefs().Add(QStringLiteral("Grp"), ftInteger);
  target->FieldDefs().Add(QStringLiteral("Name"), ftString, 60);
  target->FieldDefs().Add(QStringLiteral("Extra"), ftInteger);
  target->FieldDefs().Add(QStringLiteral("ID"), ftInteger);
  target->CreateTable();
  target->Open();
  TProgressLog loaded;
  target->OnLoadFromStreamProgress = loaded.Event();
  target->LoadFromStream(buffer);
  EXPECT_TRUE(loaded.Done());
  EXPECT_EQ(target->RecordCount(), 5);
  ASSERT_TRUE(target->Locate(QStringLiteral("ID"), 1, {}));
  EXPECT_EQ(Text(*target, "Name"), "Ann");
  EXPECT_EQ(target->FieldByName(QStringLiteral("Grp"))->AsInteger(), 10);
  EXPECT_EQ(Text(*target, "Notes"), "first notes");
  EXPECT_TRUE(target->FieldByName(QStringLiteral("Extra"))->IsNull());

  // A file device is emptied first too.
  QFile file(QString::fromStdString(fDir.file("members.stream")));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  file.write(QByteArray(300000, 'y'));
  fTable->SaveToStream(file);
  file.close();
  EXPECT_EQ(QByteArray::fromStdString(FileText(fDir.file("members.stream"))), stream);
}

}  // namespace
}  // namespace qvt::test
