/*
 * Pins down how picture references in an HTML message are rewritten when its files travel with it.
 * The tables run one input through SetHtmlImageSources in both modes, to "cid:" references and to
 * bare file names, and compare the whole text, so that a change outside the reference shows up
 * too. The later tests cover a complete message, then the removal of BASE tags and the general
 * match replacer on their own.
 */
#include <gtest/gtest.h>

#include <QRegularExpressionMatch>

#include "messages/ImageSources.h"

namespace {

// One input with its two expected results: toCid for a second argument of true, toName for false.
// The modes treat blanks differently: "images/logo%20big.png" becomes "cid:logo_big.png" in the
// first but keeps its "%20" as "logo%20big.png" in the second.
struct SourceCase {
  const char* html;
  const char* toCid;
  const char* toName;
};

TEST(ImageSources, PictureSources) {
  // The two ftp rows differ only in the host: the address at "ftp.example.org" stays, while the
  // one at "files.example.org" is cut to its file name like a local path.
  const SourceCase cases[] = {
      // Local paths, absolute, relative, with blanks and "%20".
      {R"(<img src="C:\Pics\my photo.jpg">)", R"(<img src="cid:my_photo.jpg">)", R"(<img src="my photo.jpg">)"},
      {R"(<IMG alt="x" SRC = "images/logo%20big.png" width=3>)", R"(<IMG alt="x" SRC = "cid:logo_big.png" width=3>)",
       R"(<IMG alt="x" SRC = "logo%20big.png" width=3>)"},
      {R"(<img src="file:///home/ann/pic.gif">)", R"(<img src="cid:pic.gif">)", R"(<img src="pic.gif">)"},
      {R"(<img src="logo.png">)", R"(<img src="cid:logo.png">)", R"(<img src="logo.png">)"},
      // Web addresses in lower case stay; the scheme in capitals does not.
      {R"(<img src="http://example.org/a/b.gif">)", R"(<img src="http://example.org/a/b.gif">)",
       R"(<img src="http://example.org/a/b.gif">)"},
      {R"(<img src="https://example.org/b.gif">)", R"(<img src="https://example.org/b.gif">)",
       R"(<img src="https://example.org/b.gif">)"},
      {R"(<img src="HTTP://example.org/b.gif">)", R"(<img src="cid:b.gif">)", R"(<img src="b.gif">)"},
      {R"(<img src="ftp://ftp.example.org/b.gif">)", R"(<img src="ftp://ftp.example.org/b.gif">)",
       R"(<img src="ftp://ftp.example.org/b.gif">)"},
      {R"(<img src="ftp://files.example.org/b.gif">)", R"(<img src="cid:b.gif">)", R"(<img src="b.gif">)"},
      // Office VML pictures.
      {R"(<v:imagedata src="msg_files/image001.png" o:title=""/>)", R"(<v:imagedata src="cid:image001.png" o:title=""/>)",
       R"(<v:imagedata src="image001.png" o:title=""/>)"},
      // Unquoted image sources are not touched.
      {R"(<img src=pic.gif>)", R"(<img src=pic.gif>)", R"(<img src=pic.gif>)"},
      {"No pictures here.\r\n", "No pictures here.\r\n", "No pictures here.\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SetHtmlImageSources(c.html, true), c.toCid) << c.html;
    EXPECT_EQ(SetHtmlImageSources(c.html, false), c.toName) << c.html;
  }
}

TEST(ImageSources, Backgrounds) {
  // Unlike an image source, an unquoted background is rewritten and gains quotes, with the blanks
  // around "=" kept. This holds for body, table and td; the div row shows a tag that is left
  // alone.
  const SourceCase cases[] = {
      {R"(<body background="C:\x\tile.gif" text=black>)", R"(<body background="cid:tile.gif" text=black>)",
       R"(<body background="tile.gif" text=black>)"},
      {R"(<BODY BACKGROUND=images/tile.gif>)", R"(<BODY BACKGROUND="cid:tile.gif">)", R"(<BODY BACKGROUND="tile.gif">)"},
      {R"(<table width=100 background = bg.jpg>)", R"(<table width=100 background = "cid:bg.jpg">)",
       R"(<table width=100 background = "bg.jpg">)"},
      // Only the part before the blank gets quoted, and becomes the name.
      {R"(<td background=C:\x\b 1.gif>)", R"(<td background="cid:b" 1.gif>)", R"(<td background="b" 1.gif>)"},
      {R"(<td background="http://example.org/t.gif">)", R"(<td background="http://example.org/t.gif">)",
       R"(<td background="http://example.org/t.gif">)"},
      // An empty background has no file name and stays.
      {R"(<td background="">)", R"(<td background="">)", R"(<td background="">)"},
      {R"(<div background=x.gif>)", R"(<div background=x.gif>)", R"(<div background=x.gif>)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SetHtmlImageSources(c.html, true), c.toCid) << c.html;
    EXPECT_EQ(SetHtmlImageSources(c.html, false), c.toName) << c.html;
  }
}

TEST(ImageSources, WholeMessage) {
  // Mixes what the tables test singly, and puts a line break between "img" and "src", which must
  // count as a blank.
  const QString html =
      "<HTML><HEAD><BASE href=\"file:///C:/Docs/\"><base HREF=\"x\"></HEAD>\r\n"
      "<BODY background=bg.jpg>\r\n<p>Hello</p><img\r\nsrc=\"C:\\Pics\\a b.jpg\"><img src=\"http://x.org/c.png\">\r\n"
      "<table><tr><td background=\"cell.gif\">x</td></tr></table></BODY></HTML>";
  // Both BASE tags must go as well: a BASE HREF changes the folder that relative names are
  // resolved against.
  EXPECT_EQ(SetHtmlImageSources(html, true),
            "<HTML><HEAD></HEAD>\r\n"
            "<BODY background=\"cid:bg.jpg\">\r\n<p>Hello</p><img\r\nsrc=\"cid:a_b.jpg\"><img src=\"http://x.org/c.png\">\r\n"
            "<table><tr><td background=\"cid:cell.gif\">x</td></tr></table></BODY></HTML>");
}

TEST(ImageSources, BaseTags) {
  // The second tag goes as a whole, its target included, because it also has an HREF; with a
  // target alone, as in the next check, it stays.
  EXPECT_EQ(RemoveBaseHref("<head><BASE HREF=\"a/\"><base target=\"_top\" href=\"b\"></head>"), "<head></head>");
  EXPECT_EQ(RemoveBaseHref("<base target=\"_blank\">"), "<base target=\"_blank\">");
  // Cut up to the first ">" after the HREF=, across line breaks.
  EXPECT_EQ(RemoveBaseHref("<BASE\r\nHREF=\"a\"\r\n>rest>"), "rest>");
  EXPECT_EQ(RemoveBaseHref("plain"), "plain");
}

TEST(ImageSources, ReplaceEachMatchKeepsTestedMatches) {
  const auto upper = [](const QRegularExpressionMatch& M) { return M.captured(1).toUpper(); };
  // "a-b" and "d-e" are replaced whole by their first group in capitals. In "keep-c" that group is
  // "keep", so the match stays as it was, with its "-c".
  EXPECT_EQ(ReplaceEachMatch("a-b keep-c d-e", "(\\w+)-\\w", 1, upper, "keep"), "A keep-c D");
  // Neither text holds an "x", so upper is not called here; the pattern has no group 1 for it to
  // read.
  EXPECT_EQ(ReplaceEachMatch("", "x", 0, upper, "y"), "");
  EXPECT_EQ(ReplaceEachMatch("none", "x", 0, upper, "y"), "none");
}

}  // namespace
