/*
 * Checks that custom fields and groups of a member database reach the wizard's field list, the
 * generated HTML and the schema editor's example text. SetUp hands the database to the web-form
 * services and adds one text field and one checkbox field, and each test then reads what a window
 * makes of them.
 */
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "foundation/ServiceHooks.h"
#include "foundation/WebFormMapping.h"
#include "foundation/tests/MessageRecorder.h"
#include "gui/incoming/webforms/WebFormWindows.h"
#include "gui/incoming/webforms/dlgOptionsWebForms.h"
#include "gui/incoming/webforms/dlgWebFormWizard.h"
#include "incoming/classify/tests/ListMailFixture.h"
#include "memberdb/CustomFields.h"
#include "memberdb/dmML.h"

namespace qvt::test {
namespace {

// The windows over a member database made by the create routine: its
// groups and custom fields reach the field list, the form and the example.
class WebFormDatabaseTest : public ListMailTest {
protected:
  // The base class goes first because dm is used right after it. The name caches are cleared once
  // both fields exist, so that no list cached earlier hides them.
  void SetUp() override {
    ListMailTest::SetUp();
    InstallWebFormWindowServices([this] { return dm.get(); });
    ASSERT_GE(CreateCustomField(*dm, "Member No", cftText, QString()), 0);
    ASSERT_GE(CreateCustomField(*dm, "Newsletter", cftCheckbox, QString()), 0);
    ClearCustomFieldCaches();
    schema.SchemaName = "Club";
    schema.DisplayName = "Club form";
    schema.Fields = WebFormDefaultFields();
    schema.FormsCustomFields = true;
  }
  // The installed service captures this fixture, so it is replaced by an empty one before the
  // fixture goes away.
  void TearDown() override {
    InstallWebFormWindowServices({});
    SetClearSchemaNameCacheHook({});
    ClearCustomFieldCaches();
    ListMailTest::TearDown();
  }
  TWebFormMapping schema;
  MessageRecorder boxes;
};

TEST_F(WebFormDatabaseTest, CustomFieldsAndGroupsOfTheDatabaseReachTheForm) {
  TdlgWebFormWizard w(schema, dm.get(), {});
  auto* fields = w.findChild<QListWidget*>("cbxFields");
  // Fields of the schema take rows 0 to 12; the custom ones follow in the order they were created,
  // at 13 and 14, and start unchecked.
  ASSERT_EQ(fields->count(), 15);
  EXPECT_EQ(fields->item(13)->text(), "Member No");
  EXPECT_EQ(fields->item(13)->checkState(), Qt::Unchecked);
  const TWebFormWizardSettings c = w.Choices();
  // A custom field's code follows its type, which is how the generator knows to write a checkbox
  // for "Newsletter".
  EXPECT_EQ(c.Fields[13].Code, kCustomTextFieldCode);
  EXPECT_EQ(c.Fields[14].Code, kCustomCheckBoxFieldCode);

  fields->item(14)->setCheckState(Qt::Checked);
  auto* type = w.findChild<QComboBox*>("cmbWebFormType");
  type->setCurrentIndex(static_cast<int>(TWebFormType::FullSubscribe));
  emit type->activated(type->currentIndex());
  auto* groupField = w.findChild<QComboBox*>("cmbGroupField");
  // With a group box that allows several choices, the database's groups become options of the
  // form.
  groupField->setCurrentIndex(static_cast<int>(TWebFormGroupBox::Multiple));
  const TWebFormHtmlResult r = GenerateWebFormHTML(w.HtmlInput(), {});
  EXPECT_TRUE(r.Html.contains("<input type=\"checkbox\" id=\"Newsletter\" name=\"Newsletter\">"));
  EXPECT_TRUE(r.Html.contains("      <option>Club</option>"));
}

TEST_F(WebFormDatabaseTest, TheExampleListsTheCustomFieldsWhenTheyAreTaken) {
  TdlgOptionsWebForms d(TWebFormOptionsMode::SchemaOnly);
  d.CustomFieldNames = [this] { return LoadCustomFieldNames(*dm); };
  d.SetValues(schema, {});
  // SetValues fills the example at once, so neither a shown window nor the refresh delay is needed
  // here.
  const QString example = d.findChild<QPlainTextEdit*>("memExample")->toPlainText();
  EXPECT_TRUE(example.contains("\nMember No: Example Text 1\nNewsletter: Example Text 2\n")) << example.toStdString();
}

}  // namespace
}  // namespace qvt::test
