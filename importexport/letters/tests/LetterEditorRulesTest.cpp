/*
 * Checks the letter editor's settings, status texts, file kinds, text styles and fold mark.
 * Settings and styles are written to a temporary folder and read back, while the rest compares
 * results with fixed values. Tests that depend on the locale set it through LocaleScope, so they
 * don't vary with the machine they run on.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>

#include "foundation/IniFile.h"
#include "foundation/TextFiles.h"
#include "importexport/letters/LetterEditorSettings.h"
#include "importexport/letters/LetterEditorTexts.h"
#include "importexport/letters/LetterOpenRules.h"
#include "importexport/letters/TextStyles.h"

namespace {

// Makes a locale the default while the object lives. QLocale's default is shared by the whole
// process, so without the restore in the destructor one test's locale would leak into the next.
// fOld is initialised before the constructor's body runs and therefore holds the previous default.
class LocaleScope {
public:
  explicit LocaleScope(const QLocale& L) : fOld(QLocale()) { QLocale::setDefault(L); }
  ~LocaleScope() { QLocale::setDefault(fOld); }

private:
  QLocale fOld;
};

TEST(LetterEditorSettings, DefaultsThenStoredValuesReadBack) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Settings.ini");
  {
    // No settings file exists yet, so these are the defaults; the US locale makes the unit inches,
    // the German one below centimetres.
    const LocaleScope us(QLocale(QLocale::English, QLocale::UnitedStates));
    TMemIniFile ini(file);
    const TLetterEditorSettings s = LoadLetterEditorSettings(ini);
    EXPECT_TRUE(s.UseInches);
    EXPECT_TRUE(s.ShowRuler);
    EXPECT_FALSE(s.ShowSpecialChars);
    EXPECT_EQ(s.SelectedZoom, 100);
    EXPECT_TRUE(s.AutoLoadTemplate);
  }
  {
    const LocaleScope de(QLocale(QLocale::German, QLocale::Germany));
    TMemIniFile ini(file);
    ini.WriteString("TextEditor", "ShowRuler", "maybe");
    const TLetterEditorSettings s = LoadLetterEditorSettings(ini);
    EXPECT_FALSE(s.UseInches);
    EXPECT_TRUE(s.ShowRuler);  // not a boolean: the default
  }
  TLetterEditorSettings s;
  s.UseInches = false;
  s.ShowMargins = true;
  s.SelectedZoom = lzPageWidth;
  s.ReturnAddress = "Club, 1 Main St";
  s.SelectedLabel = "A4, 2 x 7 Labels";
  s.ShowFoldLine = true;
  s.AutoLoadTemplate = false;
  {
    TMemIniFile ini(file);
    // True saves in label mode, which doesn't write the fold line and auto-load settings. Reading
    // back therefore gives their defaults, not the values set above.
    SaveLetterEditorSettings(ini, s, true);
    ini.UpdateFile();
  }
  TMemIniFile ini(file);
  TLetterEditorSettings back = LoadLetterEditorSettings(ini);
  EXPECT_FALSE(back.UseInches);
  EXPECT_TRUE(back.ShowMargins);
  EXPECT_EQ(back.SelectedZoom, lzPageWidth);
  EXPECT_EQ(back.ReturnAddress, "Club, 1 Main St");
  EXPECT_EQ(back.SelectedLabel, "A4, 2 x 7 Labels");
  EXPECT_FALSE(back.ShowFoldLine);  // label mode leaves the letter keys
  EXPECT_TRUE(back.AutoLoadTemplate);
  // In letter mode the same two settings are written. They are read from the same object, so no
  // UpdateFile is needed in between.
  SaveLetterEditorSettings(ini, s, false);
  back = LoadLetterEditorSettings(ini);
  EXPECT_TRUE(back.ShowFoldLine);
  EXPECT_FALSE(back.AutoLoadTemplate);
}

TEST(LetterEditorTexts, CountStatusAndPageEstimates) {
  // The comma in "1,234" comes from the US locale.
  const LocaleScope us(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(LetterCountStatus(1234, true, 89), "Approx. 1,234 Recipients (89 pages)");
  EXPECT_EQ(LetterCountStatus(14, false, 1), "14 Recipients (1 page)");
  // Labels share sheets, rounded up: 14 sheets of 14 hold 196 labels, and the other 4 need a
  // fifteenth. Exactly 14 fill one sheet with none added.
  EXPECT_EQ(LetterPageEstimate(true, 200, 14, 3), 15);
  EXPECT_EQ(LetterPageEstimate(true, 14, 14, 3), 1);
  // Letters don't share pages: 200 recipients times 3 pages each.
  EXPECT_EQ(LetterPageEstimate(false, 200, 14, 3), 600);
  EXPECT_EQ(LetterPageEstimate(false, 0, 14, 3), 0);
  EXPECT_EQ(LetterCaretStatus(false, 2, 3, 14), "Page 2 of 3, Line 14");
  EXPECT_EQ(LetterCaretStatus(true, 1, 1, 4), "Line 4");
  EXPECT_EQ(AutoLoadTemplateCaption(false), "Auto-Load Template: Never");
  EXPECT_TRUE(AutoLoadTemplateMessage(true).startsWith("Auto-Load Template: Always\r\n\r\n"));
}

TEST(LetterOpenRules, FilesAreHandledByTheirExtension) {
  struct Case {
    const char* Name;
    TLetterFileKind Kind;
  };
  // Upper-case extensions must match too, and a name without an extension counts as a document.
  const Case cases[] = {{"list.CSV", TLetterFileKind::RecipientList}, {"a.xlsx", TLetterFileKind::RecipientList},
                        {"s.xscript", TLetterFileKind::RecipientList}, {"l.docx", TLetterFileKind::WordDocument},
                        {"l.DOC", TLetterFileKind::WordDocument},       {"m.qvt", TLetterFileKind::MessageFile},
                        {"m.xmsg", TLetterFileKind::MessageFile},       {"l.rtf", TLetterFileKind::Document},
                        {"page.html", TLetterFileKind::Document},       {"noext", TLetterFileKind::Document}};
  for (const Case& c : cases) EXPECT_EQ(LetterFileKind(c.Name), c.Kind) << c.Name;
  // Description and pattern alternate, so n pairs have 2n - 1 bars, here 17 for 9 pairs. A missing
  // or extra bar would make the number even and shift the pairs after it.
  EXPECT_EQ(LetterOpenFilter().count(u'|') % 2, 1);
  EXPECT_EQ(WordConversionFileName("/tmp/q", 42), "/tmp/q/~Doc2RTF_42.rtf");
}

TEST(TextStyles, ReadBackAndNormalIsMadeWhenMissing) {
  QTemporaryDir dir;
  const QString user = dir.filePath("UserStyles.xcss");
  const QString defaults = dir.filePath("DefaultStyles.xcss");
  // Neither file exists yet, so the list is just the "Normal" style made in code.
  QList<TTextStyle> styles = LoadTextStyles(user, defaults);
  ASSERT_EQ(styles.size(), 1);
  EXPECT_EQ(styles[0].Name, "Normal");
  EXPECT_EQ(styles[0].FontName, "Arial");
  EXPECT_EQ(styles[0].FontSize, 10);
  // The line without braces and the unknown color property are skipped. The lower-case "normal"
  // counts as the Normal style: it moves to the front and no second one is made.
  ASSERT_TRUE(WriteTextFile(defaults, "Heading {font-family: Georgia; font-size: 16pt; font-weight: bold}\n"
                                      "junk line\n"
                                      "normal {font-size: 11pt; color: red}\n"));
  styles = LoadTextStyles(user, defaults);
  ASSERT_EQ(styles.size(), 2);
  EXPECT_EQ(styles[0].Name, "normal");
  EXPECT_EQ(styles[0].FontSize, 11);
  EXPECT_EQ(styles[1].FontName, "Georgia");
  EXPECT_TRUE(styles[1].Bold);
  TTextStyle quote;
  quote.Name = "Quote";
  quote.FontName = "Times";
  quote.Italic = true;
  quote.Underline = true;
  styles.append(quote);
  // Now the user file exists and is read instead of the defaults. "normal" already comes first, so
  // the loaded list must equal the saved one in order as well as content.
  ASSERT_TRUE(SaveTextStyles(user, styles));
  EXPECT_EQ(LoadTextStyles(user, defaults), styles);
}

}  // namespace

#include "importexport/letters/FoldMark.h"

namespace {

TEST(FoldMark, OneThirdDownLessAQuarterInchToOneAndAHalfCentimetresOrBeforeTheMargin) {
  // A 11 in page at 144 dpi: 1584 px high, 360 twips = 36 px.
  TFoldMark m = FoldMarkOnPage(1584, 144, 144);
  // A third of 1584 px is 528, less 36 px for the quarter inch.
  EXPECT_DOUBLE_EQ(m.Top, 528 - 36);
  // 1.5 cm is about 85 px at 144 dpi, which fits inside the 144 px margin.
  EXPECT_NEAR(m.Right, 1.5 / 2.54 * 144, 1e-9);
  EXPECT_DOUBLE_EQ(m.PenWidth, 2);
  m = FoldMarkOnPage(1584, 40, 144);  // a margin narrower than 1.5 cm
  // The mark stops 3.6 px, a fortieth of an inch at 144 dpi, before the margin ends. With a margin
  // of only 2 px that would be negative, so the result is held at 0.
  EXPECT_DOUBLE_EQ(m.Right, 40 - 3.6);
  EXPECT_DOUBLE_EQ(FoldMarkOnPage(1584, 2, 144).Right, 0);
  EXPECT_DOUBLE_EQ(FoldMarkOnPage(1056, 96, 48).PenWidth, 1);
}

}  // namespace
