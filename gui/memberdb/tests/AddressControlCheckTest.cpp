#include <QComboBox>
#include <QLineEdit>

#include "foundation/Exceptions.h"
#include "gui/memberdb/AddressControlCheck.h"
#include "memberdb/AddressValidation.h"
#include "memberdb/tests/SubscribeFixture.h"

namespace qvt::test {
namespace {

using AddressControlCheckTest = SubscribeTest;

TEST_F(AddressControlCheckTest, TheAddressOfAnEditOrComboIsChecked) {
  TAddressValidation rules(dm.get(), {});
  QLineEdit edit("Ann Lee <ann@example.com>");
  QComboBox combo;
  combo.setEditable(true);
  combo.setCurrentText("not an address");
  EXPECT_TRUE(CheckEmailAddressInControl(rules, &edit, true, QString(), QString()));
  EXPECT_FALSE(CheckEmailAddressInControl(rules, &combo, true, QString(), QString()));
  QWidget other;
  EXPECT_THROW(CheckEmailAddressInControl(rules, &other, true, QString(), QString()), EError);
}

}  // namespace
}  // namespace qvt::test
