#include <gtest/gtest.h>

#include "messages/editor/EditorDocumentRules.h"
#include "messages/editor/EditorFrameRules.h"

namespace {

TEST(EditorDocumentRules, NormalizeHTMLSourceDropsWhatPrecedesTheHtmlTagUnlessTheDoctypeIsKept) {
  const QString doc = "<!DOCTYPE html>\r\n<html><body>x</body></html>";
  EXPECT_EQ(NormalizeHTMLSource(doc, false, "EMPTY"), "<html><body>x</body></html>");
  EXPECT_EQ(NormalizeHTMLSource(doc, true, "EMPTY"), doc);
  EXPECT_EQ(NormalizeHTMLSource("<HTML>a</HTML>", false, "EMPTY"), "<HTML>a</HTML>");
  EXPECT_EQ(NormalizeHTMLSource("junk<Html>a", false, "EMPTY"), "<Html>a");
  EXPECT_EQ(NormalizeHTMLSource("no tag", false, "EMPTY"), "no tag");
  EXPECT_EQ(NormalizeHTMLSource("", false, "EMPTY"), "");
  EXPECT_EQ(NormalizeHTMLSource("x<html>EMPTY", false, "x<html>EMPTY"), "x<html>EMPTY");
}

TEST(EditorDocumentRules, EncodeAsEntitiesKeepsAsciiAndNumbersTheRest) {
  EXPECT_EQ(EncodeAsEntities(QStringLiteral("a<\u00e9>\U0001F600")), "a<&#233;>&#128512;");
}

TEST(EditorDocumentRules, SavedSourceNeedsEntitiesUnderEveryCharSetButUtf8) {
  for (const char* name : {"", "utf-8", "UTF-8", "utf8", " utf-8 "}) EXPECT_FALSE(SavedSourceNeedsEntities(name)) << name;
  for (const char* name : {"iso-8859-1", "windows-1252", "koi8-r"}) EXPECT_TRUE(SavedSourceNeedsEntities(name)) << name;
}

TEST(EditorDocumentRules, IsDocumentEmpty) {
  struct Case { QString Body; bool Empty; };
  const Case cases[] = {
      {"\r\n", true}, {"", true}, {"<BODY></BODY>", true}, {"<body></Body>", true}, {"ERROR", true},
      {"<p>short</p>", true}, {"<body><p>x</p></body>", false},
      {QString(120, 'x'), false}, {"<body class=\"a\"></body>", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDocumentEmpty(c.Body), c.Empty) << c.Body.toStdString();
}

TEST(EditorDocumentRules, WrapInFontTagsPutsTheSizeInsideTheFace) {
  EXPECT_EQ(WrapInFontTags("x", "Tahoma", 10), "<FONT FACE=\"Tahoma\"><FONT SIZE=\"2\">x</FONT></FONT>");
  EXPECT_EQ(WrapInFontTags("x", "", 12), "<FONT SIZE=\"3\">x</FONT>");
  EXPECT_EQ(WrapInFontTags("", "Arial", 0), "<FONT FACE=\"Arial\"></FONT>");
  EXPECT_EQ(WrapInFontTags("x", "", 0), "x");
}

TEST(EditorDocumentRules, CharSetToSend) {
  struct Case {
    const char* Name;
    TCharSetState State;
    QString Result;
    bool Always;
  };
  const auto state = [](QString chosen, bool always, bool html, bool ready, QString doc) {
    TCharSetState s;
    s.ChosenCharSet = chosen;
    s.AlwaysSpecifyCharSet = always;
    s.HTMLMode = html;
    s.Ready = ready;
    s.DocumentCharSet = doc;
    s.DefaultCharSet = "utf-8";
    return s;
  };
  const Case cases[] = {
      {"document set wins in HTML", state("iso-8859-2", true, true, true, "windows-1250"), "windows-1250", true},
      {"chosen without always", state("iso-8859-2", false, true, true, "windows-1250"), "iso-8859-2", false},
      {"nothing while loading", state("", true, true, false, ""), "", true},
      {"default when document has none", state("", true, true, true, ""), "utf-8", true},
      {"plain text takes the default", state("", true, false, true, "koi8-r"), "utf-8", true},
      {"unicode becomes the default", state("", true, true, true, "Unicode"), "utf-8", true},
      {"unicode becomes empty", state("UNICODE", false, true, true, ""), "", false},
      {"auto-set turns always on", state("Auto-Set", false, true, true, "koi8-r"), "koi8-r", true},
      {"empty stays empty", state("", false, true, true, "koi8-r"), "", false},
  };
  for (const Case& c : cases) {
    TCharSetState s = c.State;
    EXPECT_EQ(CharSetToSend(s), c.Result) << c.Name;
    EXPECT_EQ(s.AlwaysSpecifyCharSet, c.Always) << c.Name;
    EXPECT_NE(CharSetToSend(s).toLower(), "unicode") << c.Name;
  }
}

TEST(EditorDocumentRules, ChooseCharSet) {
  TCharSetState s;
  s.DefaultCharSet = "utf-8";
  EXPECT_FALSE(ChooseCharSet(s, "koi8-r"));  // not ready: kept pending
  EXPECT_EQ(s.ChosenCharSet, "koi8-r");
  EXPECT_EQ(s.PendingCharSet, "koi8-r");
  s.Ready = true;
  EXPECT_FALSE(ChooseCharSet(s, "_Get"));
  EXPECT_FALSE(ChooseCharSet(s, "Auto-Set"));
  EXPECT_EQ(s.ChosenCharSet, "koi8-r");
  EXPECT_TRUE(ChooseCharSet(s, "Default"));
  EXPECT_EQ(s.ChosenCharSet, "");
  EXPECT_EQ(s.PendingCharSet, "-");
  EXPECT_EQ(DocumentCharSetToApply(s), "utf-8");
  EXPECT_TRUE(ChooseCharSet(s, "iso-8859-1"));
  EXPECT_EQ(DocumentCharSetToApply(s), "iso-8859-1");
}

TEST(EditorDocumentRules, ChooseEncoding) {
  struct Case {
    QString Value;
    bool Always, Preserve;  // before
    bool AlwaysAfter, PreserveAfter, SetsCharSet;
    QString Stored;
  };
  const Case cases[] = {
      {"iso-8859-1", true, false, false, true, true, "iso-8859-1"},
      {"Windows-1252", true, false, false, true, true, "Windows-1252"},
      {"koi8-r", true, true, false, false, true, "koi8-r"},
      {"Default", true, true, false, true, true, ""},
      {"unicode", true, true, false, true, true, "unicode"},
      {"Auto-Set", false, true, true, true, false, "Auto-Set"},
  };
  for (const Case& c : cases) {
    const TEncodingChoice e = ChooseEncoding(c.Value, c.Always, c.Preserve);
    EXPECT_EQ(e.AlwaysSpecifyCharSet, c.AlwaysAfter) << c.Value.toStdString();
    EXPECT_EQ(e.SourceCodePreservation, c.PreserveAfter) << c.Value.toStdString();
    EXPECT_EQ(e.SetCharSet, c.SetsCharSet) << c.Value.toStdString();
    EXPECT_EQ(e.Value, c.Stored) << c.Value.toStdString();
  }
}

TEST(EditorDocumentRules, EncodingMenuWithoutFileShowsAutomaticSeparatorAndDefault) {
  const QList<TEncodingMenuItem> items = EncodingMenuItems({}, false, "", false);
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0].Caption, "Automatic");
  EXPECT_EQ(items[0].Value, "Auto-Set");
  EXPECT_TRUE(items[1].Separator);
  EXPECT_EQ(items[2].Caption, "Default");
  EXPECT_TRUE(items[2].Checked);  // both empty
  EXPECT_FALSE(items[0].Checked);
}

TEST(EditorDocumentRules, EncodingMenuChecksTheCurrentSetOrAutomatic) {
  const QStringList lines = {"Default#", "-", "Western European#iso-8859-1", "Cyrillic#KOI8-R", "#ignored", "Odd"};
  QList<TEncodingMenuItem> items = EncodingMenuItems(lines, true, "koi8-r", false);
  QStringList captions;
  for (const auto& i : items) captions << (i.Separator ? "-" : i.Caption + (i.Checked ? "*" : ""));
  EXPECT_EQ(captions, QStringList({"Automatic", "-", "Default", "-", "Western European", "Cyrillic*", "Odd"}));
  items = EncodingMenuItems(lines, true, "koi8-r", true);
  captions.clear();
  for (const auto& i : items) captions << (i.Separator ? "-" : i.Caption + (i.Checked ? "*" : ""));
  EXPECT_EQ(captions, QStringList({"Automatic*", "-", "Default", "-", "Western European", "Cyrillic", "Odd"}));
}

TEST(EditorFrameRules, MessageModifiedFollowsOnlyOutsideTheIgnoreWindow) {
  struct Case { bool Value, Html, Created, Window, Current, Result; };
  const Case cases[] = {
      {false, true, true, true, true, false},   // clearing always clears
      {true, false, false, true, false, true},  // plain text always follows
      {true, true, true, true, false, false},   // inside the window: kept
      {true, true, true, false, false, true},   // after the window
      {true, true, false, false, false, false}, // control not yet created
      {true, true, true, true, true, true},     // kept set
  };
  for (const Case& c : cases)
    EXPECT_EQ(MessageModifiedAfter(c.Value, c.Html, c.Created, c.Window, c.Current), c.Result)
        << c.Value << c.Html << c.Created << c.Window << c.Current;
}

TEST(EditorFrameRules, HostActionsShowByTheEventsGiven) {
  THostActionVisibility v = HostActionVisibility(false, false, false, true);  // a viewer
  EXPECT_FALSE(v.Preview || v.SendHeader || v.SendScheduled || v.SendTestBatch || v.SendTestNonBatch || v.SaveChanges);
  v = HostActionVisibility(true, true, true, false);  // the send-message window
  EXPECT_TRUE(v.Preview && v.SendHeader && v.SendScheduled && v.SendTestBatch && v.SaveChanges);
  EXPECT_FALSE(v.SendTestNonBatch);
  v = HostActionVisibility(true, false, true, false);  // the automated-message editor
  EXPECT_TRUE(v.Preview && v.SaveChanges && v.SendTestNonBatch);
  EXPECT_FALSE(v.SendHeader || v.SendTestBatch);
}

}  // namespace
