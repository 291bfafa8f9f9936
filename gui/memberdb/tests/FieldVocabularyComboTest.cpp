/*
 * Checks that the field combo box is filled like the plain field list and keeps its selection when
 * filled again. Each test starts with two custom fields, one with a space and one with an
 * underscore in its name.
 */
#include <QComboBox>

#include "gui/memberdb/FieldVocabularyCombo.h"
#include "memberdb/CustomFields.h"
#include "memberdb/FieldVocabulary.h"
#include "memberdb/ListTableSchema.h"
#include "memberdb/tests/MemberListFixture.h"

namespace qvt::test {
namespace {

// Gives the field's index in the specification of the members table, or -1 if it has no such
// field. The last argument of FillComboWithFieldList takes these indexes as fields to leave out.
int Position(const char* Field) {
  const TListTableSpec& members = *FindListTable("qvt_main.dat");
  for (std::size_t i = 0; i < members.Fields.size(); ++i)
    if (QLatin1String(members.Fields[i].Name) == QLatin1String(Field)) return int(i);
  return -1;
}

// A database with two custom fields.
class FieldVocabularyComboTest : public MemberListTest {
protected:
  void SetUp() override {
    MemberListTest::SetUp();
    CreateCustomField(*dm, "Shoe Size", cftNumber, "");
    CreateCustomField(*dm, "Pet_Name", cftText, "");
  }
};

TEST_F(FieldVocabularyComboTest, TheComboShowsTheSameItemsAndKeepsItsSelection) {
  QComboBox combo;
  FillComboWithFieldList(*dm, combo, 255, QString(), {});
  QStringList items, list;
  for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
  FillFieldList(*dm, list, 255, QString(), {});
  EXPECT_EQ(items, list);

  combo.setCurrentIndex(combo.findText("City"));
  // Fills the combo box with another selection of fields; City is found again by its text.
  FillComboWithFieldList(*dm, combo, 0, QString(), {});
  FillFieldList(*dm, list, 0, QString(), {});
  EXPECT_EQ(combo.count(), list.size());
  EXPECT_EQ(combo.currentText(), "City");
  // A selection that is gone gives way to the entry at its place.
  const int city = combo.currentIndex();
  // City is left out, so the entry after it, State/Province, moves up to its index and becomes
  // current.
  FillComboWithFieldList(*dm, combo, 0, QString(), {Position("City")});
  EXPECT_EQ(combo.currentIndex(), city);
  EXPECT_EQ(combo.currentText(), "State/Province");
  // The first entry selected stays the first.
  combo.setCurrentIndex(0);
  FillComboWithFieldList(*dm, combo, 255, QString(), {});
  EXPECT_EQ(combo.currentIndex(), 0);
}


}  // namespace
}  // namespace qvt::test
