/*
 * Checks the editor's command table and the rules that work on it without opening an editor. Most
 * tests fill a plain state structure, pass it to a rule function and compare the enabled, checked
 * or visible flags it returns for named commands. Others cover the markup of horizontal lines, the
 * format painter's hint, accepted link addresses and the styles waiting for the next typed text.
 * Several are driven by tables, so a new case is usually one more row. Commands are looked up by
 * name, so renaming one means changing the strings here too.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "messages/editor/EditorCommandRules.h"
#include "messages/editor/EditorCommandTable.h"

namespace {

// Reduces the visibility map to the names that are shown. Comparing whole sets then catches a
// command that appears unexpectedly as well as one that is missing.
QSet<QString> ShownFeatureCommands(quint8 Features, const TFeatureContext& Context) {
  QSet<QString> shown;
  const QHash<QString, bool> v = FeatureVisibility(Features, Context);
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it.value()) shown.insert(it.key());
  return shown;
}

// Each name is looked up in the set before it is inserted, so a duplicate is reported by name. The
// total must be raised or lowered whenever a command is added or removed.
TEST(EditorCommandTable, EveryCommandIsNamedOnceWithItsCaption) {
  QSet<QString> names;
  for (const TEditorCommand& c : EditorCommands()) {
    EXPECT_FALSE(names.contains(QLatin1String(c.Name))) << c.Name;
    names.insert(QLatin1String(c.Name));
    EXPECT_STRNE(c.Caption, "") << c.Name;
  }
  // The action list of the frame, plus the line menu's custom item.
  EXPECT_EQ(names.size(), 113);
  // ASSERT ends the test here if the lookup fails, before the next line dereferences the result.
  ASSERT_NE(FindEditorCommand("actSend"), nullptr);
  EXPECT_STREQ(FindEditorCommand("actSend")->Caption, "Send Message");
  EXPECT_STREQ(FindEditorCommand("actSaveChanges")->Caption, "Save and Close");
  EXPECT_STREQ(FindEditorCommand("actInsertLink")->Shortcut, "Ctrl+K");
  EXPECT_EQ(FindEditorCommand("actAlignJustify")->Group, FindEditorCommand("actAlignLeft")->Group);
  EXPECT_TRUE(FindEditorCommand("actSendTestNonBatch")->Flags & kCommandHiddenAtLoad);
  EXPECT_EQ(FindEditorCommand("actNothing"), nullptr);
}

TEST(EditorCommandRules, FeatureBitsShowTheirGroups) {
  // A context that holds nothing back: HTML body, field groups present, stationery folder present.
  // What is missing from a set below is therefore due to the feature bits alone.
  TFeatureContext html{true, 3, true};
  EXPECT_EQ(ShownFeatureCommands(0, html), QSet<QString>());
  // 181 is 128+32+16+4+1, so the bits 64, 8 and 2 are off.
  EXPECT_EQ(ShownFeatureCommands(181, html),
            QSet<QString>({"actPlainText", "actRichText", "actEncoding", "actAttach", "actStationery",
                           "actInsertLink"}));
  // 253 is 181+64+8. The two added bits together bring the four personalization commands and the
  // picture header. Only bit 2 is still off, and the check after this one tries it alone.
  EXPECT_EQ(ShownFeatureCommands(253, html),
            QSet<QString>({"actPlainText", "actRichText", "actEncoding", "actPersonalize", "actConditionalText",
                           "actPersonalizationOptions", "actPersonalizationHelp", "actAttach", "actStationery",
                           "actPictureHeader", "actInsertLink"}));
  EXPECT_TRUE(ShownFeatureCommands(2, html).contains("actEditPlainText"));
  // The plain body, no field groups and no stationery folder hide their commands.
  const QSet<QString> bare = ShownFeatureCommands(255, TFeatureContext{false, 0, false});
  EXPECT_FALSE(bare.contains("actEditPlainText"));
  EXPECT_FALSE(bare.contains("actPersonalize"));
  EXPECT_FALSE(bare.contains("actStationery"));
  // Shows that the bare context hides only what depends on it.
  EXPECT_TRUE(bare.contains("actAttach"));
}

// The state is rebuilt for every row, so rows are independent and their order does not matter.
// Rows often come in pairs that differ in one member, which shows that this member decides the
// result.
TEST(EditorCommandRules, EnablingFollowsTheEditorState) {
  // Each row: a state change from a plain HTML state and the looks it gives.
  struct Row {
    // Printed with the action when a row fails; it need not be unique.
    const char* What;
    std::function<void(TEditorCommandState&)> Set;
    const char* Action;
    bool Enabled;
  };
  // Some rows mark rules that are easy to break. Cut needs a selection and a writable editor,
  // while Copy works read-only. In the HTML editor text on the clipboard does not enable Paste,
  // but the control's own answer or an image does; in the plain editor it is the other way round
  // for text and the control's answer. Font sizes run from 1 to 7, so 6 may still grow and 2 may
  // still shrink, and with size 0, meaning unknown, growing is off.
  const Row rows[] = {
      {"read-only", [](auto& s) { s.ReadOnly = true; }, "actOpen", false},
      {"read-only", [](auto& s) { s.ReadOnly = true; }, "actOpenRecent", false},
      {"undo", [](auto& s) { s.CanUndo = true; }, "actUndo", true},
      {"undo read-only", [](auto& s) { s.CanUndo = true; s.ReadOnly = true; }, "actUndo", false},
      {"no redo", [](auto&) {}, "actRedo", false},
      {"redo", [](auto& s) { s.CanRedo = true; }, "actRedo", true},
      {"no selection", [](auto&) {}, "actCut", false},
      {"selection", [](auto& s) { s.Selection = true; }, "actCut", true},
      {"selection read-only", [](auto& s) { s.Selection = true; s.ReadOnly = true; }, "actCut", false},
      {"selection read-only", [](auto& s) { s.Selection = true; s.ReadOnly = true; }, "actCopy", true},
      {"control cannot paste", [](auto& s) { s.ClipboardText = true; }, "actPaste", false},
      {"control pastes", [](auto& s) { s.ControlCanPaste = true; }, "actPaste", true},
      {"bitmap", [](auto& s) { s.ClipboardImage = true; }, "actPaste", true},
      {"plain editor text", [](auto& s) { s.Html = false; s.ClipboardText = true; }, "actPaste", true},
      {"plain editor nothing", [](auto& s) { s.Html = false; s.ControlCanPaste = true; }, "actPaste", false},
      {"read-only text", [](auto& s) { s.ReadOnly = true; s.ClipboardText = true; }, "actPaste", false},
      {"text", [](auto& s) { s.ClipboardText = true; }, "actPasteAsPlainText", true},
      {"text plain editor", [](auto& s) { s.Html = false; s.ClipboardText = true; }, "actPasteAsPlainText", false},
      {"text no picture", [](auto& s) { s.ClipboardText = true; }, "actPasteImage", false},
      {"picture file", [](auto& s) { s.ClipboardText = true; s.ClipboardImageFileOrUrl = true; }, "actPasteImage",
       true},
      {"plain editor", [](auto& s) { s.Html = false; }, "actFormatPainter", false},
      {"plain editor", [](auto& s) { s.Html = false; }, "actEncoding", false},
      {"plain editor, SMTP", [](auto& s) { s.Html = false; s.SmtpMethod = true; }, "actEncoding", true},
      {"plain editor", [](auto& s) { s.Html = false; }, "actBold", false},
      {"size unknown", [](auto& s) { s.FontSize = 0; }, "actFontUp", false},
      {"size 7", [](auto& s) { s.FontSize = 7; }, "actFontUp", false},
      {"size 6", [](auto& s) { s.FontSize = 6; }, "actFontUp", true},
      {"size 1", [](auto& s) { s.FontSize = 1; }, "actFontDown", false},
      {"size 2", [](auto& s) { s.FontSize = 2; }, "actFontDown", true},
      {"no link", [](auto&) {}, "actEditLink", false},
      {"in link", [](auto& s) { s.InLink = true; }, "actRemoveLink", true},
      {"subject", [](auto& s) { s.SubjectActive = true; }, "actSignature", false},
      {"outside table", [](auto&) {}, "actRowInsert", false},
      {"in table", [](auto& s) { s.InTable = true; }, "actColumnDelete", true},
      {"in table", [](auto& s) { s.InTable = true; }, "actTableProperties", true},
      {"table, no cell", [](auto& s) { s.InTable = true; }, "actCellsMerge", false},
      {"no picture", [](auto&) {}, "actPictureProperties", false},
      {"picture", [](auto& s) { s.Picture = true; }, "actReducePicture", true},
      {"web picture", [](auto& s) { s.Picture = true; }, "actPictureCrop", false},
      {"local picture", [](auto& s) { s.Picture = true; s.LocalPicture = true; }, "actPictureCrop", true},
      {"no picture step", [](auto& s) { s.Picture = true; s.LocalPicture = true; }, "actPictureUndoLast", false},
      {"picture step", [](auto& s) { s.PictureCanUndo = true; }, "actPictureUndoLast", true},
      {"no first file", [](auto& s) { s.Picture = true; s.LocalPicture = true; }, "actPictureReset", false},
      {"first file", [](auto& s) { s.PictureHasFirstFile = true; }, "actPictureReset", true},
      {"no pictures", [](auto&) {}, "actCompressPictures", false},
      {"pictures", [](auto& s) { s.HasEmbeddedImages = true; }, "actCompressPictures", true},
  };
  for (const Row& row : rows) {
    TEditorCommandState state;
    state.Html = state.HTMLMode = true;
    // A size in the middle of the range, so that neither font size command is at its limit unless
    // a row sets it there.
    state.FontSize = 3;
    row.Set(state);
    const auto looks = EditorCommandLooks(state);
    // Reading a missing name from the const container gives a default look rather than an error,
    // so without this check a mistyped action could pass unnoticed.
    ASSERT_TRUE(looks.contains(row.Action)) << row.Action;
    EXPECT_EQ(looks[row.Action].Enabled, row.Enabled) << row.What << ": " << row.Action;
  }
}

// One state is changed step by step, so each block of checks depends on the assignments before it.
TEST(EditorCommandRules, CheckedAndShownStates) {
  TEditorCommandState s;
  s.Html = s.HTMLMode = true;
  auto looks = EditorCommandLooks(s);
  EXPECT_TRUE(looks["actAlignLeft"].Checked);  // left when no other alignment
  EXPECT_FALSE(looks["actBold"].Checked);
  EXPECT_TRUE(looks["actRichText"].Checked);
  EXPECT_FALSE(looks["actPlainText"].Checked);
  EXPECT_TRUE(looks["actRedo"].Visible);
  // Bold is only pending and italics is only in the selection; either source is enough to check
  // the button.
  s.PendingStyles = {"actBold"};
  // Right alignment also has to take the check away from left, which is checked when no other
  // alignment is found.
  s.SelectionStyles = {"actAlignRight", "actBullets", "actItalics"};
  s.Important = true;
  s.GridLines = true;
  s.BackgroundColor = true;
  s.ResizeLargeImages = true;
  looks = EditorCommandLooks(s);
  EXPECT_TRUE(looks["actBold"].Checked);
  EXPECT_TRUE(looks["actItalics"].Checked);
  EXPECT_FALSE(looks["actUnderline"].Checked);
  EXPECT_TRUE(looks["actAlignRight"].Checked);
  EXPECT_FALSE(looks["actAlignLeft"].Checked);
  EXPECT_TRUE(looks["actBullets"].Checked);
  EXPECT_FALSE(looks["actNumbering"].Checked);
  EXPECT_TRUE(looks["actImportant"].Checked);
  EXPECT_TRUE(looks["actShowTableBorder"].Checked);
  EXPECT_TRUE(looks["actBackgroundColor"].Checked);
  // Hidden by ResizeLargeImages, set above.
  EXPECT_FALSE(looks["actCompressPictures"].Visible);
  // BackgroundColor is still true here, so this shows that the picture wins when both are set.
  s.BackgroundImage = true;
  looks = EditorCommandLooks(s);
  EXPECT_FALSE(looks["actBackgroundColor"].Checked);
  EXPECT_TRUE(looks["actBackgroundPicture"].Checked);
  // HTMLMode stays true and bold stays pending, so the change comes from Html alone.
  s.Html = false;  // styles show only in the HTML control
  EXPECT_FALSE(EditorCommandLooks(s)["actBold"].Checked);
  EXPECT_FALSE(EditorCommandLooks(s)["actRedo"].Visible);
}

// Goes through three states: neither cell nor table, cell only, table only. The header is off in
// the first and on in the other two. In the cell-only state actRowDelete is off while the header
// is on, so the header cannot be derived from the delete commands.
TEST(EditorCommandRules, TableDeleteFollowsCellInsertNotCellDelete) {
  TEditorCommandState s;
  s.Html = s.HTMLMode = true;
  EXPECT_FALSE(EditorCommandLooks(s)["actTableDeleteHeader"].Enabled);
  s.InTableCell = true;  // a cell without its table: the cell commands only
  const auto looks = EditorCommandLooks(s);
  EXPECT_TRUE(looks["actCellInsert"].Enabled);
  EXPECT_FALSE(looks["actRowDelete"].Enabled);
  EXPECT_TRUE(looks["actTableDeleteHeader"].Enabled);
  s.InTableCell = false;
  s.InTable = true;
  EXPECT_TRUE(EditorCommandLooks(s)["actTableDeleteHeader"].Enabled);
}

TEST(EditorCommandRules, Zoom) {
  // 87 lies between the steps 75 and 100 and is treated as 75: one step in is 100 and one step out
  // is 50. From exactly 100 the neighbours are 125 and 75.
  EXPECT_EQ(ZoomInTarget(87), 100);
  EXPECT_EQ(ZoomOutTarget(87), 50);
  EXPECT_EQ(ZoomInTarget(100), 125);
  EXPECT_EQ(ZoomOutTarget(100), 75);
  struct Case {
    int Zoom;
    bool HTML, Live;
    bool In, Hundred, Out;
  };
  // At 100 the "100" command is off because there is nothing to change, and at 25, the lowest
  // step, zooming out is off in both editors. The last two cases differ only in HTML: live
  // spelling blocks all zooming in the plain editor and none in the HTML one.
  const Case cases[] = {
      {87, true, false, true, true, true},    {100, true, false, true, false, true},
      {25, true, false, true, true, false},   {25, false, false, true, true, false},
      {50, false, true, false, false, false}, {50, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    TEditorCommandState s;
    // Both flags move together, so a plain case has neither of them set.
    s.Html = s.HTMLMode = c.HTML;
    s.LiveSpelling = c.Live;
    s.Zoom = c.Zoom;
    const auto looks = EditorCommandLooks(s);
    EXPECT_EQ(looks["actZoomIn"].Enabled, c.In) << c.Zoom;
    EXPECT_EQ(looks["actZoom100"].Enabled, c.Hundred) << c.Zoom;
    EXPECT_EQ(looks["actZoomOut"].Enabled, c.Out) << c.Zoom;
  }
}

TEST(EditorCommandRules, LinePresetsAndTheirMarkup) {
  // A line of size 0 stands for the standard 3D line: it gives no markup of its own and is
  // recognized as that preset.
  THorizontalLine zero;
  zero.Size = 0;
  zero.Width = 0;
  zero.Color = QColor(0, 0, 0);
  EXPECT_EQ(HorizontalLineHtml(LinePresetLine(TLinePreset::Current, zero)), "");
  EXPECT_EQ(CheckedLinePreset(zero), TLinePreset::Standard3D);
  // The preset replaces size, width and color of the line passed in: 0, 0 and black become 1px,
  // 100% and #A9A9A9.
  const THorizontalLine gray = LinePresetLine(TLinePreset::ThinGray, zero);
  EXPECT_EQ(HorizontalLineHtml(gray),
            "<hr style=\"width:100%;color:#A9A9A9;background-color:#A9A9A9;height:1px;border:none;\">");
  EXPECT_EQ(CheckedLinePreset(gray), TLinePreset::ThinGray);
  const THorizontalLine black = LinePresetLine(TLinePreset::ThinBlack, gray);
  EXPECT_EQ(HorizontalLineHtml(black),
            "<hr style=\"width:100%;color:#000000;background-color:#000000;height:1px;border:none;\">");
  EXPECT_EQ(CheckedLinePreset(black), TLinePreset::ThinBlack);
  // Going back to the standard line resets the size to 0, whatever line was there before.
  EXPECT_EQ(LinePresetLine(TLinePreset::Standard3D, black).Size, 0);
  // Starts from the thin black line and keeps its color, but size, width and style then match no
  // preset, so it counts as custom.
  THorizontalLine dashed = black;
  dashed.Style = int(TLineStyle::Dashed);
  dashed.Size = 2;
  dashed.Width = 50;
  // Dashed and dotted lines are drawn as the top border of an element without height, since a
  // filled bar cannot show a pattern. Size 2 therefore appears as the border width and not as the
  // height.
  EXPECT_EQ(HorizontalLineHtml(dashed),
            "<hr style=\"width:50%;border:dashed #000000; border-width:2px 0 0; height:0\">");
  EXPECT_EQ(CheckedLinePreset(dashed), TLinePreset::Custom);
  dashed.Style = int(TLineStyle::Dotted);
  EXPECT_EQ(HorizontalLineHtml(dashed),
            "<hr style=\"width:50%;border:dotted #000000; border-width:2px 0 0; height:0\">");
  EXPECT_EQ(LinePresetCaption(TLinePreset::ThinGray), "Thin Gray Line");
  EXPECT_EQ(LinePresetCaption(TLinePreset::Custom), "Custom Line...");
}

TEST(EditorCommandRules, FormatPainterHints) {
  // Nothing is captured at first. Inactive, the painter explains itself; active, it says "None"
  // for an empty format.
  TCapturedFormat f;
  EXPECT_EQ(FormatPainterHint(false, f),
            "Copy the current text formatting to apply to another location (Hold down shift to apply it to "
            "multiple locations)");
  const QString head = "The following formatting will be applied to your next selection: \r\n\r\n";
  const QString tail = "\r\n(Click to disable format painting)";
  EXPECT_EQ(FormatPainterHint(true, f), head + "None" + tail);
  f.FontName = "Arial";
  f.FontSize = 12;
  f.Color = QColor(255, 0, 16);
  f.Bold = f.Underline = f.Numbering = true;
  // Each captured property takes a line of its own, and the flags that are set share the last one,
  // separated by commas. The color is written as two hex digits per channel, so 16 becomes 10 and
  // 0 becomes 00.
  EXPECT_EQ(FormatPainterHint(true, f),
            head + "Font: Arial\r\nSize: 12\r\nColor: #FF0010\r\nOther: Bold, Underline, Numbering\r\n" + tail);
}

TEST(EditorCommandRules, LinksAndBookmarkNames) {
  struct Case {
    const char* Href;
    bool Allowed;
  };
  // The scheme is compared without regard to case, for accepted and refused ones alike. An
  // accepted scheme is not enough: something must follow it, and a double quote is refused
  // anywhere because it would end a quoted href attribute.
  const Case links[] = {{"http://a.example", true},     {"HTTPS://a.example/x?y=1", true},
                        {"mailto:a@b.example", true},   {"#Top_1", true},
                        {"javascript:alert(1)", false}, {"JavaScript:x", false},
                        {"data:text/html,x", false},    {"file:///etc/passwd", false},
                        {"#a\"b", false},               {"http://", false},
                        {"http://a\"onclick=x", false}, {"", false}};
  for (const Case& c : links) EXPECT_EQ(IsAllowedLinkAddress(c.Href), c.Allowed) << c.Href;
  // Reuses Case, with Href holding the bare bookmark name without "#". Letters, digits, dot, dash
  // and underscore pass; an empty name, spaces, quotes and angle brackets do not.
  const Case names[] = {{"MyBookmark", true}, {"a-b.c_1", true}, {"", false},
                        {"a\"b", false},      {"a b", false},    {"<x>", false}};
  for (const Case& c : names) EXPECT_EQ(IsValidAnchorName(c.Href), c.Allowed) << c.Href;
}

// Follows one object through a user's actions. Toggle returns true when the style becomes pending,
// and it also raises the guard that keeps the pending styles while the command itself changes the
// document.
TEST(EditorCommandRules, PendingStyles) {
  TPendingStyles p;
  EXPECT_TRUE(p.Toggle("actBold", false));
  EXPECT_TRUE(p.Guard());
  EXPECT_TRUE(p.Pending().contains("actBold"));
  p.DocumentChanged();  // the command's own change under the guard
  EXPECT_TRUE(p.Pending().contains("actBold"));
  // With the guard down, the next change counts as the user's and drops what is pending.
  p.ClearGuard();
  p.SelectionChanged();  // a caret move
  EXPECT_TRUE(p.Pending().isEmpty());
  EXPECT_TRUE(p.Toggle("actItalics", false));
  // The second press withdraws the pending style, hence false.
  EXPECT_FALSE(p.Toggle("actItalics", false));  // pressed again
  EXPECT_FALSE(p.Toggle("actUnderline", true));  // the selection already has it
  EXPECT_TRUE(p.Toggle("actStrikeOut", false));
  p.Failed("actStrikeOut");
  // Empty proves three things at once: italics was withdrawn, underline never became pending, and
  // the failed strikeout was removed.
  EXPECT_TRUE(p.Pending().isEmpty());
  EXPECT_TRUE(p.Toggle("actBold", false));
  p.ClearGuard();
  // The same call that left bold alone under the guard now clears it.
  p.DocumentChanged();
  EXPECT_TRUE(p.Pending().isEmpty());
}

}  // namespace
