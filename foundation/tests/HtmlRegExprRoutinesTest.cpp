#include <gtest/gtest.h>

#include "foundation/HtmlRegExprRoutines.h"

TEST(HtmlRegExpr, ImageReferences) {
  const QString html =
      "<body background=\"bg.jpg\"><img src=pic.gif><IMG alt=\"a\" SRC = \"one.png\">"
      "<v:imagedata src=\"vml.png\" o:title=\"\"/><table><td background=\"cell.gif\">"
      "<img src=\"one.png\"><img src=\"\"></td></table>";
  QStringList list{"kept"};
  QString first;
  FindHtmlImageRefs(html, &list, true, false, false, false, first);
  EXPECT_EQ(list, (QStringList{"kept", "one.png", "one.png", "vml.png"}));
  EXPECT_EQ(first, "one.png");

  // The unquoted image is found only with Unquoted, the quoted ones not twice.
  list.clear();
  FindHtmlImageRefs(html, &list, true, false, false, true, first);
  EXPECT_EQ(list, (QStringList{"one.png", "one.png", "vml.png", "pic.gif"}));

  list.clear();
  GetHtmlImageRefs(html, &list);
  EXPECT_EQ(list, (QStringList{"one.png", "one.png", "vml.png", "bg.jpg", "cell.gif"}));

  EXPECT_EQ(GetHtmlBodyBackground(html), "bg.jpg");
  EXPECT_EQ(GetHtmlBodyBackground("<BODY background=tile.gif>", false), "");
  EXPECT_EQ(GetHtmlBodyBackground("<BODY background=tile.gif>", true), "tile.gif");
  FindHtmlImageRefs("no images", nullptr, true, true, true, true, first);
  EXPECT_EQ(first, "");
}

TEST(HtmlRegExpr, FieldModifiers) {
  struct Case {
    QString field;
    int flags;
    QString plain;
  };
  const Case cases[] = {
      {"FIELD:Town", 0, "FIELD:Town"},
      {"FirstName.UPCASE", 8, "FirstName"},
      {"%FirstName.UPCASE%", 8, "%FirstName%"},
      {"Email.UPCASE", 8, "Email"},
      {"%Email.ENC.LINK%", 3, "%Email%"},
      {"%Email.link.enc%", 3, "%Email%"},
      {"%Name.TICASE%", 4, "%Name%"},
      {"%Name.locase%", 16, "%Name%"},
      {"%FIELD:City.LOCASE%", 16, "%FIELD:City%"},
      {"%Email.ENCX%", 0, "%Email.ENCX%"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetFieldModifierFlags(c.field), c.flags) << c.field.toStdString();
    EXPECT_EQ(RemoveFieldModifiers(c.field), c.plain) << c.field.toStdString();
  }
}

TEST(HtmlRegExpr, PersonalizationFields) {
  QStringList list{"old"};
  EXPECT_TRUE(ExtractPersonalizationFields("Dear %FirstName%, from %FIELD:City.LOCASE% at %date%.\r\n%Email.ENC.LINK%",
                                           &list, true));
  EXPECT_EQ(list, (QStringList{"old", "%FirstName%", "%FIELD:City%", "%date%", "%Email%"}));

  list.clear();
  EXPECT_TRUE(ExtractPersonalizationFields("<p>%FIELD:A% and %COLUMN:B.UPCASE%</p>", &list, false));
  EXPECT_EQ(list, (QStringList{"%FIELD:A%", "%COLUMN:B.UPCASE%"}));

  EXPECT_TRUE(ExtractPersonalizationFields("Hi %LASTNAME%", nullptr));
  EXPECT_FALSE(ExtractPersonalizationFields("100% sure, %Unknown%", &list));
  EXPECT_EQ(list.size(), 2);
}

TEST(HtmlRegExpr, EmailAddressesFromHtml) {
  QStringList list{"first@x.com"};
  ExtractEmailAddresses(
      "<a href=\"mailto:John.Doe@mail.example.com\">John</a><br>mary_s-1@sub.example.org; bad@nodot UID42 uid7",
      list, true);
  EXPECT_EQ(list, (QStringList{"first@x.com", "John.Doe@mail.example.com", "mary_s-1@sub.example.org", "UID42",
                               "uid7"}));
  list.clear();
  ExtractEmailAddresses("x@y.z UID1", list);
  EXPECT_EQ(list, (QStringList{"x@y.z"}));
}

TEST(HtmlRegExpr, AmpersandsInUrls) {
  EXPECT_EQ(UnescapeAmpInUrls("<a href=\"https://x.com/?a=1&amp;b=2&amp;c=3\">Tom &amp; Jerry</a> end"),
            "<a href=\"https://x.com/?a=1&b=2&c=3\">Tom &amp; Jerry</a> end");
  EXPECT_EQ(UnescapeAmpInUrls("HTTP://x.com/?a&amp;b"), "HTTP://x.com/?a&amp;b");
  EXPECT_EQ(UnescapeAmpInUrls("Fish &amp; chips"), "Fish &amp; chips");
  EXPECT_EQ(ReplaceRegExprGroup1("a(b)", "abab", "c"), "acac");
  EXPECT_EQ(ReplaceRegExprGroup1("a(b)", "abab", "b"), "abab");  // a replacement that keeps the match ends
}

TEST(HtmlRegExpr, OfficeMarkupCleanUp) {
  const QString pasted =
      "<p class=MsoNormal style=\"mso-margin-top-alt:auto\"><span lang=EN-US "
      "style='font-size:10pt;mso-bidi-font-family:Arial'>Hi<o:p></o:p></span></p>\n"
      "<p style=\"MARGIN: 0cm 0cm 0pt; TEXT-AUTOSPACE: \">x</p>\n"
      "style=\"MARGIN: 0cm 0cm 0pt; TEXT-AUTOSPACE: \">y";
  EXPECT_TRUE(HasOfficeMarkup(pasted));
  EXPECT_FALSE(HasOfficeMarkup("<O:P>"));
  EXPECT_EQ(RemoveMsoStyles(pasted),
            "<p><span style='font-size:10pt'>Hi<o:p></o:p></span></p>\n<p>x</p>\n>y");
  // Classes stay when the document defines the Office class.
  EXPECT_EQ(RemoveMsoStyles("<style>.MsoNormal{}</style><p class=MsoNormal>"),
            "<style>.MsoNormal{}</style><p class=MsoNormal>");
}

TEST(HtmlRegExpr, TitleIsInsertedLiterally) {
  EXPECT_EQ(SetHtmlTitle("<HEAD><TITLE>Old</TITLE></HEAD>", "New"), "<HEAD><TITLE>Old</TITLE></HEAD>");
  EXPECT_EQ(SetHtmlTitle("<HEAD><TITLE></TITLE></HEAD>", "Price $1 \\1"),
            "<HEAD><title>Price $1 \\1</title></HEAD>");
  EXPECT_EQ(SetHtmlTitle("<HTML><HEAD></HEAD>", "$0$1"), "<HTML><HEAD><TITLE>$0$1</TITLE></HEAD>");
  EXPECT_EQ(SetHtmlTitle("<html><head></head>", "T"), "<html><head></head>");
}

TEST(HtmlRegExpr, StyleBlocksRemovedOneByOne) {
  const QString html =
      "<HTML><HEAD><style type=\"text/css\">p {}\r\n</STYLE></HEAD><BODY>keep me<Style>b {}</style> and me</BODY>";
  EXPECT_EQ(ReplaceHtmlStyles(html, ""), "<HTML><HEAD></HEAD><BODY>keep me and me</BODY>");
  EXPECT_EQ(ReplaceHtmlStyles(html, "<style>$1</style>"),
            "<HTML><HEAD>\r\n<style>$1</style></HEAD><BODY>keep me and me</BODY>");
}
