#include <gtest/gtest.h>

#include <QFile>

#include "foundation/IniFile.h"
#include "foundation/ServiceHooks.h"
#include "foundation/SettingsFolder.h"
#include "foundation/WebFormMapping.h"
#include "foundation/tests/MessageRecorder.h"
#include "foundation/tests/SettingsFolderFixture.h"
#include "platform/SpecialFolders.h"

namespace {

class WebFormMappingTest : public SettingsFolderFixture {
protected:
  MessageRecorder messages;
};

TEST_F(WebFormMappingTest, NamedSchemaRoundTrip) {
  int cleared = 0;
  SetClearSchemaNameCacheHook([&] { ++cleared; });
  TWebFormMapping m;
  m.SchemaName = NewSchemaName();
  EXPECT_EQ(m.SchemaName, "Schema_01");
  m.DisplayName = "Sign-up form";
  m.FormsFieldDelimiter = " ";
  m.FormsCustomFields = true;
  m.Fields = {"Email", "Name", "%skip%"};
  m.SaveChanges();
  EXPECT_EQ(cleared, 1);
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
  const QString file = GetSettingsFolder() + "WebFormSchemas/Schema_01.ini";
  EXPECT_TRUE(Read(file).contains("FormsFieldDelimiter=^"));
  EXPECT_EQ(NewSchemaName(), "Schema_02");
  EXPECT_EQ(LookupSchemaDisplayName("Schema_01"), "Sign-up form");

  TWebFormMapping r;
  r.SetSchemaName("Schema_01");
  EXPECT_EQ(r.FormsFieldDelimiter, " ");
  EXPECT_TRUE(r.FormsCustomFields);
  EXPECT_EQ(r.Fields, QStringList({"Email", "Name", "%skip%"}));
  EXPECT_EQ(r.GetDisplayName(), "Sign-up form");
}

TEST_F(WebFormMappingTest, SchemaNamesFromOutsideStayInTheSchemaFolder) {
  for (const char* name : {"../Settings", "a/b", "a\\b", "..", ".", ""})
    EXPECT_TRUE(SchemaFileName(name).isEmpty()) << name;
  EXPECT_EQ(SchemaFileName("Schema_03"), GetSettingsFolder() + "WebFormSchemas/Schema_03.ini");
  TWebFormMapping m;
  m.SchemaName = "../../evil";
  m.SaveChanges();
  EXPECT_FALSE(QFile::exists(GetSettingsFolder() + "../../evil.ini"));
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_TRUE(messages.texts[0].startsWith("Error encountered writing your web form schema: "));
}

TEST_F(WebFormMappingTest, DefaultSchemaAndMissingFiles) {
  TWebFormMapping m;
  m.SetSchemaName("default schema");
  EXPECT_EQ(m.SchemaName, "Default Schema");
  EXPECT_EQ(m.Fields, WebFormDefaultFields());
  EXPECT_EQ(m.GetFieldDelimiter(), ":");
  EXPECT_EQ(m.GetDisplayName(), "Default Schema");
  m.Fields = {"Email", "Name"};
  m.SaveChanges();
  m.Fields.clear();
  m.Load();
  EXPECT_EQ(m.Fields, QStringList({"Email", "Name"}));
  EXPECT_EQ(m.FormsFieldDelimiter, ":");

  // A named schema whose file is gone loads as the default and keeps its name.
  m.SetSchemaName("Gone");
  EXPECT_EQ(m.SchemaName, "Gone");
  EXPECT_EQ(m.Fields, QStringList({"Email", "Name"}));

  // One field only gives the default labels.
  MakeDir("local/Vantrel/Quorvant/WebFormSchemas");
  Write("local/Vantrel/Quorvant/WebFormSchemas/One.ini", "[Fields]\nField_1=Only\n");
  m.SetSchemaName("One");
  EXPECT_EQ(m.Fields.size(), 19);
}

TEST_F(WebFormMappingTest, OlderDefaultSchemaIsUpgraded) {
  MakeDir("local/Vantrel/Quorvant");
  Write("local/Vantrel/Quorvant/Settings.ini", "[Settings]\nFormsCustomFieldsDelimiter=:\n");
  Write("local/Vantrel/Quorvant/WebForms.ddt", "Name:\nEmail:\n");
  TWebFormMapping m;
  m.SetSchemaName("");
  EXPECT_EQ(m.Fields, QStringList({"Name", "Email"}));
  EXPECT_EQ(m.FormsFieldDelimiter, ":");
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_TRUE(messages.texts[0].startsWith("Your web form processing settings have been updated."));
}

}  // namespace
