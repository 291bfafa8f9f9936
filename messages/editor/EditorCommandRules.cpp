/*
 * Derives what the message editor's commands look like, and what some of them produce, from plain
 * values passed in. EditorCommandLooks turns a state snapshot into enabled, checked and visible
 * flags by action name, and FeatureVisibility separately turns a bit mask into shown or hidden.
 * The other functions cover zoom steps, the format painter's hint, line presets and the checking
 * of anchors and links. Only TPendingStyles keeps state between calls; its pending names are of
 * the kind that EditorCommandLooks reads to check the style buttons.
 */
#include "messages/editor/EditorCommandRules.h"

#include <QRegularExpression>

namespace {

// These need any selected picture, while those of kLocalPicCommands need S.LocalPicture; a new
// picture command belongs in the list whose condition it shares.
const QStringList kPicCommands = {"actPictureProperties", "actPictureAlignHeader", "actPictureBorderHeader",
                                  "actReducePicture", "actEnlargePicture"};
const QStringList kLocalPicCommands = {
    "actFixAspect",          "actResetPictureSize",   "actRotateHeader",        "actPictureRotateLeft",
    "actPictureRotateRight", "actPictureRotateOther", "actPictureFlipVertical", "actPictureFlipHorz",
    "actPictureCrop",        "actPictureColorHeader", "actPictureAutoFix",      "actPictureGray",
    "actPictureSepia",       "actPictureEditColors",  "actPictureEffectsHeader", "actPictureSharpen",
    "actPictureShadow",      "actPictureAddEffects"};
const QStringList kHtmlCommands = {
    "actFormatPainter",   "actStationery",      "actEditHTMLSource",    "actEditPlainText", "actOpenInEditor",
    "actEditHeader",      "actBackgroundHeader", "actSetBackground",    "actIndent",        "actUnindent",
    "actRemoveFormat",    "actPictureHeader",   "actPictureFromFile",   "actPictureFromWeb", "actInsertClipArt",
    "actInsertLink",      "actInsertAnchor",    "actLineInsert",        "actLineCustom",    "actNewTable"};
const QStringList kStyleCommands = {"actBold", "actItalics", "actUnderline", "actStrikeOut"};
const QStringList kAlignCommands = {"actAlignLeft", "actAlignCenter", "actAlignRight", "actAlignJustify"};
const QStringList kTableCommands = {"actColumnInsert", "actRowInsert", "actColumnDelete", "actRowDelete"};
const QStringList kCellCommands = {"actCellInsert", "actCellDelete", "actCellsMerge", "actCellSplit"};

// Sets Enabled alone; Checked and Visible keep the defaults of TCommandLook until the caller
// changes them.
TCommandLook Enabled(bool Value) {
  TCommandLook look;
  look.Enabled = Value;
  return look;
}

}  // namespace

// Builds the whole table anew from S. Most commands depend on S.Html, whereas the plain and rich
// text checks and the zoom rule use S.HTMLMode, so the two flags must not be swapped.
QHash<QString, TCommandLook> EditorCommandLooks(const TEditorCommandState& S) {
  QHash<QString, TCommandLook> looks;
  const bool h = S.Html;
  looks["actOpen"] = Enabled(!S.ReadOnly);
  looks["actOpenRecent"] = Enabled(!S.ReadOnly);
  looks["actUndo"] = Enabled(!S.ReadOnly && S.CanUndo);
  TCommandLook redo = Enabled(h && S.CanRedo);
  redo.Visible = h;
  looks["actRedo"] = redo;
  TCommandLook important;
  important.Checked = S.Important;
  looks["actImportant"] = important;

  looks["actCut"] = Enabled(!S.ReadOnly && S.Selection);
  looks["actCopy"] = Enabled(S.Selection);
  // Three cases in one expression: read-only gives false, plain text needs text on the clipboard,
  // and HTML needs either the control's consent or an image.
  looks["actPaste"] =
      Enabled(S.ReadOnly || !h ? S.ClipboardText && !S.ReadOnly : S.ControlCanPaste || S.ClipboardImage);
  looks["actPasteAsPlainText"] = Enabled(h && !S.ReadOnly && S.ClipboardText);
  // Text counts too when it names an image file or address.
  looks["actPasteImage"] =
      Enabled(h && !S.ReadOnly && (S.ClipboardImage || (S.ClipboardText && S.ClipboardImageFileOrUrl)));

  TCommandLook plain, rich;
  plain.Checked = !S.HTMLMode;
  rich.Checked = S.HTMLMode;
  looks["actPlainText"] = plain;
  looks["actRichText"] = rich;
  for (const QString& name : kHtmlCommands) looks[name] = Enabled(h);
  looks["actEncoding"] = Enabled(h || S.SmtpMethod);
  TCommandLook color = Enabled(h), picture = Enabled(h);
  // A background picture takes precedence: with both set, only the picture command is checked.
  color.Checked = !S.BackgroundImage && S.BackgroundColor;
  picture.Checked = S.BackgroundImage;
  looks["actBackgroundColor"] = color;
  looks["actBackgroundPicture"] = picture;

  for (const QString& name : kStyleCommands) {
    TCommandLook style = Enabled(h);
    // A style shows as checked when the selection has it or when it is pending for text still to
    // be typed.
    style.Checked = h && (S.PendingStyles.contains(name) || S.SelectionStyles.contains(name));
    looks[name] = style;
  }
  // Left is assumed when the selection names no alignment, so exactly one button is checked in
  // HTML. If several are named, the last in the order of kAlignCommands wins: center and right
  // together check right.
  QString alignment = QStringLiteral("actAlignLeft");
  for (const QString& name : kAlignCommands)
    if (S.SelectionStyles.contains(name)) alignment = name;
  for (const QString& name : kAlignCommands) {
    TCommandLook align = Enabled(h);
    align.Checked = h && name == alignment;
    looks[name] = align;
  }
  for (const char* name : {"actBullets", "actNumbering"}) {
    TCommandLook list = Enabled(h);
    list.Checked = S.SelectionStyles.contains(QLatin1String(name));
    looks[name] = list;
  }
  // Sizes run from 1 to 7: at 7 only smaller is offered, at 1 only larger, and at 0 neither.
  looks["actFontUp"] = Enabled(h && S.FontSize > 0 && S.FontSize < 7);
  looks["actFontDown"] = Enabled(h && S.FontSize > 1);

  looks["actEditLink"] = Enabled(h && S.InLink);
  looks["actRemoveLink"] = Enabled(h && S.InLink);
  looks["actSignature"] = Enabled(!S.SubjectActive);

  for (const QString& name : kTableCommands) looks[name] = Enabled(h && S.InTable);
  for (const QString& name : kCellCommands) looks[name] = Enabled(h && S.InTableCell);
  // Reads looks stored by the two loops above and so must stay after them; before them, operator[]
  // would insert default looks instead.
  looks["actTableDeleteHeader"] = Enabled(looks["actCellInsert"].Enabled || looks["actColumnDelete"].Enabled ||
                                          looks["actRowDelete"].Enabled);
  looks["actTableProperties"] = Enabled(h && S.InTable);
  TCommandLook grid = Enabled(h);
  grid.Checked = S.GridLines;
  looks["actShowTableBorder"] = grid;

  for (const QString& name : kPicCommands) looks[name] = Enabled(S.Picture);
  for (const QString& name : kLocalPicCommands) looks[name] = Enabled(S.LocalPicture);
  looks["actPictureUndoLast"] = Enabled(S.PictureCanUndo);
  looks["actPictureReset"] = Enabled(S.PictureHasFirstFile);
  TCommandLook compress = Enabled(S.HasEmbeddedImages);
  // Offered only while large images are not resized anyway.
  compress.Visible = !S.ResizeLargeImages;
  looks["actCompressPictures"] = compress;

  TCommandLook live, correct;
  live.Checked = S.LiveSpelling;
  correct.Checked = S.LiveCorrect;
  looks["actLiveSpellCheck"] = live;
  looks["actAutoCorrectText"] = correct;
  // Zooming is off altogether in plain text with live spelling on. Otherwise 100 disables the
  // reset and 25 is the lowest value, at which zooming out stops.
  const bool zoom = S.HTMLMode || !S.LiveSpelling;
  looks["actZoomIn"] = Enabled(zoom);
  looks["actZoom100"] = Enabled(zoom && S.Zoom != 100);
  looks["actZoomOut"] = Enabled(zoom && S.Zoom > 25);
  return looks;
}

// Each bit of Features governs one group of commands: 41 is 32 + 8 + 1, so it shows the plain and
// rich text commands, the personalization ones if FieldGroups is not 0, and stationery if its
// folder is known. A command missing from the result is not decided here, so a lookup that
// defaults to false would wrongly read it as hidden.
QHash<QString, bool> FeatureVisibility(quint8 Features, const TFeatureContext& Context) {
  const auto on = [Features](int Bit) { return (Features & Bit) != 0; };
  QHash<QString, bool> shown;
  shown["actPlainText"] = on(1);
  shown["actRichText"] = on(1);
  shown["actEditPlainText"] = on(2) && Context.HTMLMode;
  shown["actEncoding"] = on(4);
  for (const char* name : {"actPersonalize", "actConditionalText", "actPersonalizationOptions",
                           "actPersonalizationHelp"})
    shown[QLatin1String(name)] = on(8) && Context.FieldGroups != 0;
  shown["actAttach"] = on(16);
  shown["actStationery"] = on(32) && Context.StationeryFolderKnown;
  shown["actPictureHeader"] = on(64);
  shown["actInsertLink"] = on(128);
  return shown;
}

// Integer division drops to the step of 25 at or below Zoom before adding one: 110 gives 100 + 25
// = 125, and 100 also gives 125.
int ZoomInTarget(int Zoom) { return Zoom / 25 * 25 + 25; }

int ZoomOutTarget(int Zoom) { return Zoom / 25 * 25 - 25; }

// Lists only what was captured: an empty font name, a size of 0 and an invalid color are left out,
// and "None" stands in when nothing remains.
QString FormatPainterHint(bool Checked, const TCapturedFormat& F) {
  if (!Checked)
    return QStringLiteral(
        "Copy the current text formatting to apply to another location (Hold down shift to apply it to multiple "
        "locations)");
  QString lines;
  if (!F.FontName.isEmpty()) lines += QStringLiteral("Font: ") + F.FontName + QStringLiteral("\r\n");
  if (F.FontSize > 0) lines += QStringLiteral("Size: ") + QString::number(F.FontSize) + QStringLiteral("\r\n");
  if (F.Color.isValid()) lines += QStringLiteral("Color: ") + F.Color.name(QColor::HexRgb).toUpper() + "\r\n";
  QString other;
  const std::pair<bool, const char*> styles[] = {{F.Bold, "Bold, "},           {F.Italic, "Italics, "},
                                                 {F.Underline, "Underline, "}, {F.StrikeOut, "Strike-Out, "},
                                                 {F.Bullets, "Bullets, "},     {F.Numbering, "Numbering, "}};
  for (const auto& [set, text] : styles)
    if (set) other += QLatin1String(text);
  // Each style text ends in a comma and a space, and the last pair is cut off: bold and italic
  // give "Bold, Italics".
  if (!other.isEmpty()) lines += QStringLiteral("Other: ") + other.chopped(2) + QStringLiteral("\r\n");
  if (lines.isEmpty()) lines = QStringLiteral("None");
  return QStringLiteral("The following formatting will be applied to your next selection: \r\n\r\n") + lines +
         QStringLiteral("\r\n(Click to disable format painting)");
}

// Starts from the user's settings and overrides just what the preset fixes. Standard3D changes the
// size alone, the thin lines set size, width, style and color, and Current and Custom return the
// settings unchanged.
THorizontalLine LinePresetLine(TLinePreset Preset, const THorizontalLine& Settings) {
  THorizontalLine line = Settings;
  switch (Preset) {
    case TLinePreset::Standard3D: line.Size = 0; break;
    case TLinePreset::ThinGray:
    case TLinePreset::ThinBlack:
      line.Size = 1;
      line.Width = 100;
      line.Style = int(TLineStyle::Solid);
      line.Color = Preset == TLinePreset::ThinGray ? QColor(169, 169, 169) : QColor(0, 0, 0);
      break;
    case TLinePreset::Current:
    case TLinePreset::Custom: break;
  }
  return line;
}

// The reverse of LinePresetLine, so its numbers and colors must match the ones there. The size is
// tested first, since any size below 1 means the 3D line whatever the other values are. Size 1,
// width 100, solid and black gives ThinBlack; the same line with width 50 is Custom.
TLinePreset CheckedLinePreset(const THorizontalLine& S) {
  if (S.Size < 1) return TLinePreset::Standard3D;
  if (S.Size == 1 && S.Width == 100 && S.Style == int(TLineStyle::Solid)) {
    if (S.Color == QColor(0, 0, 0)) return TLinePreset::ThinBlack;
    if (S.Color == QColor(169, 169, 169)) return TLinePreset::ThinGray;
  }
  return TLinePreset::Custom;
}

QString LinePresetCaption(TLinePreset Preset) {
  switch (Preset) {
    case TLinePreset::ThinGray: return QStringLiteral("Thin Gray Line");
    case TLinePreset::ThinBlack: return QStringLiteral("Thin Black Line");
    case TLinePreset::Standard3D: return QStringLiteral("Standard 3D Line");
    case TLinePreset::Custom: return QStringLiteral("Custom Line...");
    // Current has no caption of its own and takes the general "Line" below.
    case TLinePreset::Current: break;
  }
  return QStringLiteral("Line");
}

// The "+" requires at least one character, so an empty name is refused; spaces and non-ASCII
// letters are refused too.
bool IsValidAnchorName(const QString& Name) {
  static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_.-]+$"));
  return pattern.match(Name).hasMatch();
}

bool IsAllowedLinkAddress(const QString& Href) {
  const QString h = Href.trimmed();
  if (h.startsWith('#')) return IsValidAnchorName(h.mid(1));
  for (const char* scheme : {"http://", "https://", "mailto:"})
    if (h.startsWith(QLatin1String(scheme), Qt::CaseInsensitive) && h.size() > int(qstrlen(scheme)))
      return !h.contains('"') && !h.contains('<') && !h.contains('>');
  return false;
}

// Returns whether the style is now pending. A style that is pending or already in the selection is
// switched off, so for an unstyled selection two calls give true and then false. Switching off
// leaves fGuard as it was.
bool TPendingStyles::Toggle(const QString& Action, bool SelectionHasStyle) {
  if (fPending.contains(Action) || SelectionHasStyle) {
    fPending.remove(Action);
    return false;
  }
  fPending.insert(Action);
  fGuard = true;
  return true;
}
