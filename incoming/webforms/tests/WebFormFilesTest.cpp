/*
 * Checks the web form code that works with files: the schema list behind a combo box, the wizard's
 * stored choices, the style sheets, and the saved or previewed pages. Each test runs on the
 * fixture's settings folder and puts the files it needs there before calling the code. Display
 * names of schemas are cached outside the fixture, so the tests share that cache and it is emptied
 * after each one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/IniFile.h"
#include "foundation/ServiceHooks.h"
#include "foundation/SettingsFolder.h"
#include "foundation/WebFormMapping.h"
#include "foundation/tests/SettingsFolderFixture.h"
#include "incoming/webforms/SchemaPicker.h"
#include "incoming/webforms/WebFormFiles.h"
#include "incoming/webforms/WebFormWizardSettings.h"
#include "platform/SpecialFolders.h"

namespace {

class WebFormFilesTest : public SettingsFolderFixture {
protected:
  void TearDown() override {
    // A name read in one test, such as "Shop sign-up", would otherwise still answer for a schema
    // of the same name in the next.
    ClearSchemaDisplayNameCache();
    SettingsFolderFixture::TearDown();
  }
  // Goes through SaveChanges, the path that runs the installed hook, which the cache checks below
  // depend on.
  static void SaveSchema(const QString& Name, const QString& Display) {
    TWebFormMapping m;
    m.SchemaName = Name;
    m.DisplayName = Display;
    m.Fields = WebFormDefaultFields();
    m.SaveChanges();
  }
};

TEST_F(WebFormFilesTest, PickerItemsListTheSchemasAndKeepThePreviousChoice) {
  SaveSchema("Shop", "Shop sign-up");
  SaveSchema("Club", "");
  // A file of another kind in the schema folder must not turn up as a schema.
  Write(Settings("WebFormSchemas/notes.txt"), "x");
  const TSchemaComboItems fresh = SchemaComboItems(QString());
  EXPECT_EQ(fresh.Items, (QStringList{"Default Schema", "Club", "Shop", "Create New Schema..."}));
  EXPECT_EQ(fresh.Selected, 0);
  // The previous choice is matched without regard to case. One that is gone, or the create entry
  // itself, falls back to the default schema at 0.
  EXPECT_EQ(SchemaComboItems("shop").Selected, 2);
  EXPECT_EQ(SchemaComboItems("Gone").Selected, 0);
  EXPECT_EQ(SchemaComboItems("Create New Schema...").Selected, 0);

  // Both fixed entries stand for no schema and give an empty name, which IndexOfSchema takes back
  // to entry 0.
  EXPECT_EQ(SchemaOfComboItem("Default Schema"), "");
  EXPECT_EQ(SchemaOfComboItem("Create New Schema..."), "");
  EXPECT_EQ(SchemaOfComboItem("Shop"), "Shop");
  EXPECT_EQ(IndexOfSchema(fresh.Items, ""), 0);
  EXPECT_EQ(IndexOfSchema(fresh.Items, "Club"), 1);

  EXPECT_EQ(SchemaItemText("Default Schema"), "Default Schema");
  EXPECT_EQ(SchemaItemText("Create New Schema..."), "Create New Schema...");
  EXPECT_EQ(SchemaItemText("Shop"), "Shop sign-up");
  EXPECT_EQ(SchemaItemText("Club"), "???");

  // The names are cached until a schema is saved through the installed hook.
  InstallWebFormSchemaServices();
  {
    // Writing the ini file directly bypasses SaveChanges, so no hook runs and the name cached
    // above stays.
    TMemIniFile ini(SchemaFileName("Shop"));
    ini.WriteString("Settings", "DisplayName", "Changed behind");
    ini.UpdateFile();
  }
  EXPECT_EQ(SchemaItemText("Shop"), "Shop sign-up");
  SaveSchema("Club", "Chess club");
  // Saving Club refreshes Shop too, so the hook drops more than the saved schema's own entry.
  EXPECT_EQ(SchemaItemText("Shop"), "Changed behind");
  EXPECT_EQ(SchemaItemText("Club"), "Chess club");
}

TEST_F(WebFormFilesTest, WizardSettingsRoundTripAndDefaults) {
  const QString file = Path("WebFormWiz.ddt");
  TWebFormWizardSettings defaults;
  defaults.Fields = WebFormWizardFieldList(WebFormDefaultFields(), true, {{"Card", false}, {"News", true}});
  // 13 schema positions plus 2 custom fields. Index i holds code 6 + i up to index 12, then the
  // custom fields follow in the order given.
  ASSERT_EQ(defaults.Fields.size(), 15);
  EXPECT_TRUE(defaults.Fields[8].Checked);    // Mobile (14)
  EXPECT_FALSE(defaults.Fields[9].Checked);   // Title (15)
  EXPECT_EQ(defaults.Fields[14].Code, kCustomCheckBoxFieldCode);
  EXPECT_EQ(defaults.Fields[13].Code, kCustomTextFieldCode);
  EXPECT_EQ(WebFormWizardFieldList(WebFormDefaultFields(), false, {{"Card", false}}).size(), 13);

  TWebFormWizardSettings none = defaults;
  ReadWebFormWizardSettings(file, none);  // no file: the defaults stay
  EXPECT_EQ(none.HiddenFields, TWebFormWizardSettings::DefaultHiddenFields());
  EXPECT_EQ(none.InsertNameField, TWebFormNameBoxes::FullName);
  EXPECT_EQ(none.FormMail, "../cgi-bin/formmail.pl");

  TWebFormWizardSettings s = defaults;
  s.WebFormType = TWebFormType::UpdateGroups;
  s.InsertGroupField = TWebFormGroupBox::Multiple;
  s.InsertNameField = TWebFormNameBoxes::None;
  // The equals signs here and in the redirect line below show that a value holding the file's own
  // separator comes back whole.
  s.Heading = "Join = us";
  s.Group = "Chess";
  s.Filename = "/home/a/form.html";
  s.FormWidth = 700;
  s.Fields[0].Display = "Firm";
  s.Fields[14].Checked = true;
  s.Fields[1].Checked = false;
  s.HiddenFields = {"recipient=%EMAIL%", "redirect=https://example.com/thanks?a=1"};
  WriteWebFormWizardSettings(file, s);

  // Starts from the full field list because the reader fills flags and texts into fields that are
  // already there, matched by key.
  TWebFormWizardSettings r = defaults;
  ReadWebFormWizardSettings(file, r);
  EXPECT_EQ(r.WebFormType, s.WebFormType);
  EXPECT_EQ(r.InsertGroupField, s.InsertGroupField);
  EXPECT_EQ(r.InsertNameField, s.InsertNameField);
  EXPECT_EQ(r.Heading, s.Heading);
  EXPECT_EQ(r.Group, "Chess");
  EXPECT_EQ(r.Filename, s.Filename);
  EXPECT_EQ(r.FormWidth, 700);
  EXPECT_EQ(r.Fields[0].Display, "Firm");
  EXPECT_EQ(r.Fields[0].ListText(), "Firm (Company)");
  EXPECT_TRUE(r.Fields[14].Checked);
  EXPECT_FALSE(r.Fields[1].Checked);
  EXPECT_EQ(r.HiddenFields, s.HiddenFields);
  // A custom field is keyed by its name, since its code 110 is shared with every other custom
  // check box.
  EXPECT_TRUE(Read(file).contains("News_Checked="));

  // Out-of-range numbers fall back to the defaults.
  {
    TMemIniFile ini(file);
    ini.WriteString("Settings", "WebFormType", "9");
    ini.WriteString("Settings", "InsertNameField", "-1");
    ini.UpdateFile();
  }
  // r still holds UpdateGroups and None from the read above, so a bad number is seen to give the
  // default rather than leave the old value.
  ReadWebFormWizardSettings(file, r);
  EXPECT_EQ(r.WebFormType, TWebFormType::QuickSubscribe);
  EXPECT_EQ(r.InsertNameField, TWebFormNameBoxes::FullName);
}

TEST_F(WebFormFilesTest, StylesArePlainNamesOfTheirFolderAndSavesAreWhole) {
  MakeDir("Styles");
  const QString styles = Path("Styles") + "/";
  Write("Styles/Default.css", "BODY {}");
  Write("Styles/Blue.css", "H2 {}");
  Write("secret.css", "no");
  EXPECT_EQ(ListWebFormStyles(styles), (QStringList{"Blue", "Default"}));
  EXPECT_EQ(WebFormStyleFile(styles, "Blue"), styles + "Blue.css");
  // "../secret" would reach the secret.css written above if the name were simply joined to the
  // folder, while "Missing" is a plain name without a file. Both give an empty path.
  for (const char* bad : {"../secret", "", "..", "Styles/Blue", "..\\secret", "Missing"})
    EXPECT_EQ(WebFormStyleFile(styles, bad), "") << bad;
  // The styles beside the program are found.
  EXPECT_TRUE(ListWebFormStyles(WebFormStylesFolder()).contains("Default"));

  MakeDir("site");
  const QString html = Path("site/form.html");
  bool copiedSeen = false;
  // The page text comes from a callback because its style link depends on whether the copy beside
  // the page succeeded.
  ASSERT_TRUE(SaveWebFormFiles(html, styles + "Blue.css", [&](bool Copied) {
    copiedSeen = Copied;
    return QStringLiteral("<HTML>%1</HTML>").arg(Copied ? "copied" : "not");
  }));
  EXPECT_TRUE(copiedSeen);
  EXPECT_EQ(Read(Path("site/Styles.css")), "H2 {}");
  EXPECT_EQ(Read(Path("site/form.html")), "<HTML>copied</HTML>");
  // Without a style nothing is copied and the page links the full path.
  ASSERT_TRUE(SaveWebFormFiles(Path("site/b.html"), QString(), [](bool Copied) { return QString::number(Copied); }));
  // "0" is a false Copied turned into text.
  EXPECT_EQ(Read(Path("site/b.html")), "0");
  // A page that cannot take the place of what is there leaves no file behind.
  MakeDir("busy/form.html");
  EXPECT_FALSE(SaveWebFormFiles(Path("busy/form.html"), QString(), [](bool) { return QString("x"); }));
  // Hidden files are listed too, so a leftover temporary file with a leading dot would be noticed.
  EXPECT_TRUE(QDir(Path("busy")).entryList(QDir::Files | QDir::Hidden).isEmpty());

  // The preview goes to a fresh private file of the user's temporary folder.
  SetSpecialFolderOverride(TSpecialFolder::Temp, Path("tmp"));
  MakeDir("tmp");
  const QString a = WriteWebFormPreviewFile("<p>a</p>"), b = WriteWebFormPreviewFile("<p>b</p>");
  // Reset before the ASSERT below, which leaves the test on failure and would let the override
  // reach later tests.
  SetSpecialFolderOverride(TSpecialFolder::Temp, QString());
  ASSERT_FALSE(a.isEmpty());
  EXPECT_NE(a, b);
  EXPECT_TRUE(a.startsWith(Path("tmp")));
  EXPECT_EQ(Read(a), "<p>a</p>");
  EXPECT_FALSE(QFileInfo(a).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup));
}

}  // namespace
