/*
 * Exercises the decisions behind a find-and-replace over member fields, with plain state structs
 * in place of a window. A TReplaceState goes in, and either a TReplaceLayout (what is shown and
 * enabled) or a TReplaceOK with a message comes out. The remaining checks cover the choices made
 * at show and the defaults kept in an INI file. The layout test changes one state object step by
 * step, so its blocks depend on their order.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "dialogs/ReplaceRules.h"
#include "foundation/IniFile.h"
#include "testsupport/TempDir.h"

namespace {

TEST(ReplaceRulesTest, TypesAndTheChoicesAtShow) {
  EXPECT_EQ(ReplaceTypeOfIndex(0), rtReplaceText);
  EXPECT_EQ(ReplaceTypeOfIndex(1), rtSetField);
  EXPECT_EQ(ReplaceTypeOfIndex(2), rtCopyField);
  EXPECT_EQ(ReplaceTypeOfIndex(-1), rtNone);
  // Index and type must be inverse mappings for the three real types; rtNone is what index -1
  // gives.
  for (int type : {rtReplaceText, rtSetField, rtCopyField}) EXPECT_EQ(ReplaceTypeOfIndex(ReplaceIndexOfType(type)), type);
  EXPECT_EQ(ReplaceTypeAtShow(1, 3), 1);
  EXPECT_EQ(ReplaceTypeAtShow(0, 1), 0);
  EXPECT_EQ(ReplaceTypeAtShow(0, 3), 3);
  EXPECT_EQ(ReplaceTypeAtShow(2, 1), 1);
  // With 0 the answer is true even against a false second argument, with 2 it is false even
  // against a true one, and only with 1 does the second argument decide.
  EXPECT_TRUE(ReplaceAllAtShow(0, false));
  EXPECT_TRUE(ReplaceAllAtShow(1, true));
  EXPECT_FALSE(ReplaceAllAtShow(1, false));
  EXPECT_FALSE(ReplaceAllAtShow(2, true));
  // Each argument sets one bit: all three give 1 + 2 + 4 = 7, the second alone gives 2.
  EXPECT_EQ(ReplaceFlags(true, true, true), 7u);
  EXPECT_EQ(ReplaceFlags(false, true, false), 2u);
}

TEST(ReplaceRulesTest, LayoutPerTypeAndField) {
  // The heading groups digits by the default locale, so 1234 reads "1,234" only with a fixed one.
  // The setting is process-wide and is put back at the end of the test.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  TReplaceState s;
  s.MemberCount = 1234;
  s.Selected = 0;
  s.Type = rtReplaceText;
  s.Field = "City";
  TReplaceLayout l = ReplaceLayoutOf(s);
  EXPECT_EQ(l.Heading, "Update field of all 1,234 mailing list members");
  EXPECT_FALSE(l.SelectionEnabled);
  EXPECT_TRUE(l.ReplaceTextShown);
  EXPECT_FALSE(l.SetFieldShown);
  EXPECT_TRUE(l.MatchCaseEnabled && l.MatchEntireFieldEnabled);
  EXPECT_FALSE(l.EditCustomFieldsShown);

  // From here the heading follows Selected instead of MemberCount, with its own wording for
  // exactly one member.
  s.AllMembers = false;
  s.Selected = 1;
  EXPECT_EQ(ReplaceLayoutOf(s).Heading, "Update field of selected member");
  s.Selected = 3;
  EXPECT_EQ(ReplaceLayoutOf(s).Heading, "Update field of 3 selected members");
  EXPECT_TRUE(ReplaceLayoutOf(s).SelectionEnabled);

  // A field that is not text has no case to match. A text condition brings the case option back,
  // since it then applies to the condition, but not the entire-field option.
  s.FieldIsText = false;
  EXPECT_FALSE(ReplaceLayoutOf(s).MatchCaseEnabled);
  s.OnlyIf = true;
  s.ConditionIsText = true;
  s.Operator = "=";
  l = ReplaceLayoutOf(s);
  EXPECT_TRUE(l.MatchCaseEnabled);
  EXPECT_FALSE(l.MatchEntireFieldEnabled);
  EXPECT_TRUE(l.ConditionEnabled && l.ConditionValueEnabled);
  // The "has no value" operator compares with nothing, so there is no value to enter.
  s.Operator = "=~";
  EXPECT_FALSE(ReplaceLayoutOf(s).ConditionValueEnabled);

  // Starts from a fresh state, so that the condition and selection set above cannot influence the
  // checks of the other types.
  s = {};
  s.Type = rtSetField;
  s.Field = "Comments";
  l = ReplaceLayoutOf(s);
  EXPECT_TRUE(l.SetFieldShown && !l.ReplaceTextShown && !l.CopySourceShown);
  EXPECT_TRUE(l.AppendShown && l.AppendEnabled);
  EXPECT_TRUE(l.EditCustomFieldsShown);
  // For History the append option stays visible but cannot be changed.
  s.Field = "History";
  l = ReplaceLayoutOf(s);
  EXPECT_TRUE(l.AppendShown);
  EXPECT_FALSE(l.AppendEnabled);
  // Copying shares the set-field part of the layout and adds the source field to it.
  s.Type = rtCopyField;
  l = ReplaceLayoutOf(s);
  EXPECT_TRUE(l.SetFieldShown && l.CopySourceShown);
  EXPECT_FALSE(l.AppendShown || l.EditCustomFieldsShown);
  // EXPECT failures do not leave the test, so this line is reached even after one.
  QLocale::setDefault(QLocale::system());
}

TEST(ReplaceRulesTest, EachCheckOfOK) {
  struct Case {
    int Type;
    const char* Field;
    bool OnlyIf;
    const char* Operator;
    bool Append;
    const char* NewValue;
    const char* Find;
    TReplaceOK Result;
    const char* Message;
  };
  // The rows cover each outcome. "group" in lower case shows that the field name is compared
  // without regard to case. A condition without an operator gives Stay and no message. An empty
  // new value asks for confirmation when setting a field, but not when replacing text, where it
  // just removes what was found.
  const Case cases[] = {
      {rtCopyField, "History", false, "", false, "City", "", TReplaceOK::Refuse,
       "You cannot copy fields to groups or history."},
      {rtCopyField, "group", false, "", false, "City", "", TReplaceOK::Refuse,
       "You cannot copy fields to groups or history."},
      {rtSetField, "Comments", false, "", true, "", "", TReplaceOK::Refuse, "You have not specified the text to append"},
      {rtSetField, "City", true, "", false, "x", "", TReplaceOK::Stay, ""},
      {rtReplaceText, "City", false, "", false, "USA", "", TReplaceOK::Refuse, "You have not specified the text to find"},
      {rtSetField, "City", false, "", false, "", "", TReplaceOK::AskClear,
       "You have not specified your new text.  This will clear the specified field for your members.\r\n\r\n"
       "Are you sure you want to continue?"},
      {rtSetField, "City", true, "=", false, "Paris", "", TReplaceOK::Close, ""},
      {rtReplaceText, "City", false, "", false, "", "usa", TReplaceOK::Close, ""},
      {rtCopyField, "City", false, "", false, "Company", "", TReplaceOK::Close, ""},
  };
  for (const Case& c : cases) {
    TReplaceState s;
    s.Type = c.Type;
    s.Field = c.Field;
    s.OnlyIf = c.OnlyIf;
    s.Operator = c.Operator;
    s.AppendData = c.Append;
    s.NewValue = c.NewValue;
    s.FindText = c.Find;
    // Declared inside the loop, so a message left by an earlier row cannot satisfy a later one.
    QString message;
    EXPECT_EQ(CheckReplaceOK(s, message), c.Result) << c.Field << " " << c.Type;
    EXPECT_EQ(message, c.Message) << c.Field << " " << c.Type;
  }
}

TEST(ReplaceRulesTest, DefaultsAreReadBackAndNoTypeIsNotWritten) {
  qvt::test::TempDir dir;
  const QString file = QString::fromStdString(dir.file("Settings.ini"));
  {
    // The file does not exist yet, so this reads the built-in defaults. Each TIniFile has its own
    // scope, so no object carries values from one step to the next.
    TIniFile ini(file);
    const TReplaceDefaults d = TReplaceDefaults::Read(ini);
    EXPECT_TRUE(d.ReplaceAllMembers);
    EXPECT_TRUE(d.AppendData);
    EXPECT_FALSE(d.MatchCase);
    EXPECT_EQ(d.ReplaceType, rtReplaceText);
  }
  TReplaceDefaults d;
  d.ReplaceAllMembers = false;
  d.MatchCase = true;
  d.ReplaceType = rtCopyField;
  d.FieldIndex = 4;
  d.FromFieldIndex = 2;
  d.ExistingValue = "usa";
  d.NewValue = "%CURRENT% (old)";
  d.FilterFieldEvaluator = "*=";
  {
    TIniFile ini(file);
    d.Write(ini);
  }
  // Differs from d only in its type. Writing it must leave the stored type alone, which is why
  // rtCopyField is still expected below.
  TReplaceDefaults none = d;
  none.ReplaceType = rtNone;
  {
    TIniFile ini(file);
    none.Write(ini);
  }
  TIniFile ini(file);
  const TReplaceDefaults back = TReplaceDefaults::Read(ini);
  EXPECT_FALSE(back.ReplaceAllMembers);
  EXPECT_TRUE(back.MatchCase);
  EXPECT_EQ(back.ReplaceType, rtCopyField);
  EXPECT_EQ(back.FieldIndex, 4);
  EXPECT_EQ(back.FromFieldIndex, 2);
  EXPECT_EQ(back.ExistingValue, "usa");
  EXPECT_EQ(back.NewValue, "%CURRENT% (old)");
  EXPECT_EQ(back.FilterFieldEvaluator, "*=");
}

}  // namespace
