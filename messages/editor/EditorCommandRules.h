#pragma once

#include <QColor>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "messages/HorizontalLine.h"

// The editor state the enabling of the frame's commands reads.
struct TEditorCommandState {
  bool Html = false;          // the active editor is the created HTML control
  bool HTMLMode = false;      // the body is HTML
  bool ReadOnly = false;
  bool Selection = false;     // the active editor has a selection
  bool Picture = false;       // a picture is selected in the HTML control
  bool LocalPicture = false;  // its source is a local file that exists
  bool PictureCanUndo = false;     // the picture tools' step can be undone
  bool PictureHasFirstFile = false;  // the selected picture can be reset
  bool ClipboardText = false;
  bool ClipboardImage = false;         // a bitmap the control would embed
  bool ClipboardImageFileOrUrl = false;  // the clipboard text names a picture
  bool ControlCanPaste = false;
  bool CanUndo = false;   // the active editor can undo
  bool CanRedo = false;   // the HTML control can redo
  bool InLink = false;    // the selection is in a link
  bool InTable = false;   // the caret is in a table
  bool InTableCell = false;
  bool GridLines = false;
  bool SubjectActive = false;  // the subject edit has the focus
  bool SmtpMethod = false;     // the sending profile sends by an SMTP method
  bool LiveSpelling = false;
  bool LiveCorrect = false;
  bool Important = false;
  bool BackgroundImage = false;
  bool BackgroundColor = false;
  bool HasEmbeddedImages = false;
  bool ResizeLargeImages = false;
  int FontSize = 0;  // the HTML size 1 to 7, 0 unknown
  int Zoom = 100;
  // The styles the selection has (bold ... numbering) and the alignment,
  // by their action names, and those pending for the next typing.
  QSet<QString> SelectionStyles;
  QSet<QString> PendingStyles;
};

// How one command shows.
struct TCommandLook {
  bool Enabled = true;
  bool Checked = false;
  bool Visible = true;
};

// The looks of every rule-governed command of the frame; commands without
// a rule are not in the map and stay as they are.
QHash<QString, TCommandLook> EditorCommandLooks(const TEditorCommandState& State);

// Where the feature bits decide whether a command shows.
struct TFeatureContext {
  bool HTMLMode = false;
  quint8 FieldGroups = 0;
  bool StationeryFolderKnown = false;
};
// The commands the feature bits govern, and whether each shows.
QHash<QString, bool> FeatureVisibility(quint8 Features, const TFeatureContext& Context);

// The zoom steps: in to the next multiple of 25 above, out to the one below.
int ZoomInTarget(int Zoom);
int ZoomOutTarget(int Zoom);

// The formatting the format painter captured.
struct TCapturedFormat {
  QString FontName;
  int FontSize = 0;  // in points, 0 none
  QColor Color;      // invalid: none
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false, Bullets = false, Numbering = false;
};
// The painter's hint: unchecked, the invitation; checked, what it will apply.
QString FormatPainterHint(bool Checked, const TCapturedFormat& Format);

// The items of the line menu by their tags.
enum class TLinePreset { Current = 0, ThinGray = 1, ThinBlack = 2, Standard3D = 3, Custom = 4 };
// The line a preset inserts (Custom and Current keep Settings).
THorizontalLine LinePresetLine(TLinePreset Preset, const THorizontalLine& Settings);
// The item the line menu shows checked for Settings.
TLinePreset CheckedLinePreset(const THorizontalLine& Settings);
// The line menu's captions by tag 1 to 4.
QString LinePresetCaption(TLinePreset Preset);

// Link addresses the editor makes: http, https, mailto and "#name".
bool IsAllowedLinkAddress(const QString& Href);
// A bookmark name: letters, digits, "_", "-" and ".", not empty.
bool IsValidAnchorName(const QString& Name);
inline const QString kLinkRefused =
    QStringLiteral("Links can only be web (http:, https:), email (mailto:) or bookmark (#name) links");
inline const QString kAnchorRefused =
    QStringLiteral("A bookmark name may only hold letters, digits, \"_\", \"-\" and \".\"");

// The pending styles of bold, italic, underline and strike-out: switched
// on with nothing selected they apply to the next typing and make their
// buttons show as pressed.
class TPendingStyles {
public:
  // The style's toggle: true when the style is now pending (the guard is set then).
  bool Toggle(const QString& Action, bool SelectionHasStyle);
  // The control's command failed: the style is not pending.
  void Failed(const QString& Action) { fPending.remove(Action); }
  void SelectionChanged() { fPending.clear(); }
  // A change clears the styles unless the guard is set.
  void DocumentChanged() {
    if (!fGuard) fPending.clear();
  }
  void ClearGuard() { fGuard = false; }
  bool Guard() const { return fGuard; }
  const QSet<QString>& Pending() const { return fPending; }

private:
  QSet<QString> fPending;
  bool fGuard = false;
};
