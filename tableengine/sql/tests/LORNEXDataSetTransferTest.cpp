/*
 * Moves records between tables, queries, text files and streams, and checks both the data and what
 * is left behind when a transfer fails. Export and import run through tables of cases that name
 * the column source, the expected text or records, and the beginning of the expected error. A
 * helper turns the two kinds of exception into one string, so that a case can state either kind or
 * none. The last test sends a query's result through the same export and then through a stream
 * into a new table.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <filesystem>
#include <optional>

#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/tests/TableTestSupport.h"

namespace qvt::test {
namespace {

// The file's bytes; none when there is no file.
std::optional<std::string> WrittenText(const std::string& path) {
  // A missing file and an empty one must stay distinct, because a refused export has to leave no
  // file at all.
  if (!std::filesystem::exists(path)) return std::nullopt;
  return FileText(path);
}

// The column limits count names, not distinct fields, so one existing name repeated is enough to
// reach them.
QStringList RepeatedNames(const QString& name, int count) {
  QStringList names;
  for (int i = 0; i < count; ++i) names.append(name);
  return names;
}

// The error an action raises, as "database: <text>", "engine <code>: <text>" or "".
std::string TransferErrorOf(const std::function<void()>& action) {
  // The prefix keeps the two kinds of error apart. An exception of another type is not caught here
  // and fails the calling test.
  try {
    action();
  } catch (const EDatabaseError& e) {
    return "database: " + e.Message();
  } catch (const ELORNEXEngineError& e) {
    return "engine " + std::to_string(e.ErrorCode()) + ": " + e.Message();
  }
  return {};
}

TEST_F(OpenMembersTest, ExportWritesTheChosenColumnsOrNothing) {
  const QStringList nameAndId{QStringLiteral("Name"), QStringLiteral("ID")};
  const QStringList missing{QStringLiteral("Name"), QStringLiteral("Nobody")};
  const QStringList tooMany = RepeatedNames(QStringLiteral("Name"), 1025);
  // 1,024 names are accepted and 1,025 refused, so the two lists stand on either side of the
  // limit.
  const QStringList mostAllowed = RepeatedNames(QStringLiteral("ID"), 1024);
  struct TCase {
    const char* Title;
    bool Headers;
    const QStringList* Names;
    std::optional<std::string> Text;  // none: no file is written
    std::string Error;                // how the error begins
  } cases[] = {
      {"headers, all fields", true, nullptr, "ID,Name,Grp,Notes\r\n4,\"Dee\",30,\r\n", ""},
      {"no headers, named fields", false, &nameAndId, "\"Dee\",4\r\n", ""},
      {"headers, named fields", true, &nameAndId, "Name,ID\r\n\"Dee\",4\r\n", ""},
      {"a name the table lacks", true, &missing, std::nullopt, "engine 9985"},
      {"1,025 names", false, &tooMany, std::nullopt, "database: Too many fields for export: 1025 (at most 1024)"},
      {"1,024 names", false, &mostAllowed, std::string(), ""},
  };
  // The filter leaves Dee alone visible. Export follows it, which is why the expected texts hold
  // one data row.
  fTable->SetFilter(QStringLiteral("Grp = 30"));
  fTable->SetFiltered(true);
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    // A new file name for each case keeps the output of one case from being taken for that of the
    // next.
    const std::string file = fDir.file("export" + std::to_string(++n) + ".txt");
    const std::string error = TransferErrorOf([&] {
      fTable->ExportTable(QString::fromStdString(file), QLatin1Char(','), c.Headers, c.Names);
    });
    // The expected error is compared as a prefix, and an empty prefix matches any text. The next
    // check closes that gap by requiring an error exactly when one is expected.
    EXPECT_EQ(error.substr(0, c.Error.size()), c.Error);
    EXPECT_EQ(error.empty(), c.Error.empty()) << error;
    const std::optional<std::string> text = WrittenText(file);
    // An empty expected text marks the case of 1,024 columns, whose row is too long to spell out.
    // Its first ten characters, Dee's ID five times with commas, stand for the rest.
    if (c.Text && c.Text->empty()) {
      ASSERT_TRUE(text);
      EXPECT_EQ(text->substr(0, 10), "4,4,4,4,4,");
    } else {
      EXPECT_EQ(text, c.Text);
    }
  }
}

// Imports into an empty Members table "Others".
class ImportTest : public OpenMembersTest {
protected:
  void SetUp() override {
    // The base must be set up first: creating and opening the second table builds on it.
    OpenMembersTest::SetUp();
    fOthers = CreateMembers(QStringLiteral("Others"));
    fOthers->Open();
  }
  void TearDown() override {
    // The table goes before the base takes down what it was built on, the reverse of SetUp.
    fOthers.reset();
    OpenMembersTest::TearDown();
  }

  std::unique_ptr<TLORNEXTable> fOthers;
};

TEST_F(ImportTest, ImportTakesItsColumnsFromHeadersAllFieldsOrNames) {
  // Goes with a file that has headers. If this list were used instead of the header line, "Kim"
  // would be read for the integer field Grp.
  const QStringList grp{QStringLiteral("Grp")};
  // Unlike export, import accepts a name the table lacks and skips that column: "x" is dropped,
  // and "Mia" still reaches Name.
  const QStringList listed{QStringLiteral("ID"), QStringLiteral("Nothing"), QStringLiteral("Name")};
  const QStringList tooMany = RepeatedNames(QStringLiteral("Name"), 1025);
  std::string wideHeader = "ID";
  // One "ID" and 1,024 more make 1,025 columns. This limit is met while the file is read, so the
  // error comes from the engine and not from the check on the list of names.
  for (int i = 1; i < 1025; ++i) wideHeader += ",ID";
  struct TCase {
    const char* Title;
    std::string Text;
    bool Headers;
    const QStringList* Names;
    QStringList Added;  // the names of the records added
    std::string Error;  // how the error begins
  } cases[] = {
      {"headers, a field list ignored", "Name,ID\r\n\"Kim\",7\r\n", true, &grp, {QStringLiteral("Kim")}, ""},
      {"all fields", "8,\"Lou\",40,\r\n", false, nullptr, {QStringLiteral("Lou")}, ""},
      {"named fields, one the table lacks skipped", "9,x,\"Mia\"\r\n", false, &listed, {QStringLiteral("Mia")}, ""},
      {"1,025 names", "10,\"Ned\"\r\n", false, &tooMany, {}, "database: Too many fields for import: 1025 (at most 1024)"},
      {"a header of 1,025 columns", wideHeader + "\r\n11\r\n", true, nullptr, {}, "engine 11309"},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    const std::string file = fDir.file("import" + std::to_string(++n) + ".txt");
    WriteFileText(file, c.Text);
    // The cases share one table, so each compares with the names present before it. For a refused
    // file Added is empty, which requires that no record was added.
    QStringList before = Names(*fOthers);
    const std::string error = TransferErrorOf([&] {
      fOthers->ImportTable(QString::fromStdString(file), QLatin1Char(','), c.Headers, c.Names);
    });
    EXPECT_EQ(error.substr(0, c.Error.size()), c.Error);
    EXPECT_EQ(error.empty(), c.Error.empty()) << error;
    EXPECT_EQ(Names(*fOthers), before + c.Added);
  }
}

TEST_F(ImportTest, AFailingImportLeavesTheDatasetOnItsRecordAndShowsWhatItAdded) {
  const std::string file = fDir.file("half.txt");
  auto importHalf = [&](const std::string& good) {
    // The first row is good and the second has text where the integer ID belongs, so the import
    // fails after one record is stored. That record is kept, not undone.
    WriteFileText(file, good + "\r\nnot a number,\"Bad\",10,\r\n");
    // Twelve characters are just the length of "engine 11309", which leaves the message text out
    // of the comparison.
    return TransferErrorOf([&] { fOthers->ImportTable(QString::fromStdString(file)); }).substr(0, 12);
  };
  // An empty dataset shows the record added before the failure.
  EXPECT_EQ(importHalf("3,\"Cid\",10,"), "engine 11309");
  EXPECT_EQ(fOthers->State(), dsBrowse);
  ASSERT_FALSE(fOthers->IsEmpty());
  EXPECT_EQ(Text(*fOthers, "Name"), "Cid");

  AppendMember(*fOthers, 1, QStringLiteral("Ann"), 10);
  AppendMember(*fOthers, 2, QStringLiteral("Bob"), 10);
  // Placing the dataset on Bob gives the failing import a position to restore.
  ASSERT_TRUE(fOthers->Locate(QStringLiteral("ID"), 2, {}));
  EXPECT_EQ(importHalf("4,\"Dee\",10,"), "engine 11309");
  EXPECT_EQ(Text(*fOthers, "Name"), "Bob");
  QStringList after;
  // The walk starts at the current record without a call to First. It yields Bob, Cid and Dee, the
  // order of IDs 2, 3 and 4, although Cid was added before Bob.
  for (; !fOthers->Eof(); fOthers->Next()) after.append(Text(*fOthers, "Name"));
  EXPECT_EQ(after, (QStringList{QStringLiteral("Bob"), QStringLiteral("Cid"), QStringLiteral("Dee")}));
}

TEST_F(OpenMembersTest, AQuerysResultStreamsAndExportsThroughTheSameSteps) {
  fTable->Close();
  TLORNEXQuery query;
  query.SetDatabaseName(FolderName());
  query.SetSQLText(QStringLiteral("SELECT ID, Name FROM Members WHERE Grp = 20 ORDER BY ID"));
  const QString file = QString::fromStdString(fDir.file("query.txt"));
  // A closed query is refused, since it has no result to export.
  EXPECT_EQ(DatabaseErrorOf([&] { query.ExportTable(file, QLatin1Char(';'), true, nullptr, {}, {}, QLatin1Char('.')); }),
            "Cannot perform this operation on a closed dataset");
  query.Open();
  // Export has to visit both rows. Standing on Eve beforehand shows that it starts from the first
  // row and afterwards comes back.
  query.Last();
  query.ExportTable(file, QLatin1Char(';'), true, nullptr, QStringLiteral("yyyy-mm-dd"),
                    QStringLiteral("hh:mm:ss.zzz ampm"), QLatin1Char('.'));
  EXPECT_EQ(FileText(file.toStdString()), "ID;Name\r\n2;\"Bob\"\r\n5;\"Eve\"\r\n");
  EXPECT_EQ(query.FieldByName(QStringLiteral("Name"))->AsString(), "Eve");  // still on its record

  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  // The buffer already holds more than the result needs. Saving has to replace this content: a
  // shorter stream without a trailing 'x' shows that no old bytes remain.
  buffer.write(QByteArray(100000, 'x'));
  query.SaveToStream(buffer);
  const QByteArray stream = buffer.data();
  EXPECT_LT(stream.size(), 100000);
  EXPECT_FALSE(stream.endsWith('x'));

  // The stream loads into a table with those fields.
  auto target = NewTable(QStringLiteral("Pairs"));
  // The fields are defined in the opposite order to the query's. Loading must pair them by name,
  // as by position "Bob" would go to the integer field.
  target->FieldDefs().Add(QStringLiteral("Name"), ftString, 40);
  target->FieldDefs().Add(QStringLiteral("ID"), ftInteger);
  target->CreateTable();
  target->Open();
  // The buffer is passed on as the save left it, with no rewind in between.
  target->LoadFromStream(buffer);
  EXPECT_EQ(Names(*target), (QStringList{QStringLiteral("Bob"), QStringLiteral("Eve")}));
}

}  // namespace
}  // namespace qvt::test
