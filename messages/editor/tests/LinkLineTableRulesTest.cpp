#include <gtest/gtest.h>

#include <QImage>

#include "foundation/IniFile.h"
#include "foundation/tests/TempFolderTest.h"
#include "messages/HorizontalLine.h"
#include "messages/editor/HtmlTableMarkup.h"
#include "messages/editor/LinkRules.h"
#include "messages/editor/TableDefaults.h"

namespace {

// The rules as the dialog starts them: the stored defaults, then the type the address shows.
TLinkRules Opened(const QString& LinkTo, const QString& Subject = QStringLiteral("Unsubscribe")) {
  TLinkRules r;
  r.LinkTo = LinkTo;
  r.MailToSubject = Subject;
  r.SyncLinkType();
  return r;
}

TEST(LinkRules, EdgeCases) {
  struct Case {
    const char* Name;
    std::function<TLinkRules()> Make;
    TLinkType Type;
    const char* LinkTo;
    const char* Href;
    const char* Error;
  };
  const Case cases[] = {
      {"stored mailto with the default subject", [] { return Opened("mailto:joe@example.com"); }, TLinkType::Email,
       "mailto:joe@example.com", "mailto:joe@example.com?Subject=Unsubscribe", ""},
      {"e-mail to secure web drops the address",
       [] {
         TLinkRules r = Opened("mailto:joe@example.com");
         r.ChangeLinkType(TLinkType::SecureWeb);
         return r;
       },
       TLinkType::SecureWeb, "https://", "", ""},
      {"web to e-mail drops the address",
       [] {
         TLinkRules r = Opened("http://www.example.com");
         r.ChangeLinkType(TLinkType::Email);
         return r;
       },
       TLinkType::Email, "mailto:", "", ""},
      {"web to secure web keeps the address",
       [] {
         TLinkRules r = Opened("http://www.example.com/a");
         r.ChangeLinkType(TLinkType::SecureWeb);
         return r;
       },
       TLinkType::SecureWeb, "https://www.example.com/a", "https://www.example.com/a", ""},
      {"an address behind https://", [] { return Opened("https://joe@example.com"); }, TLinkType::SecureWeb,
       "https://joe@example.com", "", "You have specified an email address for your web link"},
      {"empty LinkTo", [] { return Opened(""); }, TLinkType::Web, "", "", ""},
      {"a web link ignores the subject", [] { return Opened("http://www.example.com", "ignored"); },
       TLinkType::Web, "http://www.example.com", "http://www.example.com", ""},
      {"a web address without a scheme gets the type's", [] { return Opened("www.example.com"); }, TLinkType::Web,
       "www.example.com", "http://www.example.com", ""},
      {"a host with a port is no scheme", [] { return Opened("www.example.com:8080/x"); }, TLinkType::Web,
       "www.example.com:8080/x", "http://www.example.com:8080/x", ""},
      {"an invalid e-mail address", [] { return Opened("mailto:joe"); }, TLinkType::Email, "mailto:joe", "",
       "You have not specified a valid email address"},
      {"javascript", [] { return Opened("javascript:alert(1)"); }, TLinkType::Web, "javascript:alert(1)", "",
       "Links can only be web (http:, https:) or email (mailto:) links"},
      {"javascript as an e-mail link",
       [] {
         TLinkRules r = Opened("javascript:x@y.com");
         r.Type = TLinkType::Email;
         return r;
       },
       TLinkType::Email, "javascript:x@y.com", "", "Links can only be web (http:, https:) or email (mailto:) links"},
      {"file", [] { return Opened("file:///etc/passwd"); }, TLinkType::Web, "file:///etc/passwd", "",
       "Links can only be web (http:, https:) or email (mailto:) links"},
      {"a known scheme in capitals", [] { return Opened("HTTPS://www.example.com"); }, TLinkType::SecureWeb,
       "HTTPS://www.example.com", "HTTPS://www.example.com", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TLinkRules r = c.Make();
    EXPECT_EQ(r.Type, c.Type);
    EXPECT_EQ(r.LinkTo, QString::fromUtf8(c.LinkTo));
    const TLinkRules::TResult href = r.GetHref();
    EXPECT_EQ(href.Value, QString::fromUtf8(c.Href));
    EXPECT_EQ(href.Error, QString::fromUtf8(c.Error));
    EXPECT_EQ(r.SubjectEnabled(), c.Type == TLinkType::Email);
  }
}

TEST(LinkRules, SubjectIsPercentEncodedAndSplitsBack) {
  TLinkRules r;
  r.SetLinkTo(QStringLiteral("mailto:joe@example.com?subject=a%20b"));
  EXPECT_EQ(r.Type, TLinkType::Email);
  EXPECT_EQ(r.LinkTo, "mailto:joe@example.com");
  EXPECT_EQ(r.MailToSubject, "a b");
  EXPECT_EQ(r.GetHref().Value, "mailto:joe@example.com?Subject=a%20b");

  const QString subject = QStringLiteral("Q&A #1 \u00e9?%");
  r.MailToSubject = subject;
  const QString href = r.GetHref().Value;
  EXPECT_EQ(href, "mailto:joe@example.com?Subject=Q%26A%20%231%20%C3%A9%3F%25");
  TLinkRules back;
  back.SetLinkTo(href);
  EXPECT_EQ(back.MailToSubject, subject);
  EXPECT_EQ(back.LinkTo, "mailto:joe@example.com");
}

TEST(LinkRules, DisplayText) {
  TLinkRules r = Opened("mailto:joe@example.com");
  EXPECT_EQ(r.GetDisplayText(), "joe@example.com");
  r.LinkText = "Write";
  EXPECT_EQ(r.GetDisplayText(), "Write");
  r.UseSelectedText();
  EXPECT_EQ(r.LinkText, "Selected Text");
  EXPECT_EQ(r.GetDisplayText(), "");
  EXPECT_EQ(Opened("http://x.example").GetDisplayText(), "http://x.example");
}

class LinkDefaultsTest : public TempFolderTest {};

TEST_F(LinkDefaultsTest, SelectedTextIsNeverStoredAndTheSubjectDefaultsToUnsubscribe) {
  TIniFile ini(Path("Settings.ini"));
  const TLinkDefaults fresh = ReadLinkDefaults(ini);
  EXPECT_EQ(fresh.LinkText, "");
  EXPECT_EQ(fresh.LinkTo, "");
  EXPECT_EQ(fresh.MailToSubject, "Unsubscribe");
  WriteLinkDefaults(ini, {"Click", "http://a.example", ""});
  WriteLinkDefaults(ini, {"Selected Text", "http://b.example", "Hi"});
  const TLinkDefaults stored = ReadLinkDefaults(ini);
  EXPECT_EQ(stored.LinkText, "Click");
  EXPECT_EQ(stored.LinkTo, "http://b.example");
  EXPECT_EQ(stored.MailToSubject, "Hi");
  WriteLinkDefaults(ini, {"Click", "", ""});
  EXPECT_EQ(ReadLinkDefaults(ini).MailToSubject, "");  // an emptied subject stays empty
}

TEST(HorizontalLine, MarkupOfEachStyle) {
  const QColor grey(169, 169, 169);
  EXPECT_EQ(HorizontalLineHtml({0, 100, grey, 0}), "");
  EXPECT_EQ(HorizontalLineHtml({-3, 100, grey, 0}), "");
  EXPECT_EQ(HorizontalLineHtml({1, 100, grey, 0}),
            "<hr style=\"width:100%;color:#A9A9A9;background-color:#A9A9A9;height:1px;border:none;\">");
  EXPECT_EQ(HorizontalLineHtml({3, 50, Qt::red, 1}),
            "<hr style=\"width:50%;border:dashed #FF0000; border-width:3px 0 0; height:0\">");
  EXPECT_EQ(HorizontalLineHtml({2, 75, QColor(), 2}),
            "<hr style=\"width:75%;border:dotted #000000; border-width:2px 0 0; height:0\">");
  EXPECT_EQ(THorizontalLine().Size, 0);
}

TEST(HtmlTableMarkup, ValuesAreQuotedAndEscapedAndReadBack) {
  THtmlTableAttributes t;
  t.Width = 80;
  t.Alignment = THtmlHorzAlign::Center;
  t.BorderSize = 2;
  t.BorderColor = Qt::red;
  t.BackgroundImage = "a\"b.png";
  THtmlCellAttributes c;
  c.BackgroundColor = QColor(0x12, 0x34, 0x56);
  c.VertAlignment = THtmlVertAlign::Baseline;
  c.Height = 20;
  c.HeightIsPercent = false;
  c.NoWrap = true;
  const QString html = HtmlTableMarkup(2, 3, "<b>x</b> & y", t, c);
  EXPECT_TRUE(html.startsWith("<table width=\"80%\" align=\"center\" border=\"2\" bordercolor=\"#FF0000\" "
                              "background=\"a&quot;b.png\" cellspacing=\"1\" cellpadding=\"1\">"))
      << html.toStdString();
  EXPECT_TRUE(html.contains("<caption>&lt;b&gt;x&lt;/b&gt; &amp; y</caption>")) << html.toStdString();
  EXPECT_EQ(html.count("<tr>"), 2);
  EXPECT_EQ(html.count("<td "), 6);
  EXPECT_TRUE(html.contains("<td valign=\"baseline\" bgcolor=\"#123456\" height=\"20\" nowrap=\"nowrap\">"));

  QMap<QString, QString> tableAttributes, cellAttributes;
  for (const auto& [n, v] : TableAttributeValues(t)) tableAttributes.insert(n.toUpper(), v);
  for (const auto& [n, v] : CellAttributeValues(c)) cellAttributes.insert(n, v);
  EXPECT_EQ(TableAttributesFrom(tableAttributes), t);
  EXPECT_EQ(CellAttributesFrom(cellAttributes), c);
  EXPECT_EQ(TableAttributesFrom({{"width", "300"}, {"bgcolor", "red"}, {"border", "x"}}).Width, 300);
  EXPECT_FALSE(TableAttributesFrom({{"width", "300"}}).WidthIsPercent);
  EXPECT_EQ(TableAttributesFrom({{"bgcolor", "red"}}).BackgroundColor, QColor(Qt::red));
  EXPECT_EQ(TableAttributesFrom({{"border", "x"}}).BorderSize, 0);
}

class TableDefaultsTest : public TempFolderTest {};

TEST_F(TableDefaultsTest, FreshDefaultsThenStoredValuesWithAndWithoutCellKeys) {
  TIniFile ini(Path("Settings.ini"));
  const TTableDefaults fresh = ReadTableDefaults(ini, TTableDefaults());
  EXPECT_EQ(fresh, TTableDefaults());
  EXPECT_EQ(fresh.ColumnCount, 3);
  EXPECT_EQ(fresh.RowCount, 2);
  EXPECT_EQ(fresh.Table.Width, 0);
  EXPECT_EQ(fresh.Table.CellSpacing, 1);
  EXPECT_EQ(fresh.Table.CellPadding, 1);
  EXPECT_EQ(fresh.Table.BorderSize, 1);
  EXPECT_FALSE(fresh.Table.BorderColor.isValid());
  EXPECT_FALSE(fresh.Cell.NoWrap);

  TTableDefaults changed = fresh;
  changed.ColumnCount = 5;
  changed.Table.BackgroundColor = Qt::blue;
  changed.Cell.BackgroundColor = Qt::green;
  changed.Cell.NoWrap = true;
  WriteTableDefaults(ini, changed, false);
  TTableDefaults read = ReadTableDefaults(ini, TTableDefaults());
  EXPECT_EQ(read.ColumnCount, 5);
  EXPECT_EQ(read.Table.BackgroundColor, QColor(Qt::blue));
  EXPECT_EQ(read.Cell, TTableDefaults().Cell);  // no cell keys written
  EXPECT_FALSE(ini.ValueExists("HTML_Table_Defaults", "CellWrapText"));
  WriteTableDefaults(ini, changed, true);
  read = ReadTableDefaults(ini, TTableDefaults());
  EXPECT_EQ(read.Cell, changed.Cell);
  EXPECT_EQ(ini.ReadString("HTML_Table_Defaults", "CellWrapText", ""), "False");
  EXPECT_EQ(ini.ReadString("HTML_Table_Defaults", "TableBorderColor", ""), "clNone");
}

TEST_F(TableDefaultsTest, BackgroundImagesAndSizeChecks) {
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(Path("bg.png")));
  const QString notPicture = Write("text.png", "plain text");
  {
    TIniFile ini(Path("Settings.ini"));
    ini.WriteString("HTML_Table_Defaults", "TableBackground", Path("gone.png"));
    ini.WriteString("HTML_Table_Defaults", "CellBackground", "https://www.example.com/bg.png");
  }
  TIniFile ini(Path("Settings.ini"));
  TTableDefaults d = ReadTableDefaults(ini, TTableDefaults());
  EXPECT_EQ(d.Table.BackgroundImage, "");
  EXPECT_EQ(d.Cell.BackgroundImage, "https://www.example.com/bg.png");

  struct Case {
    const char* Name;
    int Rows, Columns;
    QString TableImage, CellImage;
    bool NewTable;
    QString Refusal;
  };
  const Case cases[] = {
      {"plain", 2, 3, "", "", true, ""},
      {"a local picture and a web picture", 2, 3, Path("bg.png"), "http://x.example/a.png", true, ""},
      {"10,000 cells", 100, 100, "", "", true, ""},
      {"one cell more", 10001, 1, "", "", true, TTableRules::kTooManyCells},
      {"an overflowing product", 100000, 100000, "", "", true, TTableRules::kTooManyCells},
      {"no rows", 0, 3, "", "", true, TTableRules::kTooManyCells},
      {"the size of an existing table is not checked", 0, 0, "", "", false, ""},
      {"a missing table picture", 2, 3, Path("gone.png"), "", true, TTableRules::kTableImageMissing},
      {"a file that is no picture", 2, 3, notPicture, "", true, TTableRules::kTableImageMissing},
      {"a missing cell picture", 2, 3, "", Path("gone.png"), false, TTableRules::kCellImageMissing},
      {"another scheme", 2, 3, "ftp://x.example/a.png", "", true, TTableRules::kTableImageMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TTableDefaults v;
    v.RowCount = c.Rows;
    v.ColumnCount = c.Columns;
    v.Table.BackgroundImage = c.TableImage;
    v.Cell.BackgroundImage = c.CellImage;
    EXPECT_EQ(TTableRules::Check(v, c.NewTable), c.Refusal);
  }
}

}  // namespace
