#include <gtest/gtest.h>

#include "foundation/HtmlRoutines.h"

namespace {
const QString kDoctype = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n";
}

TEST(HtmlText, TextToHtml) {
  struct Case {
    QString text;
    bool leadingBreak;
    QString font;
    int size;
    bool links;
    QString html;
  };
  const Case cases[] = {
      {"", true, "Arial", 10, true, ""},
      {"a < b", false, "", 0, false, "a &lt; b"},
      {"Tom & \"Jerry\" >", false, "", 0, false, "Tom &amp; &quot;Jerry&quot; &gt;"},
      {"line1\r\nline2", false, "", 0, false, "line1<BR>line2"},
      {"a\nb\rc\r\n", false, "", 0, false, "a<BR>b<BR>c"},
      {"a\r\n\r\nb", true, "", 0, false, "<BR>a<BR><BR>b"},
      {"x", false, "Arial", 10, false, "<FONT FACE=\"Arial\"><FONT SIZE=\"2\">x</FONT></FONT>"},
      {"x", false, "A\"B", 0, false, "<FONT FACE=\"A&quot;B\">x</FONT>"},
      {"see http://a.com/?p=1&q=2 now", false, "", 0, true,
       "see <A HREF=\"http://a.com/?p=1&amp;q=2\">http://a.com/?p=1&amp;q=2</A> now"},
      {"\"http://a.com\" <http://b.com>", false, "", 0, true,
       "&quot;<A HREF=\"http://a.com\">http://a.com</A>&quot; &lt;http://b.com&gt;"},
      {"http://a.com\r\nhttp://b.com", false, "", 0, true,
       "<A HREF=\"http://a.com\">http://a.com</A><BR><A HREF=\"http://b.com\">http://b.com</A>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TextToHtml(c.text, c.leadingBreak, c.font, c.size, c.links), c.html) << c.text.toStdString();
}

TEST(HtmlText, LinkFirstUrl) {
  EXPECT_EQ(LinkFirstUrl("Go to HTTP://Example.com/x, then stop"),
            "Go to <A HREF=\"HTTP://Example.com/x\">HTTP://Example.com/x</A>, then stop");
  EXPECT_EQ(LinkFirstUrl("secure https://example.com only"), "secure https://example.com only");
  EXPECT_EQ(LinkFirstUrl("http://a.b http://c.d"), "<A HREF=\"http://a.b\">http://a.b</A> http://c.d");
  EXPECT_EQ(LinkFirstUrl("at end http://a.b"), "at end <A HREF=\"http://a.b\">http://a.b</A>");
}

TEST(HtmlText, LinksEscapeTextAndUrl) {
  EXPECT_EQ(MakeHtmlLink("Home", "http://a.com/?x=1&y=2"), "<A HREF=\"http://a.com/?x=1&amp;y=2\">Home</A>");
  EXPECT_EQ(MakeHtmlLink("<b>bold</b>", "http://a.com/\" onclick=\"x"),
            "<A HREF=\"http://a.com/&quot; onclick=&quot;x\">&lt;b&gt;bold&lt;/b&gt;</A>");
  EXPECT_EQ(MakeHtmlLink("A & B", ""), "A &amp; B");
  EXPECT_EQ(MakeMailtoLink("jo@example.com"), "<A HREF=\"mailto:jo@example.com\">jo@example.com</A>");
}

TEST(HtmlText, StyleBlockAndDocument) {
  EXPECT_EQ(MakeStyleBlock(""), "");
  EXPECT_EQ(MakeStyleBlock("p {x}"), "<style type=\"text/css\">\r\n<!--\r\np {x}\r\n-->\r\n</Style>\r\n");
  EXPECT_EQ(WrapHtmlDocument("Hi"), "<HTML>\r\n<HEAD>\r\n</HEAD>\r\n<BODY>\r\nHi\r\n</BODY>\r\n</HTML>");
  EXPECT_EQ(WrapHtmlDocument("Hi", "p {x}"), "<HTML>\r\n<HEAD>\r\n" + MakeStyleBlock("p {x}") +
                                                 "</HEAD>\r\n<BODY>\r\nHi\r\n</BODY>\r\n</HTML>");
}

TEST(HtmlText, CompleteHtmlDocument) {
  EXPECT_EQ(CompleteHtmlDocument("Hello"), kDoctype + WrapHtmlDocument("Hello"));
  EXPECT_EQ(CompleteHtmlDocument("<BODY>x</BODY>"), kDoctype + "<HTML>\r\n<BODY>x</BODY>\r\n</HTML>");

  const QString doc = kDoctype + "<HTML><HEAD></HEAD><BODY>x</BODY></HTML>";
  EXPECT_EQ(CompleteHtmlDocument(doc, false, "", false, true), doc);
  EXPECT_EQ(CompleteHtmlDocument(doc), kDoctype + doc);  // without KeepDoctype a second one is added

  // The title is escaped and inserted as text; "$1" is no group reference.
  EXPECT_EQ(CompleteHtmlDocument("<HTML><HEAD></HEAD><BODY>x</BODY></HTML>", true, "$1 & <Co>"),
            kDoctype + "<HTML><HEAD><TITLE>$1 &amp; &lt;Co&gt;</TITLE></HEAD><BODY>x</BODY></HTML>");

  EXPECT_EQ(CompleteHtmlDocument("<html><body><pre>a</PRE><Pre> <a href=\"http://x.com/?a=1&amp;b=2\">l</a></body></html>",
                                 false, "", true, false),
            kDoctype + "<html><body>a<Pre> <a href=\"http://x.com/?a=1&b=2\">l</a></body></html>");
}

TEST(HtmlText, InsertIntoHtmlBody) {
  struct Case {
    QString html;
    bool atStart;
    QString result;
  };
  const Case cases[] = {
      {"plain text", true, "T\r\nplain text"},
      {"plain text", false, "plain text\r\nT"},
      {"<HTML>\r\n<body bgcolor=red>\r\nHi\r\n</BODY>\r\n</HTML>", true,
       "<HTML>\r\n<body bgcolor=red>\r\nT\r\nHi\r\n</BODY>\r\n</HTML>\r\n"},
      {"<HTML>\r\n<body bgcolor=red>\r\nHi\r\n</BODY>\r\n</HTML>", false,
       "<HTML>\r\n<body bgcolor=red>\r\nHi\r\nT\r\n</BODY>\r\n</HTML>\r\n"},
      {"<BODY>Hi</BODY>", true, "<BODY>\r\nT\r\nHi</BODY>\r\n"},
      {"<BODY>Hi</BODY>", false, "<BODY>Hi\r\nT\r\n</BODY>\r\n"},
      {"<BODY\nbgcolor=red>Hi</BODY>", true, "<BODY\r\nbgcolor=red>\r\nT\r\nHi</BODY>\r\n"},
      {"<!-- <BODY> -->\r\n<BODY>\r\nHi", true, "<!-- <BODY> -->\r\n<BODY>\r\nT\r\nHi\r\n"},
      {"<!-- <BODY> -->Hi", true, "<!-- <BODY>\r\nT\r\n -->Hi\r\n"},
      {"<BODY>a</BODY>\r\n<BODY>b</BODY>", false, "<BODY>a</BODY>\r\n<BODY>b\r\nT\r\n</BODY>\r\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(InsertIntoHtmlBody(c.html, "T", c.atStart), c.result) << c.html.toStdString() << " " << c.atStart;
  EXPECT_EQ(InsertAtHtmlBodyStart("<BODY>x", ""), "<BODY>x");
  EXPECT_EQ(InsertAtHtmlBodyStart("<BODY>x", "T"), InsertIntoHtmlBody("<BODY>x", "T", true));
  EXPECT_EQ(InsertAtHtmlBodyEnd("x</BODY>", "T"), InsertIntoHtmlBody("x</BODY>", "T", false));
}

TEST(HtmlText, WrapLongHtmlLinesBreaksOutsideQuotes) {
  QString words;
  while (words.size() < 3000) words += "word ";
  const QString wrapped = WrapLongHtmlLines(words);
  const QStringList lines = wrapped.split("\r\n");
  ASSERT_GT(lines.size(), 3);
  for (const auto& line : lines) EXPECT_LE(line.size(), 950);
  EXPECT_EQ(lines.join(""), words);

  // Blanks inside a quoted attribute value are no break points.
  const QString quoted = QString(900, 'a') + " alt=\"" + QString(200, ' ') + "\"" + QString(100, 'b');
  const QStringList parts = WrapLongHtmlLines(quoted).split("\r\n");
  ASSERT_EQ(parts.size(), 2);
  EXPECT_EQ(parts[0], QString(900, 'a') + " ");

  // A stretch without break points stays whole.
  const QString solid(2000, 'x');
  EXPECT_EQ(WrapLongHtmlLines(solid), solid);
  EXPECT_EQ(WrapLongHtmlLines("a\nb\r\nc"), "a\r\nb\r\nc");
}

TEST(HtmlText, PosAnyCaseAndRemoval) {
  EXPECT_EQ(PosAnyCase("<Pre>", "x<PRE>"), 1);
  EXPECT_EQ(PosAnyCase("<Pre>", "x<pre>"), 1);
  EXPECT_EQ(PosAnyCase("<PRE>", "x<Pre>"), -1);
  EXPECT_EQ(PosAnyCase("ab", "abab", 1), 2);
  EXPECT_EQ(RemoveTextAnyCase("<PRE>a<pre>b<Pre>", "<PRE>"), "ab<Pre>");
  EXPECT_EQ(RemoveTextAnyCase("x", ""), "x");
}

TEST(HtmlText, TagTests) {
  EXPECT_TRUE(IsHtmlText("<html>"));
  EXPECT_FALSE(IsHtmlText(QString(200, ' ') + "<HTML>"));
  EXPECT_TRUE(HasHtmlTitleTag("<head><title>"));
  EXPECT_TRUE(HasHtmlBodyTag(QString(990, ' ') + "<Body>"));
  EXPECT_FALSE(HasHtmlBodyTag(QString(1000, ' ') + "<BODY>"));
  EXPECT_TRUE(HasHtmlDoctype("<!doctype html>"));
  EXPECT_EQ(GetHtmlTitle("<head><Title>My &amp; list</title>"), "My &amp; list");
  EXPECT_EQ(GetHtmlTitle("<TITLE>open"), "");
  EXPECT_EQ(GetHtmlTitle("no title"), "");
  EXPECT_EQ(FindHtmlTag("x<Html>"), 1);
  EXPECT_EQ(FindHtmlTag("x<hTML>"), -1);
}

TEST(HtmlText, ExtractTagContent) {
  EXPECT_EQ(ExtractTagContent("<b>x</b>", "b"), "x");
  EXPECT_EQ(ExtractTagContent("<B>x</b>", "b"), "x");
  EXPECT_EQ(ExtractTagContent("<Pre>x</Pre>", "pre"), "");
  EXPECT_EQ(ExtractTagContent("<title>T</title>", "<title>"), "T");
  EXPECT_EQ(ExtractTagContent("<b></b>", "b"), "");
  EXPECT_EQ(ExtractTagContent("<b>x", "b"), "");
}

TEST(HtmlText, AddHtmlTagAttribute) {
  EXPECT_EQ(AddHtmlTagAttribute("no tag here", "dir=rtl"), "no tag here");
  EXPECT_EQ(AddHtmlTagAttribute("<HTML><BODY>x</BODY></HTML>", "dir=rtl"), "<HTML dir=rtl><BODY>x</BODY></HTML>");
  // An attribute already present is not added again, in a short document too.
  EXPECT_EQ(AddHtmlTagAttribute("<html DIR=RTL><body>x</body></html>", "dir=rtl"),
            "<html DIR=RTL><body>x</body></html>");
}

TEST(HtmlText, FontSizesAndColours) {
  const int points[] = {1, 8, 9, 10, 12, 13, 14, 18, 24, 25, 72};
  const int sizes[] = {1, 1, 2, 2, 3, 4, 4, 5, 6, 7, 7};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(PointsToHtmlFontSize(points[i]), sizes[i]) << points[i];
  const int back[] = {12, 8, 10, 12, 14, 18, 24, 36, 12};
  for (int size = 0; size <= 8; ++size) EXPECT_EQ(HtmlFontSizeToPoints(size), back[size]) << size;

  EXPECT_EQ(ColorToHtmlColor(QColor(255, 10, 171)), "#FF0AAB");
  EXPECT_EQ(HtmlColorToColor("#FF0000"), QColor(255, 0, 0));
  EXPECT_EQ(HtmlColorToColor("x0aFF10"), QColor(10, 255, 16));
  EXPECT_FALSE(HtmlColorToColor("red").isValid());
  EXPECT_FALSE(HtmlColorToColor("#GG0000").isValid());
}

TEST(HtmlText, UrlsAndNames) {
  EXPECT_EQ(UnescapeUrlText("a%20b&AMP;c&amp;d"), "a b&c&d");
  EXPECT_TRUE(IsHttpUrl("HTTPS://x"));
  EXPECT_TRUE(IsHttpUrl("http://x"));
  EXPECT_FALSE(IsHttpUrl("ftp://x"));
  EXPECT_FALSE(IsHttpsUrl("http://x"));
  EXPECT_TRUE(IsFtpUrl("Ftp://x"));
  EXPECT_TRUE(IsCssFile("/a/b/style.CSS"));
  EXPECT_FALSE(IsCssFile("/a/b/style.css.txt"));
  EXPECT_TRUE(IsWesternCharSet("ISO-8859-1"));
  EXPECT_TRUE(IsWesternCharSet("windows-1252"));
  EXPECT_FALSE(IsWesternCharSet("utf-8"));
}
