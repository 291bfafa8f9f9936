/*
 * Walks the web-form wizard through its pages and checks the step captions, the checks that hold
 * the user on a page, the generated HTML and the choices kept after closing. The form type governs
 * much of this: it decides which pages are used, the default heading and which key-field controls
 * apply, so tests of those set it through ChooseType first. No database is given, and the preview
 * comes due only when a test moves the fixed clock and calls CheckPreviewDelay.
 */
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>

#include "foundation/DesktopOpener.h"
#include "foundation/IniFile.h"
#include "foundation/WebFormMapping.h"
#include "gui/controls/SafeHtmlView.h"
#include "gui/incoming/webforms/dlgOptionsWebForms.h"
#include "gui/incoming/webforms/dlgWebFormWizard.h"
#include "gui/incoming/webforms/tests/WebFormWindowsFixture.h"
#include "platform/SpecialFolders.h"

namespace qvt::test {
namespace {

class WebFormWizardTest : public WebFormWindowsTest {
protected:
  void SetUp() override {
    WebFormWindowsTest::SetUp();
    schema.SetSchemaName(QString());
  }
  static QString Preview(TdlgWebFormWizard& W) { return Child<TSafeHtmlView>(W, "wbPreview")->toPlainText(); }
  // Setting the index alone does not send activated, which Qt keeps for the user's own choice;
  // emitting it makes the wizard treat the new type as chosen by the user.
  static void ChooseType(TdlgWebFormWizard& W, TWebFormType Type) {
    auto* type = Child<QComboBox>(W, "cmbWebFormType");
    type->setCurrentIndex(static_cast<int>(Type));
    emit type->activated(type->currentIndex());
  }
  TWebFormMapping schema;
};

TEST_F(WebFormWizardTest, EveryPageOfAFullFormWithItsPreviewAndCaption) {
  TdlgWebFormWizard w(schema, nullptr, {"Join us"});
  w.show();
  EXPECT_EQ(w.windowTitle(), "Web Form Creation Wizard (Step 1 of 5)");
  ChooseType(w, TWebFormType::FullSubscribe);
  EXPECT_EQ(Child<QLineEdit>(w, "edtHeading")->text(), "Sign Up to Mailing List");
  // A destination is needed to get past the CGI page, which otherwise holds Next.
  Child<QLineEdit>(w, "edtDestEmail")->setText("list@example.com");
  QStringList captions;
  // Six rounds for the six pages of this type. The last Next is called on the finish page and must
  // leave the wizard there.
  for (int step = 0; step < 6; ++step) {
    captions << w.windowTitle();
    // Enough time for the preview to come due, so each picture shows it up to date.
    Advance(666);
    w.CheckPreviewDelay();
    Screenshot(w, QStringLiteral("TdlgWebFormWizard-%1").arg(step + 1));
    w.Next();
  }
  EXPECT_EQ(captions.last(), "Web Form Creation Wizard (Step 6 of 6)");
  EXPECT_EQ(w.Page(), TWebFormWizardPage::Finish);
  EXPECT_FALSE(Child<QPushButton>(w, "btnNext")->isEnabled());
  EXPECT_EQ(Child<QPushButton>(w, "btnCancel")->text(), "Close");
  const QString html = Child<QPlainTextEdit>(w, "memHTML")->toPlainText();
  // The box holds the form alone, without the page around it.
  EXPECT_TRUE(html.startsWith("  <!--   Quorvant Web Form - Start   -->"));
  // The subject handed to the constructor ends up as the hidden "subject" input.
  EXPECT_TRUE(html.contains("<input type=\"hidden\" name=\"subject\" value=\"Join us\">"));
  EXPECT_TRUE(html.contains("name=\"Company\""));
  EXPECT_FALSE(html.contains("name=\"Title\""));  // unchecked at first
  EXPECT_TRUE(Preview(w).contains("Sign Up to Mailing List"));
}

TEST_F(WebFormWizardTest, TypeThreeTakesFourStepsAndTheCgiChecksHoldNext) {
  TdlgWebFormWizard w(schema, nullptr, {});
  w.show();
  ChooseType(w, TWebFormType::UpdateEmail);
  EXPECT_EQ(Child<QLineEdit>(w, "edtHeading")->text(), "Update Email Address");
  EXPECT_EQ(w.windowTitle(), "Web Form Creation Wizard (Step 1 of 4)");
  w.Next();
  // This type does not use the key-fields page: Next goes straight to styling, and the captions
  // count used pages only, hence step 2 of 4.
  EXPECT_EQ(w.Page(), TWebFormWizardPage::Styling);
  EXPECT_EQ(w.windowTitle(), "Web Form Creation Wizard (Step 2 of 4)");
  w.Next();
  EXPECT_EQ(w.windowTitle(), "Web Form Creation Wizard (Step 3 of 4)");
  // The destination box goes with %EMAIL% in the hidden fields.
  auto* dest = Child<QLineEdit>(w, "edtDestEmail");
  auto* hidden = Child<QPlainTextEdit>(w, "memHiddenFields");
  EXPECT_TRUE(dest->isEnabled());
  // While the hidden fields still contain %EMAIL%, an empty destination stops Next with a message.
  dest->clear();
  w.Next();
  EXPECT_EQ(boxes.texts.value(0), "You have not specified a destination email address for your web form message");
  EXPECT_EQ(w.Page(), TWebFormWizardPage::CgiDetails);
  // Removing %EMAIL% disables the destination box and ends its check, so the next Next gets as far
  // as the question about the missing details.
  hidden->setPlainText("");
  EXPECT_FALSE(dest->isEnabled());
  Child<QLineEdit>(w, "edtFormMail")->clear();
  w.Next();  // no script and no hidden fields: asked, answered No by the recorder
  EXPECT_EQ(boxes.texts.value(1),
            "You have not specified all your CGI FormMail details. Are you sure you want to continue?");
  EXPECT_EQ(w.Page(), TWebFormWizardPage::CgiDetails);
  // A script address that is not a web address is refused with a message that quotes it, and the
  // page stays.
  Child<QLineEdit>(w, "edtFormMail")->setText("javascript:alert(1)");
  w.Next();
  EXPECT_TRUE(boxes.texts.value(2).contains("javascript:alert(1)"));
  EXPECT_EQ(w.Page(), TWebFormWizardPage::CgiDetails);
  // A proper address is enough to go on, even though the hidden fields are still empty.
  Child<QLineEdit>(w, "edtFormMail")->setText("https://example.com/cgi-bin/fm.pl");
  w.Next();
  EXPECT_EQ(w.windowTitle(), "Web Form Creation Wizard (Step 4 of 4)");
  w.Previous();
  EXPECT_EQ(w.Page(), TWebFormWizardPage::CgiDetails);
}

TEST_F(WebFormWizardTest, KeyFieldsFollowTheType) {
  TdlgWebFormWizard w(schema, nullptr, {});
  w.show();
  auto* groupField = Child<QComboBox>(w, "cmbGroupField");
  auto* nameField = Child<QComboBox>(w, "cmbNameField");
  auto* group = Child<QComboBox>(w, "cmbGroup");
  struct {
    TWebFormType type;
    bool names;
    bool groupCombo;
    const char* groupText;
  } cases[] = {{TWebFormType::Unsubscribe, false, true, "ALL GROUPS"},
               {TWebFormType::QuickSubscribe, true, true, ""},
               {TWebFormType::UpdateDetails, true, false, ""},
               {TWebFormType::UpdateGroups, false, false, ""}};
  for (const auto& c : cases) {
    // Back to entry 0, "Don't ask for a group", before each type, so that no case inherits the
    // group choice of the one before it.
    groupField->setCurrentIndex(0);
    ChooseType(w, c.type);
    w.Next();
    EXPECT_EQ(w.Page(), TWebFormWizardPage::KeyFields);
    // isVisible is meaningful here because the window is shown and the key-fields page is the
    // current one.
    EXPECT_EQ(nameField->isVisible(), c.names) << static_cast<int>(c.type);
    EXPECT_EQ(group->isEnabled(), c.groupCombo) << static_cast<int>(c.type);
    EXPECT_EQ(group->currentText(), c.groupText) << static_cast<int>(c.type);
    w.Previous();
  }
  // "Don't ask for a group" is not offered for a group-membership form.
  EXPECT_EQ(groupField->currentIndex(), static_cast<int>(TWebFormGroupBox::Single));
  auto* model = qobject_cast<QStandardItemModel*>(groupField->model());
  ASSERT_NE(model, nullptr);
  // The entry stays in the list but is disabled in the model, which keeps the indexes equal to the
  // TWebFormGroupBox values.
  EXPECT_FALSE(model->item(0)->isEnabled());
}

TEST_F(WebFormWizardTest, TheChoicesAreReadBackAfterClosingAndSavingCopiesTheStyle) {
  {
    // The inner block destroys this first wizard before the second one reads the settings.
    TdlgWebFormWizard w(schema, nullptr, {});
    w.show();
    ChooseType(w, TWebFormType::UpdateDetails);
    auto* heading = Child<QLineEdit>(w, "edtHeading");
    heading->setText("Keep in touch");
    Child<QComboBox>(w, "cmbStyle")->setCurrentIndex(Child<QComboBox>(w, "cmbStyle")->findText("Blue"));
    auto* fields = Child<QListWidget>(w, "cbxFields");
    fields->item(9)->setCheckState(Qt::Checked);  // Title
    ASSERT_TRUE(QDir().mkpath(Path("site")));
    // Saving also writes the chosen style sheet beside the page as "Styles.css"; the page links it
    // by that bare name, so the two must share a folder.
    ASSERT_TRUE(w.SaveHtmlTo(Path("site/join.html")));
    const QString page = QString::fromUtf8(Read(Path("site/join.html")));
    EXPECT_TRUE(page.contains("<LINK REL=\"stylesheet\" HREF=\"Styles.css\" TYPE=\"text/css\">"));
    EXPECT_TRUE(page.contains("<TITLE>Keep in touch</TITLE>"));
    EXPECT_TRUE(page.contains("name=\"Title\""));
    EXPECT_TRUE(Read(Path("site/Styles.css")).contains("#EEF4FB"));
    // The clipboard gets the form without its page.
    Child<QPushButton>(w, "btnCopyHTML")->click();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith("  <!--   Quorvant Web Form - Start   -->"));
    EXPECT_FALSE(copied.contains("<TITLE>"));
    // Closing by reject keeps the choices too: the settings file must exist afterwards.
    w.reject();
  }
  EXPECT_TRUE(QFile::exists(TdlgWebFormWizard::SettingsFileName()));
  TdlgWebFormWizard again(schema, nullptr, {});
  EXPECT_EQ(Child<QComboBox>(again, "cmbWebFormType")->currentIndex(), static_cast<int>(TWebFormType::UpdateDetails));
  EXPECT_EQ(Child<QLineEdit>(again, "edtHeading")->text(), "Keep in touch");
  EXPECT_EQ(Child<QComboBox>(again, "cmbStyle")->currentText(), "Blue");
  EXPECT_EQ(Child<QListWidget>(again, "cbxFields")->item(9)->checkState(), Qt::Checked);
  // The name of the last saved file is among the remembered choices.
  EXPECT_EQ(again.Choices().Filename, Path("site/join.html"));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
}

TEST_F(WebFormWizardTest, ThePreviewOpensAsAFreshPrivateFileInTheBrowser) {
  QList<QUrl> opened;
  // Records each address and reports success, so no browser is started.
  SetDesktopOpenerHook([&](const QUrl& Url) {
    opened << Url;
    return true;
  });
  SetSpecialFolderOverride(TSpecialFolder::Temp, Path("tmp"));
  QDir().mkpath(Path("tmp"));
  TdlgWebFormWizard w(schema, nullptr, {});
  Child<QLineEdit>(w, "edtHeading")->setText("Preview & more");
  Child<QPushButton>(w, "btnOpenPreview")->click();
  const QString second = w.OpenPreview();
  // Both overrides are undone before the first ASSERT, because a failing ASSERT leaves the test at
  // once and would let them reach later tests.
  SetSpecialFolderOverride(TSpecialFolder::Temp, QString());
  SetDesktopOpenerHook({});
  ASSERT_EQ(opened.size(), 2);
  const QString first = opened[0].toLocalFile();
  // Each preview gets a file of its own, even when nothing has changed in between.
  EXPECT_NE(first, second);
  EXPECT_TRUE(first.startsWith(Path("tmp")));
  // The heading is plain text, so its "&" is escaped as "&amp;" in the page title.
  EXPECT_TRUE(Read(first).contains("<TITLE>Preview &amp; more</TITLE>"));
}

TEST_F(WebFormWizardTest, CreateWebFormHandsTheEditorsUnsavedLabelsToTheWizard) {
  TdlgOptionsWebForms editor(TWebFormOptionsMode::SchemaOnly);
  editor.SetValues(schema, {});
  QString seen;
  // Stands in for the real opener of the wizard and notes the e-mail label, index 1, that the
  // generator would be given.
  editor.CreateWebForm = [&](TWebFormMapping& S) {
    TdlgWebFormWizard w(S, nullptr, {});
    seen = w.HtmlInput().Labels.value(1);
  };
  // The label is changed in the grid only. It must reach the wizard through the schema passed to
  // CreateWebForm, with no schema file written on the way.
  editor.findChild<QTableWidget*>("grdForms")->item(1, 1)->setText("Your Mail");
  Child<QPushButton>(editor, "btnCreateWebForm")->click();
  EXPECT_EQ(seen, "Your Mail");
  EXPECT_FALSE(QFile::exists(Path(Settings("WebForms.ddt"))));  // not saved
}

}  // namespace
}  // namespace qvt::test
