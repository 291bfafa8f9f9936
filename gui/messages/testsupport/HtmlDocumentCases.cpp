/*
 * Holds a table of document cases and the runner that plays one of them against an IHtmlEditor. A
 * run waits for the control, loads the case's HTML, waits again, performs the optional operation,
 * waits once more and then checks the result. The waits run the event loop, since a control may
 * load and apply changes asynchronously. Cases talk to the control through the interface alone and
 * compare plain text, attributes or fragments of the source, so controls that write different
 * markup can share them. Positions in the cases are character offsets into the document's text.
 */
#include "gui/messages/testsupport/HtmlDocumentCases.h"

#include <gtest/gtest.h>

#include "testsupport/EventLoopWait.h"
#include "testsupport/QtPrinters.h"

#include <QColor>
#include <QDir>
#include <QRegularExpression>
#include <QSize>
#include <QTest>

#include "messages/editor/EditorDocumentRules.h"
#include "messages/editor/HtmlEditor.h"

namespace {
// The text is six characters long, so the offsets used by the cases run from 0, before the a, to
// 6, after the f.
const QString kText = QStringLiteral("<html><head><title>T1</title></head><body><p>abcdef</p></body></html>");
// The first picture states its size, alignment, border and alternative text and the second states
// none of them, so a case can tell whether a change hit only the picture it was meant for.
const QString kPictures = QStringLiteral(
    "<html><body><p>x<img src=\"a.png\" width=\"40\" height=\"30\" align=\"left\" border=\"2\" alt=\"A\">y"
    "<img src=\"b.png\"></p></body></html>");

// Accepts the different ways controls write bold: a b or strong tag, or a style with weight bold
// or 600 to 900. The text must follow the tag directly, so font-weight:700;">world matches for
// "world", while a further tag between the two would not. The text is escaped because it goes into
// a pattern.
bool HasBold(const QString& Html, const QString& Text) {
  const QRegularExpression bold(QStringLiteral("(<b>|<strong>|font-weight: ?(bold|[6-9]00)[^>]*>)") +
                                QRegularExpression::escape(Text));
  return bold.match(Html).hasMatch();
}
}  // namespace

bool WaitForDocument(IHtmlEditor& Editor, int TimeoutMs) {
  // The condition is asked again while events run, so the load that makes the editor ready gets
  // its chance to finish within this call.
  return qvt::test::WaitInEventLoop([&] { return Editor.IsDocumentReady(); }, TimeoutMs);
}

bool LoadAndWait(IHtmlEditor& Editor, const QString& Html) {
  // The load has to start first: the wait only sees whether the editor is ready now, and relies on
  // LoadFromString having withdrawn the ready state of the previous document.
  Editor.LoadFromString(Html);
  return WaitForDocument(Editor);
}

void RunHtmlDocumentCase(IHtmlEditor& Editor, const THtmlDocumentCase& Case) {
  // The control itself must be up before it is given a document. The ASSERTs end the run here,
  // because checks on a document that never arrived would only add misleading failures.
  ASSERT_TRUE(WaitForDocument(Editor)) << "the control never became ready";
  ASSERT_TRUE(LoadAndWait(Editor, Case.Html)) << "the document never loaded";
  if (Case.Operate) {
    Case.Operate(Editor);
    // An operation may reload the document, as a new base path can, so the checks wait for it to
    // settle.
    ASSERT_TRUE(WaitForDocument(Editor)) << "the operation never finished";
  }
  // Check is called without a test for null, so each case has to supply one; only Operate may be
  // left out.
  Case.Check(Editor);
}

const QList<THtmlDocumentCase>& HtmlDocumentCases() {
  // Built on the first call and kept for the rest of the program, so the reference handed out and
  // the cases in it stay valid.
  static const QList<THtmlDocumentCase> cases = {
      {"LoadAndReadBack",
       QStringLiteral("<html><head><title>T1</title></head><body><p>Hello <b>world</b></p></body></html>"), nullptr,
       [](IHtmlEditor& e) {
         EXPECT_EQ(e.PlainText().trimmed(), "Hello world");
         EXPECT_EQ(e.Title(), "T1");
         EXPECT_TRUE(HasBold(e.Source(false), "world")) << e.Source(false).toStdString();
         EXPECT_TRUE(e.BodyMarkup().startsWith("<body", Qt::CaseInsensitive)) << e.BodyMarkup().toStdString();
         // Two notions of emptiness are tested: IsDocumentEmpty judges the body markup, the
         // editor's own IsEmptyDocument the complete source. Both must see that there is text.
         EXPECT_FALSE(IsDocumentEmpty(e.BodyMarkup()));
         EXPECT_FALSE(e.IsEmptyDocument(e.Source(false)));
       }},
      {"InsertAtCaret", kText,
       [](IHtmlEditor& e) {
         // Offset 3 lies between c and d, which gives abcXYdef.
         e.SetCaretPosition(3);
         e.InsertHtml("<i>XY</i>");
       },
       [](IHtmlEditor& e) {
         EXPECT_EQ(e.PlainText().trimmed(), "abcXYdef");
         EXPECT_TRUE(e.Source(false).contains("XY")) << e.Source(false).toStdString();
       }},
      {"ReplaceSelection", kText,
       [](IHtmlEditor& e) {
         // Offset 1 and length 3 select bcd, so a and ef remain around the new text.
         e.SetCaretPosition(1, 3);
         // The angle brackets show that the argument is text and not markup: they have to read
         // back as typed and appear as entities in the source.
         e.ReplaceSelection("Z<>");
       },
       [](IHtmlEditor& e) {
         EXPECT_EQ(e.PlainText().trimmed(), "aZ<>ef");
         EXPECT_TRUE(e.Source(false).contains("Z&lt;&gt;")) << e.Source(false).toStdString();
       }},
      {"CaretAndSelection", kText, [](IHtmlEditor& e) { e.SetCaretPosition(2, 2); },
       [](IHtmlEditor& e) {
         // The caret position of a selection is its start, here 2, and not the end at 4.
         EXPECT_EQ(e.CaretPosition(), 2);
         EXPECT_EQ(e.SelectionLength(), 2);
         EXPECT_EQ(e.SelectedText(), "cd");
         EXPECT_TRUE(e.SelectionHtml().contains("cd")) << e.SelectionHtml().toStdString();
         EXPECT_EQ(e.DocumentText().trimmed(), "abcdef");
       }},
      {"SelectAll", kText, [](IHtmlEditor& e) { e.SelectAll(); },
       [](IHtmlEditor& e) { EXPECT_EQ(e.SelectedText().trimmed(), "abcdef"); }},
      {"BackgroundSet", kText,
       [](IHtmlEditor& e) {
         e.SetBackgroundColor(QColor("#FF0000"));
         e.SetBackgroundImage("bg.png");
       },
       [](IHtmlEditor& e) {
         EXPECT_EQ(e.BackgroundColor(), QColor("#FF0000"));
         EXPECT_EQ(e.BackgroundImage(), "bg.png");
         EXPECT_TRUE(e.Source(false).contains("bg.png")) << e.Source(false).toStdString();
       }},
      {"BackgroundLoaded",
       QStringLiteral("<html><body bgcolor=\"#00FF00\" background=\"tex.jpg\"><p>x</p></body></html>"), nullptr,
       [](IHtmlEditor& e) {
         EXPECT_EQ(e.BackgroundColor(), QColor("#00FF00"));
         EXPECT_EQ(e.BackgroundImage(), "tex.jpg");
       }},
      {"NoBackground", kText, nullptr,
       [](IHtmlEditor& e) {
         // A document without a background must answer with an invalid colour, not with white or
         // the control's own colour.
         EXPECT_FALSE(e.BackgroundColor().isValid());
         EXPECT_EQ(e.BackgroundImage(), "");
       }},
      {"SelectionFont", kText,
       [](IHtmlEditor& e) {
         e.SetCaretPosition(0, 3);
         e.SetFontName("Courier New");
         e.SetFontSize(5);
         e.SetFontColor(QColor("#0000FF"));
       },
       [](IHtmlEditor& e) {
         // The selection moves to the single character b inside the formatted abc, so the values
         // are read back from the document and not from a format still pending at the old
         // selection.
         e.SetCaretPosition(1, 1);
         ASSERT_TRUE(WaitForDocument(e));
         EXPECT_EQ(e.FontName(), "Courier New");
         EXPECT_EQ(e.FontSize(), 5);
         EXPECT_EQ(e.FontColor(), QColor("#0000FF"));
       }},
      {"BasePath", kText,
       [](IHtmlEditor& e) { e.SetBaseUrl(QDir::tempPath() + "/"); },
       [](IHtmlEditor& e) {
         EXPECT_EQ(e.BaseUrl(), QDir::tempPath() + "/");
         // Setting the base path may load the document anew, and the text has to survive that.
         EXPECT_EQ(e.PlainText().trimmed(), "abcdef");
       }},
      {"CharSet", kText, [](IHtmlEditor& e) { e.SetCharSet("iso-8859-2"); },
       [](IHtmlEditor& e) {
         // The name must reach the source as well as the getter, since a saved document declares
         // its character set there.
         EXPECT_EQ(e.CharSet(), "iso-8859-2");
         EXPECT_TRUE(e.Source(false).contains("iso-8859-2")) << e.Source(false).toStdString();
         EXPECT_FALSE(e.DefaultCharSet().isEmpty());
       }},
      {"CharSetLoaded",
       QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
                      "</head><body><p>x</p></body></html>"),
       nullptr, [](IHtmlEditor& e) { EXPECT_EQ(e.CharSet().toLower(), "windows-1252"); }},
      {"EmptyDocument", QString(), nullptr,
       [](IHtmlEditor& e) {
         // Loading an empty string still gives a source with some markup in the control, so the
         // test is whether the editor recognises its own empty document.
         EXPECT_TRUE(e.IsEmptyDocument(e.Source(false))) << e.Source(false).toStdString();
         EXPECT_TRUE(IsDocumentEmpty(e.BodyMarkup())) << e.BodyMarkup().toStdString();
         EXPECT_EQ(e.PlainText().trimmed(), "");
       }},
      {"EntityEncoding", QStringLiteral("<html><body><p>Gr\u00fc\u00dfe</p></body></html>"), nullptr,
       [](IHtmlEditor& e) {
         // With encoding on, characters outside ASCII become decimal entities: U+00FC is 252 and
         // U+00DF is 223. With encoding off they stay as they are.
         EXPECT_TRUE(e.Source(true).contains("Gr&#252;&#223;e")) << e.Source(true).toStdString();
         EXPECT_TRUE(e.Source(false).contains(QStringLiteral("Gr\u00fc\u00dfe")));
       }},
      {"BoldCommand", kText,
       [](IHtmlEditor& e) {
         e.SetCaretPosition(0, 3);
         e.ExecCommand(THtmlCommand::Bold);
       },
       [](IHtmlEditor& e) {
         // The command toggles: the selected text starts out plain, so one call makes it bold, and
         // the state is then asked with the same selection.
         EXPECT_TRUE(HasBold(e.Source(false), "abc")) << e.Source(false).toStdString();
         EXPECT_TRUE(e.QueryCommandState(THtmlCommand::Bold));
       }},
      {"ImageWalk",
       QStringLiteral("<html><body><p>x<img src=\"a.png\" width=\"40\" height=\"30\">y<img src=\"b.png\">"
                      "</p></body></html>"),
       [](IHtmlEditor& e) {
         QStringList seen;
         QList<QSize> sizes;
         // What the visitor returns becomes the picture's new source, and returning the name
         // unchanged leaves the picture alone. The checks on the visit stand here and not in Check
         // because the collected names and sizes exist only in this function.
         e.ForEachImage([&](const QString& s, int w, int h) {
           seen << s;
           sizes << QSize(w, h);
           return s == "a.png" ? QStringLiteral("c.png") : s;
         });
         EXPECT_EQ(seen, QStringList({"a.png", "b.png"}));
         ASSERT_EQ(sizes.size(), 2);
         // Only the first size is compared; the second picture states none, so its size is left to
         // the control.
         EXPECT_EQ(sizes[0], QSize(40, 30));  // the shown size
       },
       [](IHtmlEditor& e) {
         EXPECT_TRUE(e.Source(false).contains("c.png")) << e.Source(false).toStdString();
         EXPECT_FALSE(e.Source(false).contains("a.png"));
         EXPECT_TRUE(e.Source(false).contains("b.png"));
       }},
      {"PictureSelectedAndRead", kPictures, [](IHtmlEditor& e) { e.ExecCommand(THtmlCommand::SelectFirstImage); },
       [](IHtmlEditor& e) {
         const std::optional<THtmlPicture> p = e.SelectedPicture();
         ASSERT_TRUE(p.has_value());
         EXPECT_EQ(p->Source, "a.png");
         EXPECT_EQ(QSize(p->Width, p->Height), QSize(40, 30));
         EXPECT_EQ(p->Align, "left");
         EXPECT_EQ(p->Border, 2);
         EXPECT_EQ(p->Alt, "A");
       }},
      {"NoPictureInATextSelection", kPictures, [](IHtmlEditor& e) { e.SetCaretPosition(0, 1); },
       [](IHtmlEditor& e) {
         EXPECT_FALSE(e.SelectedPicture().has_value());
         THtmlPicture p;
         p.Source = QStringLiteral("c.png");
         // Without a selected picture the call must report failure and leave the document as it
         // is, which the next line confirms.
         EXPECT_FALSE(e.SetSelectedPicture(p));
         EXPECT_FALSE(e.Source(false).contains("c.png"));
       }},
      {"PictureChanged", kPictures,
       [](IHtmlEditor& e) {
         e.ExecCommand(THtmlCommand::SelectFirstImage);
         // A failed ASSERT leaves only this function: RunHtmlDocumentCase still goes on to wait
         // and to call Check, so further failures may follow from the first.
         ASSERT_TRUE(WaitForDocument(e));
         THtmlPicture p;
         p.Source = QStringLiteral("c.png");
         p.Width = 20;
         p.Height = 15;
         p.Align = QStringLiteral("right");
         p.Border = 3;
         p.Alt = QStringLiteral("C");
         ASSERT_TRUE(e.SetSelectedPicture(p));
         // The reads answer the new values at once.
         EXPECT_EQ(e.SelectedPicture().value_or(THtmlPicture()).Source, "c.png");
         QStringList seen;
         // The comma expression notes the name and then returns it unchanged, so this walk only
         // reads.
         e.ForEachImage([&](const QString& s, int, int) { return seen << s, s; });
         EXPECT_EQ(seen, QStringList({"c.png", "b.png"}));
       },
       [](IHtmlEditor& e) {
         const QString html = e.Source(false);
         // The values are looked for in double quotes but each on its own, so the order of the
         // attributes is free.
         for (const char* attribute : {"src=\"c.png\"", "width=\"20\"", "height=\"15\"", "align=\"right\"",
                                       "border=\"3\"", "alt=\"C\""})
           EXPECT_TRUE(html.contains(QLatin1String(attribute))) << attribute << "\n" << html.toStdString();
         EXPECT_FALSE(html.contains("a.png")) << html.toStdString();
         EXPECT_TRUE(html.contains("b.png"));
         const std::optional<THtmlPicture> p = e.SelectedPicture();
         ASSERT_TRUE(p.has_value()) << "the picture stays selected";
         EXPECT_EQ(p->Align, "right");
         EXPECT_EQ(p->Border, 3);
       }},
      {"PictureAttributesRemoved", kPictures,
       [](IHtmlEditor& e) {
         e.ExecCommand(THtmlCommand::SelectFirstImage);
         ASSERT_TRUE(WaitForDocument(e));
         // Starts from what the picture holds, so only the alignment and border change; a fresh
         // record would also wipe the source and the size.
         THtmlPicture p = e.SelectedPicture().value_or(THtmlPicture());
         p.Align.clear();
         p.Border = 0;
         ASSERT_TRUE(e.SetSelectedPicture(p));
       },
       [](IHtmlEditor& e) {
         const QString html = e.Source(false);
         EXPECT_FALSE(html.contains("align=")) << html.toStdString();
         EXPECT_FALSE(html.contains("border=")) << html.toStdString();
         EXPECT_TRUE(html.contains("a.png"));
       }},
      {"TableInsertAndReadBack", kText,
       [](IHtmlEditor& e) {
         e.SetCaretPosition(3);
         // Only the number is set. That 80 means percent is the default of the record, and the
         // check below relies on it.
         THtmlTableAttributes table;
         table.Width = 80;
         table.BorderSize = 2;
         THtmlCellAttributes cell;
         cell.BackgroundColor = QColor(Qt::yellow);
         e.InsertTable(2, 3, QStringLiteral("Cap <x>"), table, cell);
       },
       [](IHtmlEditor& e) {
         // Nothing moves the caret after the insertion, so these lines also require InsertTable to
         // leave it in one of the new cells.
         ASSERT_TRUE(e.CaretInTable());
         EXPECT_TRUE(e.CaretInTableCell());
         const THtmlTable t = e.CurrentTable();
         EXPECT_EQ(t.Rows, 2);
         EXPECT_EQ(t.Columns, 3);
         EXPECT_EQ(t.Caption, "Cap <x>");
         EXPECT_EQ(t.Attributes.Width, 80);
         EXPECT_TRUE(t.Attributes.WidthIsPercent);
         EXPECT_EQ(t.Attributes.BorderSize, 2);
         EXPECT_EQ(e.CurrentCell().BackgroundColor, QColor(Qt::yellow));
         // This record sets only the vertical alignment and must replace the earlier one: the
         // comparison after the wait expects the cell to equal it in full.
         THtmlCellAttributes cell;
         cell.VertAlignment = THtmlVertAlign::Bottom;
         e.SetCellAttributes(cell);
         // Begins with the attributes read back, so width and border must still be there after the
         // alignment is added.
         THtmlTableAttributes table = t.Attributes;
         table.Alignment = THtmlHorzAlign::Right;
         e.SetTableAttributes(table);
         ASSERT_TRUE(WaitForDocument(e));
         EXPECT_EQ(e.CurrentCell(), cell);
         EXPECT_EQ(e.CurrentTable().Attributes, table);
       }},
      {"LinkTheSelection", kText,
       [](IHtmlEditor& e) {
         e.SetCaretPosition(1, 3);
         ASSERT_TRUE(WaitForDocument(e));
         EXPECT_EQ(e.LinkAtCaret(), "");
         EXPECT_FALSE(e.CaretInTable());
         // The ampersand and the quotes need escaping in markup; the link must come back exactly
         // as it was given.
         e.LinkSelection(QStringLiteral("https://www.example.com/?a=1&b=\"2\""));
       },
       [](IHtmlEditor& e) {
         // Offset 2 lies within the linked bcd, between b and c, and nothing is selected.
         e.SetCaretPosition(2, 0);
         ASSERT_TRUE(WaitForDocument(e));
         EXPECT_EQ(e.LinkAtCaret(), "https://www.example.com/?a=1&b=\"2\"");
         EXPECT_EQ(e.PlainText().trimmed(), "abcdef");
       }},
      {"BrowseMode", kText, [](IHtmlEditor& e) { e.SetBrowseMode(true); },
       [](IHtmlEditor& e) {
         EXPECT_TRUE(e.BrowseMode());
         // Both directions are checked, and the editor ends up editable again.
         e.SetBrowseMode(false);
         EXPECT_FALSE(e.BrowseMode());
       }},
  };
  return cases;
}
