#pragma once

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QVariant>

#include "foundation/UserMessages.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/LegacyDataModule.h"
#include "memberdb/LegacyImport.h"
#include "memberdb/tests/MemberListFixture.h"
#include "testsupport/legacy/LegacyFolder.h"

namespace qvt::test {

// A current database open in Folder() and an old-format folder beside it.
// Every question is recorded and answered: Yes or OK unless `answers` holds
// another answer for a text beginning with its key.
class LegacyTest : public MemberListTest {
protected:
  void SetUp() override {
    MemberListTest::SetUp();
    SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons buttons, QWidget*) {
      messages << text;
      for (auto it = answers.cbegin(); it != answers.cend(); ++it)
        if (text.startsWith(it.key())) return it.value();
      return buttons == TMessageButtons::OKCancel ? TMessageAnswer::OK
             : buttons == TMessageButtons::YesNo  ? TMessageAnswer::Yes
                                                  : TMessageAnswer::OK;
    });
  }
  void TearDown() override {
    legacy.reset();
    MemberListTest::TearDown();
  }
  QString OldFolder() const { return Folder() + "/old/"; }
  TdmLegacyDB& Legacy() {
    if (!legacy) legacy = std::make_unique<TdmLegacyDB>(*dm);
    return *legacy;
  }
  // The values of Fields ("|"-joined) of every row of Table.
  static QStringList Rows(TLORNEXTable& Table, const QStringList& Fields) {
    QStringList rows;
    Table.SetFiltered(false);
    Table.First();
    while (!Table.Eof()) {
      QStringList values;
      for (const QString& f : Fields) {
        const QVariant v = Table.FieldByName(f)->AsVariant();
        values << (v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                   : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODate)
                                                        : v.toString());
      }
      rows << values.join('|');
      Table.Next();
    }
    return rows;
  }
  int Group(const QString& Name) { return GetGroupID(*dm->tblGroups, Name, false, false, false); }

  std::unique_ptr<TdmLegacyDB> legacy;
  QMap<QString, TMessageAnswer> answers;
  TLegacyImportSettings settings{true, false, 25};
};

}  // namespace qvt::test
