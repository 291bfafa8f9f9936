#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "tableengine/sql/LORNEXTable.h"
#include "tableengine/sql/tests/ComponentTestSupport.h"

namespace qvt::test {

// The bytes of a file ("" when it cannot be read).
inline std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Table components on a folder database: Members (ID integer, Name string
// 40, Grp integer, Notes memo) with a primary index on ID and a secondary
// index ByGroup on Grp;Name.
class TableTest : public ComponentTest {
protected:
  QString FolderName() const { return QString::fromStdString(Folder()) + QLatin1Char('/'); }

  std::unique_ptr<TLORNEXTable> NewTable(const QString& name = QStringLiteral("Members")) {
    auto table = std::make_unique<TLORNEXTable>();
    table->SetDatabaseName(FolderName());
    table->SetTableName(name);
    return table;
  }

  static void DefineMembers(TLORNEXTable& table) {
    table.FieldDefs().Clear();
    table.FieldDefs().Add(QStringLiteral("ID"), ftInteger, 0, true);
    table.FieldDefs().Add(QStringLiteral("Name"), ftString, 40);
    table.FieldDefs().Add(QStringLiteral("Grp"), ftInteger);
    table.FieldDefs().Add(QStringLiteral("Notes"), ftMemo);
    table.IndexDefs().Clear();
    table.IndexDefs().Add(QString(), QStringLiteral("ID"), ixPrimary | ixUnique);
    table.IndexDefs().Add(QStringLiteral("ByGroup"), QStringLiteral("Grp;Name"), 0);
  }

  std::unique_ptr<TLORNEXTable> CreateMembers(const QString& name = QStringLiteral("Members")) {
    auto table = NewTable(name);
    DefineMembers(*table);
    table->CreateTable();
    return table;
  }

  static void AppendMember(TLORNEXTable& table, int id, const QString& name, int group) {
    table.Append();
    table.FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
    table.FieldByName(QStringLiteral("Name"))->SetAsString(name);
    table.FieldByName(QStringLiteral("Grp"))->SetAsInteger(group);
    table.Post();
  }

  // The Name of every record the table shows, from the first on.
  static QStringList Names(TLORNEXTable& table) {
    QStringList names;
    table.First();
    while (!table.Eof()) {
      names.append(table.FieldByName(QStringLiteral("Name"))->AsString());
      table.Next();
    }
    return names;
  }

  static QString Text(TLORNEXTable& table, const char* field) {
    return table.FieldByName(QString::fromLatin1(field))->AsString();
  }
};

// Members created and open with five records: 1 Ann/10, 2 Bob/20, 3 Cid/10,
// 4 Dee/30, 5 Eve/20.
class OpenMembersTest : public TableTest {
protected:
  void SetUp() override {
    TableTest::SetUp();
    fTable = CreateMembers();
    fTable->Open();
    const char* names[] = {"Ann", "Bob", "Cid", "Dee", "Eve"};
    const int groups[] = {10, 20, 10, 30, 20};
    for (int i = 0; i < 5; ++i) AppendMember(*fTable, i + 1, QString::fromLatin1(names[i]), groups[i]);
  }
  void TearDown() override {
    fTable.reset();
    TableTest::TearDown();
  }

  std::unique_ptr<TLORNEXTable> fTable;
};

}  // namespace qvt::test
