// The frame's action list: every command with its caption, hint and
// shortcut, the popup menus, the enabling of the commands and the
// formatting commands of the HTML control.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QIcon>
#include <QMimeData>
#include <QPixmap>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>

#include "foundation/DebugLogHook.h"
#include "foundation/FileNames.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/dialogs/dlgEditText.h"
#include "messages/EditorSettings.h"
#include "messages/ImageReset.h"
#include "messages/ImageUndo.h"
#include "messages/PictureSizeRules.h"
#include "messages/SpellChecker.h"
#include "messages/editor/EditorCommandRules.h"
#include "messages/editor/EditorCommandTable.h"
#include "messages/editor/HtmlEditor.h"
#include "gui/messages/XUrlRichEdit.h"
#include "gui/messages/fraAttachment.h"
#include "gui/messages/fraEditor.h"

namespace {

// Builds the frame's actions from the command table, ties them to menus and handlers, and keeps
// their state in step with the document. Everything is joined by object name, so the names in the
// tables here must match those of the command table. A handler checks mode and readiness, drops
// the source cache if it alters the body, calls the control and then refreshes the buttons. The
// refresh takes a snapshot in CommandState, turns it into looks and lets the feature pass settle
// visibility last. fUpdating is shared by all of this: while it is set, refreshes and most editing
// handlers return at once.
const char* kNotBuiltTip = "Not available yet";

// A colour button's swatch: the colour, or none for no colour.
QIcon ColourSwatch(const QColor& Color) {
  if (!Color.isValid()) return QIcon();
  QPixmap swatch(16, 16);
  swatch.fill(Color);
  return QIcon(swatch);
}
const char* kBookmarkPrompt =
    "Specify the bookmark name. You can then link to the bookmark by prefixing the name with #, e.g. #MyBookmark";

// The fixed popup menus, each item an action name ("-" a separator).
struct TFixedMenu {
  const char* Name;
  std::vector<const char*> Items;
};
// CreateCommandActions looks up each item by name and adds it straight to the menu, so a new item
// needs an entry in the command table as well.
const TFixedMenu kFixedMenus[] = {
    {"popEditor", {"actCut", "actCopy", "actPaste", "-", "actUndo"}},
    {"popPaste", {"actPaste", "actPasteAsPlainText", "-", "actPasteImage"}},
    {"popSendMessage", {"actSend", "actSendScheduled", "actSendTestBatch"}},
    {"popSpelling", {"actCheckSpelling", "-", "actLiveSpellCheck", "actAutoCorrectText", "-", "actSpellingOptions"}},
    {"popEdit", {"actOpenInEditor", "-", "actEditHTMLSource", "actEditPlainText"}},
    {"popTableDelete", {"actRowDelete", "actColumnDelete", "actCellDelete"}},
    {"popPicture", {"actPictureFromFile", "actPictureFromWeb", "-", "actPictureProperties"}},
    {"popBackground", {"actBackgroundColor", "actBackgroundPicture", "-", "actSetBackground"}},
    {"popRotate",
     {"actPictureRotateLeft", "actRotate180", "actPictureRotateRight", "-", "actPictureFlipVertical",
      "actPictureFlipHorz", "-", "actPictureRotateOther"}},
    {"popPictureColors", {"actPictureAutoFix", "actPictureGray", "actPictureSepia", "-", "actPictureEditColors"}},
    {"popPictureEffects", {"actPictureSharpen", "actPictureShadow", "actPictureAddEffects"}},
    {"popLinks", {"actEditLink", "actRemoveLink", "-", "actInsertAnchor"}},
};
// The header actions that open a menu.
const std::pair<const char*, const char*> kHeaderMenus[] = {
    {"actSendHeader", "popSendMessage"}, {"actEditHeader", "popEdit"},
    {"actTableDeleteHeader", "popTableDelete"}, {"actPictureHeader", "popPicture"},
    {"actBackgroundHeader", "popBackground"}, {"actRotateHeader", "popRotate"},
    {"actPictureColorHeader", "popPictureColors"}, {"actPictureEffectsHeader", "popPictureEffects"},
    {"actSignature", "popSignature"}, {"actEncoding", "popEncoding"},
    {"actPersonalize", "popPersonalize"}, {"actLineInsert", "popInsertLine"},
    {"actPaste", "popPaste"}, {"actCheckSpelling", "popSpelling"},
};

// The style actions and their control commands.
const std::pair<const char*, THtmlCommand> kStyles[] = {
    {"actBold", THtmlCommand::Bold},
    {"actItalics", THtmlCommand::Italic},
    {"actUnderline", THtmlCommand::Underline},
    {"actStrikeOut", THtmlCommand::StrikeThrough},
};
// These run through RunHtmlCommand. The character styles have a table of their own because
// ToggleStyle must also record them as pending.
const std::pair<const char*, THtmlCommand> kParagraphCommands[] = {
    {"actAlignLeft", THtmlCommand::AlignLeft},     {"actAlignCenter", THtmlCommand::AlignCenter},
    {"actAlignRight", THtmlCommand::AlignRight},   {"actAlignJustify", THtmlCommand::AlignJustify},
    {"actIndent", THtmlCommand::Indent},           {"actUnindent", THtmlCommand::Outdent},
    {"actBullets", THtmlCommand::UnorderedList},   {"actNumbering", THtmlCommand::OrderedList},
};
// The states the control reports for the selection, by action.
const std::pair<const char*, THtmlCommand> kQueriedStates[] = {
    {"actBold", THtmlCommand::Bold},           {"actItalics", THtmlCommand::Italic},
    {"actUnderline", THtmlCommand::Underline}, {"actStrikeOut", THtmlCommand::StrikeThrough},
    {"actAlignCenter", THtmlCommand::AlignCenter}, {"actAlignRight", THtmlCommand::AlignRight},
    {"actAlignJustify", THtmlCommand::AlignJustify}, {"actBullets", THtmlCommand::UnorderedList},
    {"actNumbering", THtmlCommand::OrderedList},
};

}  // namespace

// Searches the frame's children by object name, case-sensitively, and returns null for an unknown
// name. Several callers use the result without a test, so they rely on CreateCommandActions having
// run.
QAction* TfraEditor::CommandAction(const char* Name) const { return findChild<QAction*>(QLatin1String(Name)); }

// The order matters: actions come first, then the menus that list them, then the header actions
// that open those menus, and the signal connections last. Each stage finds the results of the
// earlier ones by name.
void TfraEditor::CreateCommandActions() {
  QHash<int, QActionGroup*> groups;
  for (const TEditorCommand& c : EditorCommands()) {
    // An action that already exists under this name is reused and only given its texts and flags;
    // a second one with the same name would make the lookup ambiguous.
    QAction* action = CommandAction(c.Name);
    if (!action) action = NewAction(this, c.Name, QString());
    action->setText(tr(c.Caption));
    action->setIconText(tr(c.Caption));
    if (*c.Hint) {
      action->setToolTip(tr(c.Hint));
      action->setStatusTip(tr(c.Hint));
    }
    if (*c.Shortcut) {
      action->setShortcut(QKeySequence(QLatin1String(c.Shortcut)));
      // Limits the shortcut to focus inside the widget that holds the action or its children, so
      // two open editors do not compete for the same keys.
      action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    if (c.Flags & kCommandCheckable) action->setCheckable(true);
    if (c.Flags & kCommandHiddenAtLoad) action->setVisible(false);
    // This must follow the hint above, since it replaces the tool tip. The property is what keeps
    // the action disabled later: UpdateEditorButtons tests it before enabling anything.
    if (c.Flags & kCommandLater) {
      action->setEnabled(false);
      action->setToolTip(QLatin1String(kNotBuiltTip));
      action->setStatusTip(QLatin1String(kNotBuiltTip));
      action->setProperty("qvtNotBuilt", true);
    }
    // Alignment and the format pair are exclusive; the other groups are single toggles.
    if (c.Group == 678) {
      if (!groups.contains(c.Group)) groups[c.Group] = new QActionGroup(this);
      groups[c.Group]->addAction(action);
    }
  }
  // A QActionGroup is exclusive by default, so checking one of the two formats unchecks the other.
  auto* formats = new QActionGroup(this);
  formats->addAction(CommandAction("actPlainText"));
  formats->addAction(CommandAction("actRichText"));

  // This menu has no fixed items; it is filled each time it opens. It needs its object name before
  // the header loop below, which finds it by that name.
  fPopInsertLine = new QMenu(this);
  fPopInsertLine->setObjectName(QStringLiteral("popInsertLine"));
  connect(fPopInsertLine, &QMenu::aboutToShow, this, &TfraEditor::FillInsertLineMenu);
  for (const TFixedMenu& m : kFixedMenus) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QLatin1String(m.Name));
    for (const char* item : m.Items) {
      if (QLatin1String(item) == QLatin1String("-")) menu->addSeparator();
      else menu->addAction(CommandAction(item));
    }
  }
  // The menu is looked up by name, so this must come after the loop that creates the fixed menus.
  // The caption is set again at each opening.
  connect(findChild<QMenu*>(QStringLiteral("popSpelling")), &QMenu::aboutToShow, this,
          [this] { CommandAction("actCheckSpelling")->setText(tr("Check Spelling...")); });
  connect(findChild<QMenu*>(QStringLiteral("popPicture")), &QMenu::aboutToShow, this, [this] {
    QAction* properties = CommandAction("actPictureProperties");
    // The entry is shown only while it is enabled, and this is worked out afresh whenever the menu
    // opens.
    properties->setVisible(properties->isEnabled());
  });
  // A menu that is already attached is left alone. A menu name that is not found yields null,
  // which leaves the action without a menu.
  for (const auto& [action, menu] : kHeaderMenus)
    if (QAction* a = CommandAction(action); a && !a->menu()) a->setMenu(findChild<QMenu*>(QLatin1String(menu)));

  // connect only logs a warning for a null sender, so a misspelt name here would leave a command
  // that does nothing when clicked.
  const auto on = [this](const char* Name, auto Handler) {
    connect(CommandAction(Name), &QAction::triggered, this, Handler);
  };
  on("actUndo", [this] { Undo(); });
  on("actRedo", [this] { Redo(); });
  on("actCut", [this] { CutToClipboard(); });
  on("actCopy", [this] { CopyToClipboard(); });
  // Shift is read at the moment of the click and selects the personalized variant.
  on("actAttach", [this] {
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier) fAttachments->AddPersonalizedAttachment();
    else fAttachments->AddFilesFromDialog();
  });
  on("actFormatPainter", [this] { FormatPainterClick((QApplication::keyboardModifiers() & Qt::ShiftModifier) != 0); });
  CommandAction("actFormatPainter")->setToolTip(FormatPainterHint(false, {}));
  on("actStripBlankLines", [this] { StripBlankLines(); });
  for (const auto& [name, command] : kStyles) {
    // Copies are made because a lambda cannot capture a structured binding before C++20.
    const QString action = QLatin1String(name);
    const THtmlCommand cmd = command;
    on(name, [this, action, cmd] { ToggleStyle(action, cmd); });
  }
  for (const auto& [name, command] : kParagraphCommands) {
    const THtmlCommand cmd = command;
    on(name, [this, cmd] { RunHtmlCommand(cmd); });
  }
  on("actFontUp", [this] { StepFontSize(1); });
  on("actFontDown", [this] { StepFontSize(-1); });
  on("actRemoveFormat", [this] { RemoveFormatting(); });
  on("actEditLink", [this] { InsertLink(); });
  on("actInsertAnchor", [this] { InsertAnchor(); });
  on("actLineInsert", [this] { InsertLinePreset(0); });
  on("actZoom100", [this] { SetZoom(100); UpdateEditorButtons(); });
  on("actZoomIn", [this] { SetZoom(ZoomInTarget(GetZoom())); UpdateEditorButtons(); });
  // 25 is the floor: if the next step down were 10, the zoom would still be set to 25.
  on("actZoomOut", [this] { SetZoom(qMax(25, ZoomOutTarget(GetZoom()))); UpdateEditorButtons(); });
  const std::pair<const char*, THtmlTableCommand> tableCommands[] = {
      {"actRowInsert", THtmlTableCommand::InsertRow},       {"actColumnInsert", THtmlTableCommand::InsertColumn},
      {"actCellInsert", THtmlTableCommand::InsertCell},     {"actRowDelete", THtmlTableCommand::DeleteRow},
      {"actColumnDelete", THtmlTableCommand::DeleteColumn}, {"actCellDelete", THtmlTableCommand::DeleteCell},
      {"actCellsMerge", THtmlTableCommand::MergeCells},     {"actCellSplit", THtmlTableCommand::SplitCell},
  };
  for (const auto& [name, command] : tableCommands) {
    const THtmlTableCommand cmd = command;
    // All table commands share this path. The cache goes before the command runs, so a reader
    // called during the change does not get the old source.
    on(name, [this, cmd] {
      if (fUpdating || !fHTMLMode || !IsEditorReady()) return;
      DropSourceCache();
      fHTMLEditor->TableCommand(cmd);
      UpdateEditorButtons();
    });
  }
  // Unlike the table commands, this keeps the source cache: showing grid lines is not treated as a
  // change to the body.
  on("actShowTableBorder", [this] {
    if (fUpdating || !fHTMLMode || !IsEditorReady()) return;
    fHTMLEditor->SetTableGridLines(!fHTMLEditor->TableGridLines());
    UpdateEditorButtons();
  });
  on("actBackgroundColor", [this] { SelectBackgroundColor(); });
  on("actBackgroundPicture", [this] { SelectBackgroundPicture(); });
  on("actSetBackground", [this] { ShowBackgroundDialog(); });
  on("actInsertClipArt", [this] { InsertClipArt(); });
  on("actPictureFromWeb", [this] { InsertWebImage(); });
  on("actBackgroundHeader", [this] { ShowBackgroundDialog(); });
  connect(CommandAction("actRemoveLink"), &QAction::triggered, this, [this] { RunHtmlCommand(THtmlCommand::Unlink); });

  // The HTML control may be absent; the plain text connections below are made either way.
  if (fHTMLEditor) {
    connect(fHTMLEditor, &IHtmlEditor::Created, this, &TfraEditor::UpdateEditorButtons);
    connect(fHTMLEditor, &IHtmlEditor::DocumentReady, this, [this] {
      WatchHtmlControlInput();
      UpdateEditorButtons();
    });
    connect(fHTMLEditor, &IHtmlEditor::SelectionChanged, this, [this] {
      // The pending styles are told first, because the refresh reads them through CommandState.
      // The same order holds for the Changed signal.
      fPendingStyles.SelectionChanged();
      UpdateEditorButtons();
    });
    connect(fHTMLEditor, &IHtmlEditor::Changed, this, [this] {
      fPendingStyles.DocumentChanged();
      UpdateEditorButtons();
    });
  }
  connect(fTextEditor, &QTextEdit::selectionChanged, this, &TfraEditor::UpdateEditorButtons);
  connect(fTextEditor, &QTextEdit::undoAvailable, this, &TfraEditor::UpdateEditorButtons);
  // Whether pasting is possible depends on the clipboard, which other programs can change at any
  // time, so each change triggers a refresh.
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TfraEditor::SendActionListUpdate);
}

// The common path for commands without extra bookkeeping. The cache must be dropped because
// GetHTMLSource and GetMessageBody prefer it to the control and would otherwise return the text
// from before the command.
void TfraEditor::RunHtmlCommand(THtmlCommand Command) {
  if (fUpdating || !fHTMLMode || !IsEditorReady()) return;
  DropSourceCache();
  fHTMLEditor->ExecCommand(Command);
  UpdateEditorButtons();
}

void TfraEditor::ToggleStyle(const QString& Action, THtmlCommand Command) {
  if (fUpdating || !fHTMLMode || !IsEditorReady()) return;
  // The state has to be read before ExecCommand changes it. The pending styles need the old value
  // to know which way this toggle goes.
  const bool has = fHTMLEditor->QueryCommandState(Command);
  fPendingStyles.Toggle(Action, has);
  DropSourceCache();
  fHTMLEditor->ExecCommand(Command);
  // The guard holds until the change events of the command are through.
  QTimer::singleShot(0, this, [this] { fPendingStyles.ClearGuard(); });
  UpdateEditorButtons();
}

// Works in HTML font sizes 1 to 7, not points. Size 7 stepped up gives 8 and is held at 7; size 1
// stepped down gives 0 and is held at 1. When the control reports no positive size, nothing is
// changed.
void TfraEditor::StepFontSize(int Step) {
  if (fUpdating || !fHTMLMode || !IsEditorReady()) return;
  const int size = fHTMLEditor->FontSize();
  if (size <= 0) return;
  DropSourceCache();
  fHTMLEditor->SetFontSize(qBound(1, size + Step, 7));
  UpdateEditorButtons();
}

// After clearing the formatting, the default font from the settings is applied again. A size of 0
// or an empty name in the settings skips that part. The setting is in points, so it is converted
// to an HTML size first.
void TfraEditor::RemoveFormatting() {
  if (fUpdating || !fHTMLMode || !IsEditorReady()) return;
  DropSourceCache();
  fHTMLEditor->ExecCommand(THtmlCommand::RemoveFormat);
  const TEditorSettings settings = EditorSettings();
  if (settings.DefaultFontSize > 0) fHTMLEditor->SetFontSize(PointsToHtmlFontSize(settings.DefaultFontSize));
  if (!settings.DefaultFontName.isEmpty()) fHTMLEditor->SetFontName(settings.DefaultFontName);
  UpdateEditorButtons();
}

void TfraEditor::StripBlankLines() {
  if (!fHTMLMode || !IsEditorReady()) return;
  // Matches a paragraph that holds nothing but white space, non-breaking spaces and line breaks.
  // For example, <p>&nbsp;</p><p>Hi</p> shrinks from 22 characters to the 9 of <p>Hi</p>. The word
  // boundary after p keeps <pre> from matching.
  static const QRegularExpression blank(
      QStringLiteral("<p\\b[^>]*>(\\s|&nbsp;|&#160;|\u00a0|<br\\s*/?>)*</p>"),
      QRegularExpression::CaseInsensitiveOption);
  QString source = GetHTMLSource();
  const int before = source.size();
  source.remove(blank);
  // Removal can only shorten the text, so comparing lengths is enough to detect a change. Without
  // one the document is not reloaded.
  if (source.size() != before) SetHTMLBody(source);
}

void TfraEditor::InsertAnchor() {
  if (!fHTMLMode || !IsEditorReady()) return;
  QString name;
  if (!EditTextCompact(tr("Insert Bookmark"), QLatin1String(kBookmarkPrompt), name)) return;
  // Blanks around the name are dropped before the tests, so a name of blanks alone counts as empty
  // and ends the command quietly.
  name = name.trimmed();
  if (name.isEmpty()) return;
  if (!IsValidAnchorName(name)) {
    ShowUserMessage(TMessageKind::Error, kAnchorRefused, TMessageButtons::OK, this);
    return;
  }
  DropSourceCache();
  // The name is put into the markup as it stands, so the validity test above has to come first.
  fHTMLEditor->InsertHtml(QStringLiteral("<a name=\"%1\"></a>").arg(name));
}

void TfraEditor::InsertLinePreset(int Tag) {
  if (!fHTMLMode || !IsEditorReady()) return;
  const auto preset = static_cast<TLinePreset>(Tag);
  THorizontalLine line = EditorSettings().InsertLine;
  // A custom line goes its own way and is not stored here. The other presets are built on the
  // stored line and saved before insertion, which is how FillInsertLineMenu knows which entry to
  // tick next time.
  if (preset == TLinePreset::Custom) {
    InsertCustomLine();
    return;
  }
  line = LinePresetLine(preset, line);
  StoreSettings([line](TEditorSettings& s) { s.InsertLine = line; });
  InsertHorizontalLine(line);
}

// Runs at every opening, so the tick and the enabling follow the current settings and mode.
// Clearing the menu deletes the old items it owns, and their connections go with them.
void TfraEditor::FillInsertLineMenu() {
  fPopInsertLine->clear();
  const TLinePreset checked = CheckedLinePreset(EditorSettings().InsertLine);
  for (TLinePreset p : {TLinePreset::ThinGray, TLinePreset::ThinBlack, TLinePreset::Standard3D, TLinePreset::Custom}) {
    QAction* item = fPopInsertLine->addAction(LinePresetCaption(p));
    item->setCheckable(true);
    item->setChecked(p == checked);
    item->setEnabled(fHTMLMode);
    item->setData(int(p));
    connect(item, &QAction::triggered, this, [this, p] { InsertLinePreset(int(p)); });
  }
}

// Arms or disarms the painter. The format is captured here at the click and written to the target
// later by ApplyFormatPainter. Shift keeps the painter armed after its first use.
void TfraEditor::FormatPainterClick(bool Shift) {
  QAction* painter = CommandAction("actFormatPainter");
  fPainterMultiUse = Shift;
  // The action has toggled itself already.
  if (!painter->isChecked() || !IsEditorReady()) {
    painter->setChecked(false);
    painter->setToolTip(FormatPainterHint(false, {}));
    return;
  }
  TCapturedFormat f;
  f.FontName = fHTMLEditor->FontName();
  // Kept in points, while the control works in sizes 1 to 7; ApplyFormatPainter converts it back.
  f.FontSize = HtmlFontSizeToPoints(fHTMLEditor->FontSize());
  f.Color = fHTMLEditor->FontColor();
  // The four character styles are taken from the buttons as they stand, the list states from the
  // control itself.
  f.Bold = CommandAction("actBold")->isChecked();
  f.Italic = CommandAction("actItalics")->isChecked();
  f.Underline = CommandAction("actUnderline")->isChecked();
  f.StrikeOut = CommandAction("actStrikeOut")->isChecked();
  f.Bullets = fHTMLEditor->QueryCommandState(THtmlCommand::UnorderedList);
  f.Numbering = fHTMLEditor->QueryCommandState(THtmlCommand::OrderedList);
  fPainterFormat = f;
  painter->setToolTip(FormatPainterHint(true, f));
}

void TfraEditor::ApplyFormatPainter() {
  QAction* painter = CommandAction("actFormatPainter");
  if (!painter->isChecked() || !IsEditorReady()) return;
  {
    // Each call below can make the control signal a change. The flag turns the resulting refreshes
    // away, so the buttons are not updated from a half-applied format. The block ends before the
    // final UpdateEditorButtons, which would otherwise return at once.
    const QScopedValueRollback<bool> updating(fUpdating, true);
    DropSourceCache();
    const TCapturedFormat& f = fPainterFormat;
    // A value that could not be captured, such as an empty name, size 0 or an invalid colour,
    // leaves that part of the target unchanged.
    if (!f.FontName.isEmpty()) fHTMLEditor->SetFontName(f.FontName);
    if (f.FontSize > 0) fHTMLEditor->SetFontSize(PointsToHtmlFontSize(f.FontSize));
    if (f.Color.isValid()) fHTMLEditor->SetFontColor(f.Color);
    const std::pair<bool, THtmlCommand> states[] = {{f.Bold, THtmlCommand::Bold},
                                                    {f.Italic, THtmlCommand::Italic},
                                                    {f.Underline, THtmlCommand::Underline},
                                                    {f.StrikeOut, THtmlCommand::StrikeThrough},
                                                    {f.Bullets, THtmlCommand::UnorderedList},
                                                    {f.Numbering, THtmlCommand::OrderedList}};
    // These commands are toggles, so they run only where the state differs. With bold wanted and
    // the target already bold, running the command would switch bold off.
    for (const auto& [want, command] : states)
      if (fHTMLEditor->QueryCommandState(command) != want) fHTMLEditor->ExecCommand(command);
  }
  if (!fPainterMultiUse) {
    painter->setChecked(false);
    painter->setToolTip(FormatPainterHint(false, {}));
  }
  UpdateEditorButtons();
}

void TfraEditor::cmbFontNameChange() {
  // UpdateEditorButtons writes the font at the caret into this box, which can raise its change
  // signal. The fUpdating test stops that from being applied to the document as if the user had
  // chosen it.
  if (fUpdating || !fFontNameCombo || !fHTMLMode || !IsEditorReady()) return;
  // The name reaches the document through the control's command only.
  fHTMLEditor->SetFontName(fFontNameCombo->currentText());
  FocusEditor();
}

void TfraEditor::cmbFontSizeChange() {
  if (fUpdating || !fFontSizeCombo || !fHTMLMode || !IsEditorReady()) return;
  bool ok = false;
  const int points = fFontSizeCombo->currentText().toInt(&ok);
  // Text that is not a whole positive number is ignored: 12 is applied, while 12pt, 0 and an empty
  // box are not.
  if (!ok || points <= 0) return;
  fHTMLEditor->SetFontSize(PointsToHtmlFontSize(points));
  FocusEditor();
}

void TfraEditor::cmbFontColourColorChange(const QColor& Color) {
  // An invalid colour stands for no colour and is ignored rather than applied.
  if (fUpdating || !fHTMLMode || !IsEditorReady() || !Color.isValid()) return;
  fHTMLEditor->SetFontColor(Color);
  FocusEditor();
}

void TfraEditor::cmbFontBGColourColorChange(const QColor& Color) {
  if (fUpdating || !fHTMLMode || !IsEditorReady() || !Color.isValid()) return;
  fHTMLEditor->SetFontBackColor(Color);
  FocusEditor();
}

// Collects in one snapshot everything the enabling rules need. Values that have to be asked of the
// HTML document keep their defaults until it is ready.
TEditorCommandState TfraEditor::CommandState() {
  TEditorCommandState s;
  QWidget* active = GetActiveEditor();
  s.HTMLMode = fHTMLMode;
  // Html is narrower than HTMLMode: it also needs the HTML control to be the active editor. With
  // the focus in the subject line, HTMLMode can be true while Html is false.
  s.Html = fHTMLEditor && fControlCreated && active == fHTMLEditor->Widget();
  s.ReadOnly = fReadOnly;
  s.Selection = CanCopy();
  s.SubjectActive = fSubjectEdit && active == fSubjectEdit;
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  s.ClipboardText = clip && clip->hasText() && !clip->text().isEmpty();
  s.ClipboardImage = fHTMLMode && PasteBitmapAsImage(false);
  s.ClipboardImageFileOrUrl = fHTMLMode && PasteImageFileOrURL(false);
  s.ControlCanPaste = s.ClipboardText || (clip && clip->hasHtml());
  // The subject line and the text editor are asked whether they can undo. For anything else undo
  // is reported as possible without asking.
  if (active == fSubjectEdit) s.CanUndo = fSubjectEdit->isUndoAvailable();
  else if (active == fTextEditor) s.CanUndo = fTextEditor->document()->isUndoAvailable();
  else s.CanUndo = true;
  s.CanRedo = s.Html;
  s.LiveSpelling = GetLiveSpelling();
  s.LiveCorrect = GetLiveCorrect();
  s.Important = fActImportant && fActImportant->isChecked();
  s.HasEmbeddedImages = !fEmbeddedImages.isEmpty();
  s.ResizeLargeImages = EditorSettings().Images.ResizeLargeImages;
  s.Zoom = GetZoom();
  if (s.Html && IsEditorReady()) {
    s.FontSize = fHTMLEditor->FontSize();
    s.InLink = !fHTMLEditor->LinkAtCaret().isEmpty();
    s.InTable = fHTMLEditor->CaretInTable();
    s.InTableCell = fHTMLEditor->CaretInTableCell();
    s.BackgroundImage = !fHTMLEditor->BackgroundImage().isEmpty();
    s.BackgroundColor = fHTMLEditor->BackgroundColor().isValid();
    s.GridLines = fHTMLEditor->TableGridLines();
    s.Picture = fHTMLEditor->SelectedPicture().has_value();
    const QString picture = GetSelectedImageFile();
    s.LocalPicture = !picture.isEmpty();
    s.PictureHasFirstFile = fImageReset && !picture.isEmpty() && fImageReset->HasFirstFile(picture);
    // The styles are recorded by action name, the same keys by which UpdateEditorButtons finds its
    // actions.
    for (const auto& [name, command] : kQueriedStates)
      if (fHTMLEditor->QueryCommandState(command)) s.SelectionStyles.insert(QLatin1String(name));
  }
  s.PictureCanUndo = fImageUndo && fImageUndo->CanUndo();
  s.PendingStyles = fPendingStyles.Pending();
  return s;
}

// Brings every button and box into line with the current state. It is called from many signals, so
// it must stay free of changes to the document.
void TfraEditor::UpdateEditorButtons() {
  if (fUpdating) return;
  // Setting the boxes and check marks can raise signals that lead back here or into the editing
  // handlers; with the flag set they return. The rollback restores it on every way out, exceptions
  // included.
  const QScopedValueRollback<bool> updating(fUpdating, true);
  const TEditorCommandState state = CommandState();
  if (DebugLogWrites(false))
    AddToDebugLog(QStringLiteral("UpdateEditorButtons"),
                  QStringLiteral("HTML: %1, Read-Only: %2, Selection: %3")
                      .arg(state.Html ? "True" : "False", state.ReadOnly ? "True" : "False",
                           state.Selection ? "True" : "False"));
  const QHash<QString, TCommandLook> looks = EditorCommandLooks(state);
  for (auto it = looks.begin(); it != looks.end(); ++it) {
    QAction* action = findChild<QAction*>(it.key());
    if (!action) continue;
    action->setEnabled(it.value().Enabled && !action->property("qvtNotBuilt").toBool());
    // The painter's check mark is left out because it records whether the painter is armed;
    // FormatPainterClick and ApplyFormatPainter control it.
    if (action->isCheckable() && it.key() != QLatin1String("actFormatPainter")) action->setChecked(it.value().Checked);
    // Hiding applies to every action, but showing only to these two. An action hidden at load
    // therefore does not appear just because its look says visible; ApplyFeatures can still show
    // it.
    if (!it.value().Visible) action->setVisible(false);
    else if (it.key() == QLatin1String("actRedo") || it.key() == QLatin1String("actCompressPictures"))
      action->setVisible(true);
  }
  // Comes after the loop so that the feature rules have the last word on visibility.
  // OnControlsUpdate is raised inside it while fUpdating is still set, so a refresh requested by
  // that handler does nothing.
  ApplyFeatures();
  const bool html = state.Html && IsEditorReady();
  if (fFontSizeCombo) {
    const int size = html ? fHTMLEditor->FontSize() : 0;
    // Without a positive size the box is disabled but keeps its last text. The name box below
    // works the same way with an empty name.
    fFontSizeCombo->setEnabled(size > 0);
    if (size > 0) fFontSizeCombo->setCurrentText(QString::number(HtmlFontSizeToPoints(size)));
  }
  if (fFontNameCombo) {
    const QString name = html ? fHTMLEditor->FontName() : QString();
    fFontNameCombo->setEnabled(!name.isEmpty());
    if (!name.isEmpty()) fFontNameCombo->setCurrentText(name);
  }
  if (fFontColourButton) {
    fFontColourButton->setEnabled(html);
    fFontColourButton->setIcon(ColourSwatch(html ? fHTMLEditor->FontColor() : QColor()));
  }
  if (fBackColourButton) {
    fBackColourButton->setEnabled(html);
    fBackColourButton->setIcon(ColourSwatch(html ? fHTMLEditor->FontBackColor() : QColor()));
  }
}

void TfraEditor::SendActionListUpdate() {
  // The feature pass at the end of the refresh raises OnControlsUpdate.
  UpdateEditorButtons();
}

// Only actions named in the feature map are shown or hidden; the rest keep the visibility they
// had. The event is raised even when no action changed.
void TfraEditor::ApplyFeatures() {
  TFeatureContext context;
  context.HTMLMode = fHTMLMode;
  context.FieldGroups = fFieldGroups;
  context.StationeryFolderKnown = !EditorSettings().StationeryFolder.isEmpty();
  const QHash<QString, bool> shown = FeatureVisibility(fFeatures, context);
  for (auto it = shown.begin(); it != shown.end(); ++it)
    if (QAction* action = findChild<QAction*>(it.key())) action->setVisible(it.value());
  if (fEvents.OnControlsUpdate) fEvents.OnControlsUpdate(this);
}

// Returns true when the key is fully dealt with here. False does not mean that nothing happened:
// Ctrl+E, for example, triggers centring and still returns false.
bool TfraEditor::HtmlKeyPress(QKeyEvent* Key) {
  if (!fHTMLMode || !IsEditorReady() || fReadOnly) return false;
  // The keypad flag is masked out and tested apart. Otherwise Ctrl with the keypad's plus would
  // not equal plain Ctrl, and the picture shortcuts would never match.
  const Qt::KeyboardModifiers mods = Key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const bool keypad = Key->modifiers() & Qt::KeypadModifier;
  const int key = Key->key();
  const auto trigger = [this](const char* Name) {
    QAction* action = CommandAction(Name);
    // A disabled command is skipped, yet its case still returns its usual value, so Ctrl+B returns
    // true even when bold is unavailable.
    if (action && action->isEnabled()) action->trigger();
  };
  if (key == Qt::Key_Tab && mods == Qt::NoModifier) {
    // Blanks HTML would collapse into one: non-breaking ones keep the indent.
    DropSourceCache();
    fHTMLEditor->InsertHtml(QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;"));
    return true;
  }
  if (mods == Qt::ControlModifier) {
    switch (key) {
      case Qt::Key_Space: trigger("actRemoveFormat"); return true;
      case Qt::Key_B: trigger("actBold"); return true;
      case Qt::Key_I: trigger("actItalics"); return true;
      case Qt::Key_U: trigger("actUnderline"); return true;
      case Qt::Key_K: InsertLink(); return true;
      case Qt::Key_E: trigger("actAlignCenter"); return false;
      case Qt::Key_L: trigger("actAlignLeft"); return false;
      case Qt::Key_T: trigger("actIndent"); return false;
      case Qt::Key_BracketLeft: StepFontSize(-1); return false;
      case Qt::Key_BracketRight: StepFontSize(1); return false;
      // Only the keypad's plus and minus resize the picture; those of the main keyboard fall
      // through with false.
      case Qt::Key_Plus: if (keypad) trigger("actEnlargePicture"); return false;
      case Qt::Key_Minus: if (keypad) trigger("actReducePicture"); return false;
      default: break;
    }
  }
  if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
    if (keypad && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
      ScaleSelectedPicture(key == Qt::Key_Plus ? kEnlargeFastFactor : kReduceFastFactor);
      return true;
    }
    if (key == Qt::Key_T) trigger("actUnindent");
    else if (key == Qt::Key_L) trigger("actBullets");
  }
  return false;
}
