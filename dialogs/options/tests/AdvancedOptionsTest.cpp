#include <gtest/gtest.h>

#include <QFile>

#include "dialogs/options/AdvancedOptionsList.h"
#include "dialogs/options/DBAdvancedOptions.h"
#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/ProtectedValues.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

QByteArray FileBytes(const QString& Name) {
  QFile f(Name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(AdvancedOptionLine, SplitsQuotedTrimmedAndEmptyFields) {
  struct Case {
    const char* line;
    QStringList fields;
  } cases[] = {
      {"a,b,c", {"a", "b", "c"}},
      {" a , b ,c ", {"a", "b", "c"}},
      {"\"one, two\",x", {"one, two", "x"}},
      {"a,,c,", {"a", "", "c", ""}},
      {"\" padded \" ,y", {"padded", "y"}},
      {"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitAdvancedOptionLine(c.line), c.fields) << c.line;
}

TEST(AdvancedOptionLine, ParsesTypesAndTheShortLineRule) {
  TAdvancedOption o;
  EXPECT_EQ(ParseAdvancedOptionLine("Mail,SMTP,TimeOut,integer,30,\"Seconds, at most\"", o),
            TAdvancedOptionParse::Option);
  EXPECT_EQ(o.Category, "Mail");
  EXPECT_EQ(o.Section, "SMTP");
  EXPECT_EQ(o.Key, "TimeOut");
  EXPECT_EQ(o.Type, TAdvancedOptionType::Integer);
  EXPECT_EQ(o.Default, "30");
  EXPECT_EQ(o.Description, "Seconds, at most");
  struct TypeCase {
    const char* text;
    TAdvancedOptionType type;
  } types[] = {{"BOOLEAN", TAdvancedOptionType::Boolean}, {"Boolean", TAdvancedOptionType::Boolean},
               {"INTEGER", TAdvancedOptionType::Integer}, {"xstring", TAdvancedOptionType::XString},
               {"STRING", TAdvancedOptionType::String},   {"", TAdvancedOptionType::String}};
  for (const TypeCase& t : types) EXPECT_EQ(AdvancedOptionTypeOf(t.text), t.type) << t.text;

  // A short line keeps the previous line's fields it does not have, so a
  // category inherited from there stops the listing.
  EXPECT_EQ(ParseAdvancedOptionLine("Mail,Other", o), TAdvancedOptionParse::Fail);
  EXPECT_EQ(o.Section, "Other");
  EXPECT_EQ(o.Key, "TimeOut");
  EXPECT_EQ(o.Description, "Seconds, at most");
  // An empty category skips the line unless the section is empty too.
  TAdvancedOption fresh;
  EXPECT_EQ(ParseAdvancedOptionLine(",Heading", fresh), TAdvancedOptionParse::Skip);
  TAdvancedOption none;
  EXPECT_EQ(ParseAdvancedOptionLine(",", none), TAdvancedOptionParse::Fail);
  // A full line with an empty category is read but not valid.
  EXPECT_EQ(ParseAdvancedOptionLine(",S,K,BOOLEAN,,d", none), TAdvancedOptionParse::Option);
  EXPECT_FALSE(none.IsValid());
}

TEST(AdvancedOptionLine, DisplayNamesAndDefaults) {
  struct Case {
    const char* key;
    const char* name;
  } names[] = {{"PasswordX", "Password"},
               {"ServerNoSendDomains", "Server No Send Domains"},
               {"SMTPXMailerApp", "SMTPXMailer App"},
               {"X", "X"},
               {"aX", "a"},
               {"abX", "ab"},
               {"", ""}};
  for (const Case& c : names) EXPECT_EQ(GetOptionDisplayName(c.key), c.name) << c.key;

  struct DefaultCase {
    TAdvancedOptionType type;
    const char* field;
    const char* shown;
  } defaults[] = {{TAdvancedOptionType::Boolean, "", "False"},  {TAdvancedOptionType::Integer, "", "0"},
                  {TAdvancedOptionType::String, "", ""},        {TAdvancedOptionType::XString, "", ""},
                  {TAdvancedOptionType::Boolean, "True", "True"}, {TAdvancedOptionType::Integer, "12", "12"}};
  for (const DefaultCase& d : defaults) {
    TAdvancedOption o;
    o.Type = d.type;
    o.Default = d.field;
    EXPECT_EQ(GetOptionDefault(o), d.shown) << d.field;
  }
}

class AdvancedOptions : public ::testing::Test {
protected:
  TempDir dir;
  QString ini = QString::fromStdString(dir.file("Settings.ini"));
  QStringList lines{
      ",Only two",
      "Sending,SMTP,SMTPXMailerApp,STRING,,The mailer name sent to the server.",
      "Sending,SMTP,TimeOutSeconds,INTEGER,,How long to wait for the server.",
      "Debugging,Debug,LogSmtp,BOOLEAN,,Writes every server reply to the log.",
      "debugging,Debug,TraceLevel,INTEGER,3,\"Detail of the trace, 0 to 5.\"",
      "Accounts,Gateway,GatewayPasswordX,XSTRING,,The gateway password.",
      "Display,Defaults,Flag,BOOLEAN,maybe,A default that is not boolean.",
  };
  TAdvancedOptionsList list{lines, ini};

  QStringList Names(const TAdvancedOptionsFilter& f) const {
    QStringList names;
    for (const TAdvancedOptionRow& r : list.List(f)) names << r.Name;
    return names;
  }
};

TEST_F(AdvancedOptions, CategoriesAndFilters) {
  EXPECT_EQ(list.CategoryItems(),
            (QStringList{"All Options", "Filter:", "Accounts", "Debugging", "Display", "Sending"}));
  using M = TAdvancedOptionsFilter::TMode;
  EXPECT_EQ(Names({M::All, {}}), (QStringList{"SMTPXMailer App", "Time Out Seconds", "Log Smtp", "Trace Level",
                                              "Gateway Password", "Flag"}));
  // "smtp" in the name (any case), in the description or in the category.
  EXPECT_EQ(Names({M::Text, "smtp"}), (QStringList{"SMTPXMailer App", "Log Smtp"}));
  EXPECT_EQ(Names({M::Text, "SERVER"}), (QStringList{"SMTPXMailer App", "Time Out Seconds", "Log Smtp"}));
  EXPECT_EQ(Names({M::Text, "sending"}), (QStringList{"SMTPXMailer App", "Time Out Seconds"}));
  EXPECT_TRUE(Names({M::Text, ""}).isEmpty());
  EXPECT_EQ(Names(list.FilterOf(3, "ignored")), (QStringList{"Log Smtp", "Trace Level"}));
  // Rows carry 1-based line numbers; the first line (two fields) is skipped.
  const auto rows = list.List({M::All, {}});
  EXPECT_EQ(rows[0].Line, 2);
  EXPECT_EQ(list.OptionAt(rows[0].Line).Key, "SMTPXMailerApp");
  // Empty INTEGER and BOOLEAN cells show the default, an empty string nothing.
  EXPECT_EQ(rows[0].Value, "");
  EXPECT_EQ(rows[1].Value, "0");
  EXPECT_EQ(rows[2].Value, "False");
  EXPECT_EQ(rows[3].Value, "3");
}

TEST_F(AdvancedOptions, ShortLineNamingACategoryStopsTheListing) {
  TAdvancedOptionsList broken({"A,S,K,INTEGER,1,d", "B,S"}, ini);
  try {
    broken.List({});
    FAIL();
  } catch (const EError& e) {
    EXPECT_EQ(e.MessageText(), "Unable to access option #1");
  }
}

TEST_F(AdvancedOptions, MissingFileIsReportedWithItsPath) {
  const QString missing = QString::fromStdString(dir.file("AdvOptions.ddt"));
  try {
    TAdvancedOptionsList::LoadOptionsFile(missing);
    FAIL();
  } catch (const EError& e) {
    EXPECT_EQ(e.MessageText(), "Could not find options file: " + missing);
  }
}

TEST_F(AdvancedOptions, UpdateAndResetWriteSettingsIni) {
  TAdvancedOptionEdit edit;
  edit.Integer = 45;
  list.Update(3, "Time Out Seconds", edit);
  EXPECT_TRUE(list.Changed());
  EXPECT_EQ(ReadIniFileString(ini, "SMTP", "TimeOutSeconds", ""), "45");
  EXPECT_EQ(list.IntegerValue(list.OptionAt(3)), 45);
  edit.Boolean = true;
  list.Update(4, "Log Smtp", edit);
  EXPECT_EQ(ReadIniFileString(ini, "Debug", "LogSmtp", ""), "True");
  EXPECT_TRUE(list.BooleanValue(list.OptionAt(4)));
  edit.Text = "Mailer 2";
  list.Update(2, "SMTPXMailer App", edit);
  EXPECT_EQ(list.StringValue(list.OptionAt(2)), "Mailer 2");

  // Reset: an empty INTEGER default writes 0, an empty BOOLEAN False.
  list.Reset(3, "Time Out Seconds");
  EXPECT_EQ(ReadIniFileString(ini, "SMTP", "TimeOutSeconds", ""), "0");
  list.Reset(4, "Log Smtp");
  EXPECT_EQ(ReadIniFileString(ini, "Debug", "LogSmtp", ""), "False");
  // A BOOLEAN default that is no boolean fails and writes nothing.
  const QByteArray before = FileBytes(ini);
  EXPECT_THROW(list.Reset(7, "Flag"), EXFunctionError);
  EXPECT_EQ(FileBytes(ini), before);
  // Likewise an INTEGER default that is no number.
  TAdvancedOptionsList odd({"Sending,SMTP,Retries,INTEGER,many,Retries."}, ini);
  EXPECT_THROW(odd.Reset(1, "Retries"), EError);
  EXPECT_EQ(FileBytes(ini), before);
  // The shown option must be the selected one.
  try {
    list.Update(3, "Log Smtp", edit);
    FAIL();
  } catch (const EError& e) {
    EXPECT_EQ(e.MessageText(), "Could not set option");
  }
  EXPECT_EQ(FileBytes(ini), before);
}

TEST_F(AdvancedOptions, SecretsAreWrittenProtectedAndShownMasked) {
  TAdvancedOptionsList fresh(lines, ini);
  const TAdvancedOption secret = fresh.OptionAt(6);
  TAdvancedOptionEdit edit;
  // An untouched edit writes nothing.
  fresh.Update(6, "Gateway Password", edit);
  EXPECT_FALSE(QFile::exists(ini));
  edit.Text = "s3cr";
  edit.TextEdited = true;
  fresh.Update(6, "Gateway Password", edit);
  const QByteArray bytes = FileBytes(ini);
  EXPECT_FALSE(bytes.contains("s3cr"));
  TMemIniFile back(ini);
  EXPECT_EQ(ReadIniProtected(back, "Gateway", "GatewayPasswordX"), "s3cr");
  // The editor never receives the secret; the grid shows half the stored length.
  EXPECT_EQ(fresh.StringValue(secret), "");
  const QString stored = ReadIniFileString(ini, "Gateway", "GatewayPasswordX", "");
  EXPECT_EQ(fresh.CellValue(secret), QString((stored.size() + 1) / 2, u'*'));
  WriteIniFileString(ini, "Gateway", "GatewayPasswordX", "A1B2C3D4");
  EXPECT_EQ(fresh.CellValue(secret), "****");
}

TEST(DBAdvancedOptions, LoggingBoxTriState) {
  struct Case {
    bool history, statistics, logs;
    TLoggingBoxState state;
  } cases[] = {{false, false, false, TLoggingBoxState::Unchecked},
               {true, true, true, TLoggingBoxState::Checked},
               {true, false, true, TLoggingBoxState::Grayed},
               {false, false, true, TLoggingBoxState::Grayed}};
  for (const Case& c : cases) EXPECT_EQ(LoggingBoxStateOf(c.history, c.statistics, c.logs), c.state);

  // Grayed, OK untouched: nothing changes.
  TSettingsRecords r;
  r.Database.DisableHistory = true;
  r.GeneralSending.DisableSendingLogs = true;
  TDBAdvancedValues shown = LoadDBAdvancedValues(r);
  EXPECT_EQ(shown.FastDB, TLoggingBoxState::Grayed);
  StoreDBAdvancedValues(shown, shown, r);
  EXPECT_TRUE(r.Database.DisableHistory);
  EXPECT_FALSE(r.Database.DisableStatistics);
  EXPECT_TRUE(r.GeneralSending.DisableSendingLogs);

  // Unchecked -> checked disables all three; checked -> unchecked enables them.
  TSettingsRecords all;
  shown = LoadDBAdvancedValues(all);
  TDBAdvancedValues edited = shown;
  edited.FastDB = TLoggingBoxState::Checked;
  StoreDBAdvancedValues(shown, edited, all);
  EXPECT_TRUE(all.Database.DisableHistory && all.Database.DisableStatistics && all.GeneralSending.DisableSendingLogs);
  shown = LoadDBAdvancedValues(all);
  EXPECT_EQ(shown.FastDB, TLoggingBoxState::Checked);
  edited = shown;
  edited.FastDB = TLoggingBoxState::Unchecked;
  StoreDBAdvancedValues(shown, edited, all);
  EXPECT_FALSE(all.Database.DisableHistory || all.Database.DisableStatistics ||
               all.GeneralSending.DisableSendingLogs);
}

TEST(DBAdvancedOptions, VacationStarsAndGroupsNotice) {
  TSettingsRecords r;
  r.Flags.MaximumVacationDays = 0;
  TDBAdvancedValues shown = LoadDBAdvancedValues(r);
  EXPECT_FALSE(shown.MaximumVacationDaysOn);
  EXPECT_EQ(shown.MaximumVacationDays, 90);
  r.Flags.MaximumVacationDays = 5;
  EXPECT_TRUE(StoreDBAdvancedValues(shown, shown, r).isEmpty());
  EXPECT_EQ(r.Flags.MaximumVacationDays, 0);
  TDBAdvancedValues edited = shown;
  edited.MaximumVacationDaysOn = true;
  edited.MaximumVacationDays = 30;
  edited.CanJoinMultiple = false;
  edited.Star2Status = 77;
  edited.GrayedMonths = 9;
  edited.IgnoreDomains = "example.org,*.example.net";
  const QStringList notices = StoreDBAdvancedValues(shown, edited, r);
  ASSERT_EQ(notices.size(), 1);
  EXPECT_TRUE(notices[0].contains("already be subscribed to multiple groups"));
  EXPECT_EQ(r.Flags.MaximumVacationDays, 30);
  EXPECT_FALSE(r.Database.MultipleCategorySupport);
  EXPECT_EQ(r.Display.StarStatus2Star, 77);
  EXPECT_EQ(r.Display.GrayStatus, 9);
  EXPECT_EQ(r.Flags.IgnoreDomains, "example.org,*.example.net");
  // Switching back on tells nothing.
  shown = LoadDBAdvancedValues(r);
  edited = shown;
  edited.CanJoinMultiple = true;
  EXPECT_TRUE(StoreDBAdvancedValues(shown, edited, r).isEmpty());

  struct Unit {
    int criterion;
    const char* text;
  } units[] = {{0, "Messages"}, {1, "Messages"}, {2, "Years"}, {3, "Actions"}, {4, "Responses"}};
  for (const Unit& u : units) EXPECT_EQ(StarStatusUnit(u.criterion), u.text);
}

}  // namespace
}  // namespace qvt::test
