// The letter editor's actions, menus, command bars and layout.
#include "gui/importexport/letters/dlgLetterEditor.h"

#include <QAbstractTextDocumentLayout>
#include <QActionGroup>
#include <QBuffer>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentWriter>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/DialogHost.h"
#include "foundation/DebugLogHook.h"
#include "foundation/DesktopOpener.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "foundation/TextFiles.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DialogRoutines.h"
#include "gui/importexport/letters/FoldMarkOverlay.h"
#include "gui/importexport/letters/LabelSheetPanel.h"
#include "gui/importexport/letters/LetterMergeService.h"
#include "gui/importexport/letters/dlgLetterPrint.h"
#include "importexport/documents/MergeFields.h"
#include "importexport/documents/OfflineTextDocument.h"
#include "importexport/documents/RtfReader.h"
#include "importexport/documents/RtfWriter.h"
#include "importexport/letters/LabelDefFile.h"
#include "importexport/letters/LetterEditorTexts.h"
#include "importexport/letters/LetterOpenRules.h"
#include "messages/ConditionalText.h"
#include "messages/FieldDefaults.h"
#include "messages/MessageFile.h"
#include "messages/MessageFileReaders.h"
#include "messages/SpellCheckSettings.h"
#include "messages/SpellChecker.h"
#include "messages/SpellParser.h"
#include "gui/messages/LiveSpelling.h"
#include "gui/messages/frmSpellCheck.h"
#include "gui/messages/frmSpellOptions.h"
#include "messages/editor/personalization/PersonalizationMenu.h"
#include "gui/messages/personalization/dlgConditionalText.h"
#include "gui/messages/personalization/dlgPersonalizationFieldsSelect.h"
#include "gui/messages/personalization/dlgPersonalizationOptions.h"
#include "memberdb/MemberFilters.h"
#include "platform/AtomicFile.h"
#include "platform/ExclusiveFile.h"
#include "tasks/RecipientCount.h"
#include "tasks/RecipientFileDialogHooks.h"
#include "tasks/RecipientTexts.h"
#include "tasks/SendRecipientsHost.h"
#include "gui/tasks/SendRecipientsDialogs.h"
#include "gui/tasks/dlgSendRecipients.h"

namespace {

// Suggestions only: the size box in BuildRibbon is editable, so a size outside this list can be
// typed and is checked there.
const int kFontSizes[] = {8, 10, 12, 14, 18, 24, 36};
// BuildMenus turns each of these into one item of the Zoom menu, in this order, and hands the
// number itself to SetZoom.
const int kZoomPercents[] = {25, 50, 75, 100, 125, 150, 200};

// The owner becomes the QObject parent, so it deletes the action, and the findChildren loop in
// BuildActions reaches the action through it. The name is stored as the object name, which code
// can use to look the action up. An empty key leaves the action without a shortcut.
QAction* NewAction(QObject* Owner, const char* Name, const QString& Text, const QKeySequence& Key = {}) {
  auto* a = new QAction(Text, Owner);
  a->setObjectName(QLatin1String(Name));
  if (!Key.isEmpty()) a->setShortcut(Key);
  return a;
}

// Returns the same action so that it can wrap NewAction inside an assignment. Once an action is
// checkable, its triggered signal carries the new state, which is what the handlers with a bool On
// parameter receive.
QAction* Checkable(QAction* A) {
  A->setCheckable(true);
  return A;
}

// There is no default case, so a compiler that warns about unhandled enumerators will point here
// when a placement is added.
QString PlacementCaption(TImagePlacement P) {
  switch (P) {
    case TImagePlacement::EmbedInText: return QStringLiteral("Embed in text");
    case TImagePlacement::BesideText: return QStringLiteral("Beside text");
    case TImagePlacement::SurroundWithText: return QStringLiteral("Surround with text");
    case TImagePlacement::BehindText: return QStringLiteral("Behind text");
    case TImagePlacement::CenteredInPage: return QStringLiteral("Centered in page");
    case TImagePlacement::NoAlignment: return QStringLiteral("No alignment");
  }
  // Reached only for a value outside the cases above; the action would then have a blank caption.
  return QString();
}

}  // namespace

// ---- Building ----

void TdlgLetterEditor::BuildActions() {
  // The builders depend on one another. The text editor and the spell checker must exist before
  // this one runs, because signals are connected to and from them below. BuildMenus needs these
  // actions, BuildRibbon needs the Zoom menu and the spelling button made by BuildMenus, and
  // BuildLayout places the menu bar and the ribbon.
  actOpen = NewAction(this, "actOpen", QStringLiteral("Open..."), QKeySequence(Qt::CTRL | Qt::Key_O));
  actOpenTemplate = NewAction(this, "actOpenTemplate", QStringLiteral("Open Default Template"));
  actAlwaysShowTemplate = NewAction(this, "actAlwaysShowTemplate", AutoLoadTemplateCaption(true));
  actSave = NewAction(this, "actSave", QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
  actSaveAs = NewAction(this, "actSaveAs", QStringLiteral("Save as..."));
  actSaveAsTemplate = NewAction(this, "actSaveAsTemplate", QStringLiteral("Save as Default Template"));
  actPageSetup = NewAction(this, "actPageSetup", QStringLiteral("Page Setup..."));
  actExit = NewAction(this, "actExit", QStringLiteral("Exit"));
  actBold = Checkable(NewAction(this, "actBold", QStringLiteral("Bold"), QKeySequence(Qt::CTRL | Qt::Key_B)));
  actItalic = Checkable(NewAction(this, "actItalic", QStringLiteral("Italic"), QKeySequence(Qt::CTRL | Qt::Key_I)));
  actUnderline =
      Checkable(NewAction(this, "actUnderline", QStringLiteral("Underline"), QKeySequence(Qt::CTRL | Qt::Key_U)));
  actTextColor = NewAction(this, "actTextColor", QStringLiteral("Text Colour"));
  actFontDialog = NewAction(this, "actFontDialog", QStringLiteral("Font..."));
  actHighlight = NewAction(this, "actHighlight", QStringLiteral("Highlight"));
  actFontSmaller = NewAction(this, "actFontSmaller", QStringLiteral("Smaller Font"), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
  actFontLarger = NewAction(this, "actFontLarger", QStringLiteral("Larger Font"), QKeySequence(Qt::CTRL | Qt::Key_BracketRight));
  actPrint = NewAction(this, "actPrintLetters", QStringLiteral("Print Letters"), QKeySequence(Qt::CTRL | Qt::Key_P));
  actPreview = NewAction(this, "actPreview", QStringLiteral("Preview"));
  actCut = NewAction(this, "actCut", QStringLiteral("Cut"));
  actCopy = NewAction(this, "actCopy", QStringLiteral("Copy"));
  actPaste = NewAction(this, "actPaste", QStringLiteral("Paste"));
  actBullets = NewAction(this, "actBullets", QStringLiteral("Bullets"));
  actNumbering = NewAction(this, "actNumbering", QStringLiteral("Numbering"));
  actIndent = NewAction(this, "actIndent", QStringLiteral("Indent"));
  actOutdent = NewAction(this, "actOutdent", QStringLiteral("Outdent"));
  actAlignLeft = Checkable(NewAction(this, "actAlignLeft", QStringLiteral("Left")));
  actAlignCenter = Checkable(NewAction(this, "actAlignCenter", QStringLiteral("Center")));
  actAlignRight = Checkable(NewAction(this, "actAlignRight", QStringLiteral("Right")));
  actAlignJustify = Checkable(NewAction(this, "actAlignJustify", QStringLiteral("Justify")));
  actPersonalize = NewAction(this, "actPersonalize", QStringLiteral("Personalize"));
  actCustomText = NewAction(this, "actCustomText", QStringLiteral("Custom Text"));
  actPersonalizeOptions = NewAction(this, "actPersonalizeOptions", QStringLiteral("Options"));
  actPersonalizeHelp = NewAction(this, "actPersonalizeHelp", QStringLiteral("Help"));
  actInsertImage = NewAction(this, "actInsertImage", QStringLiteral("Image"));
  actInsertTable = NewAction(this, "actInsertTable", QStringLiteral("Table"));
  actInsertLine = NewAction(this, "actInsertLine", QStringLiteral("Line"));
  actCheckSpelling = NewAction(this, "actCheckSpelling", QStringLiteral("Check Spelling..."), QKeySequence(Qt::Key_F7));
  actLiveSpellCheck = Checkable(NewAction(this, "actLiveSpellCheck", QStringLiteral("Live Spell Checking")));
  actAutoCorrectText = Checkable(NewAction(this, "actAutoCorrectText", QStringLiteral("Auto-Correct Text")));
  actSpellingOptions = NewAction(this, "actSpellingOptions", QStringLiteral("Spelling Options..."));
  actFind = NewAction(this, "actFind", QStringLiteral("Find"), QKeySequence(Qt::CTRL | Qt::Key_F));
  actReplace = NewAction(this, "actReplace", QStringLiteral("Replace"), QKeySequence(Qt::CTRL | Qt::Key_H));
  actBackgroundColor = NewAction(this, "actBackgroundColor", QStringLiteral("Background Colour"));
  actAlignImage = NewAction(this, "actAlignImage", QStringLiteral("Align Image"));
  actPageBreak = NewAction(this, "actPageBreak", QStringLiteral("Page Break"));
  actInsertRow = NewAction(this, "actInsertRow", QStringLiteral("Insert Row"));
  actInsertColumn = NewAction(this, "actInsertColumn", QStringLiteral("Insert Column"));
  actDeleteRow = NewAction(this, "actDeleteRow", QStringLiteral("Delete Row"));
  actDeleteColumn = NewAction(this, "actDeleteColumn", QStringLiteral("Delete Column"));
  actCombineCells = NewAction(this, "actCombineCells", QStringLiteral("Combine Cells"));
  actSplitCells = NewAction(this, "actSplitCells", QStringLiteral("Split Cells"));
  actZoomFullPage = Checkable(NewAction(this, "actZoomFullPage", QStringLiteral("Full Page")));
  actZoomPageWidth = Checkable(NewAction(this, "actZoomPageWidth", QStringLiteral("Page Width")));
  actZoomNormal = Checkable(NewAction(this, "actZoomNormal", QStringLiteral("Normal")));
  actCentimeters = Checkable(NewAction(this, "actCentimeters", QStringLiteral("Centimeters")));
  actInches = Checkable(NewAction(this, "actInches", QStringLiteral("Inches")));
  actShowRuler = Checkable(NewAction(this, "actShowRuler", QStringLiteral("Rulers")));
  actShowMargins = Checkable(NewAction(this, "actShowMargins", QStringLiteral("Page Margins")));
  actShowFoldLine = Checkable(NewAction(this, "actShowFoldLine", QStringLiteral("Fold Line")));
  actShowChars = Checkable(NewAction(this, "actShowChars", QStringLiteral("Show Chars")));
  // An action group is exclusive by default, so checking one unit unchecks the other. The
  // alignment group below works the same way for its four actions.
  auto* units = new QActionGroup(this);
  units->addAction(actCentimeters);
  units->addAction(actInches);
  auto* alignment = new QActionGroup(this);
  for (QAction* a : {actAlignLeft, actAlignCenter, actAlignRight, actAlignJustify}) alignment->addAction(a);
  // Counts through the enum by number, so the placements must run from 0 without gaps and
  // NoAlignment must stay last. The position in actImagePlacements equals the enum value, and
  // BuildMenus relies on that when it indexes the list with CenteredInPage.
  for (int p = 0; p <= static_cast<int>(TImagePlacement::NoAlignment); ++p) {
    QAction* a = Checkable(new QAction(PlacementCaption(static_cast<TImagePlacement>(p)), this));
    a->setObjectName(QStringLiteral("actImagePlacement%1").arg(p));
    // The loop counter is captured by value, so each action keeps its own placement number after
    // the loop has moved on.
    connect(a, &QAction::triggered, this, [this, p] { SetImagePlacement(p); });
    actImagePlacements.append(a);
  }
  actSaveImage = NewAction(this, "actSaveImage", QStringLiteral("Save to File..."));
  // Adding the actions to the dialog itself keeps their shortcuts working while the toolbar that
  // shows them is on a hidden ribbon tab. The loop has to come after the last action is created,
  // as it handles just those that exist at this point; the percentage items that BuildMenus adds
  // later have no shortcut and do not need it.
  for (QAction* a : findChildren<QAction*>()) {
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
  }

  connect(actOpen, &QAction::triggered, this, [this] { OpenClick(); });
  connect(actOpenTemplate, &QAction::triggered, this, [this] { OpenDefaultTemplate(); });
  connect(actAlwaysShowTemplate, &QAction::triggered, this, [this] { ToggleAutoLoadTemplate(); });
  connect(actSave, &QAction::triggered, this, [this] { SaveClick(); });
  connect(actSaveAs, &QAction::triggered, this, [this] { SaveAsClick(); });
  connect(actSaveAsTemplate, &QAction::triggered, this, [this] { SaveAsDefaultTemplate(); });
  // The dialog edits the printer object held by the letter print dialog, so the chosen paper and
  // margins are the ones used there. After OK the view and the status line are refreshed, since
  // both can depend on the page; after Cancel nothing is touched.
  connect(actPageSetup, &QAction::triggered, this, [this] {
    QPageSetupDialog dialog(&LetterPrintDialog().Printer(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    ApplyViewOptions();
    UpdateCountStatus();
  });
  connect(actExit, &QAction::triggered, this, &QDialog::reject);
  // The handlers listen to triggered and not to toggled, because triggered is not sent when code
  // calls setChecked. Setting a button to match the text at the caret therefore does not format
  // that text. The format holds just the one property that changes, so merging it leaves font,
  // size and colour of the selection alone.
  connect(actBold, &QAction::triggered, this, [this](bool On) {
    QTextCharFormat f;
    f.setFontWeight(On ? QFont::Bold : QFont::Normal);
    MergeCharFormat(f);
  });
  connect(actItalic, &QAction::triggered, this, [this](bool On) {
    QTextCharFormat f;
    f.setFontItalic(On);
    MergeCharFormat(f);
  });
  connect(actUnderline, &QAction::triggered, this, [this](bool On) {
    QTextCharFormat f;
    f.setFontUnderline(On);
    MergeCharFormat(f);
  });
  connect(actTextColor, &QAction::triggered, this, [this] {
    const QColor c = QColorDialog::getColor(wpEditor->textColor(), this);
    // An invalid colour is how QColorDialog reports Cancel. The highlight and background handlers
    // test for it in the same way.
    if (!c.isValid()) return;
    QTextCharFormat f;
    f.setForeground(c);
    MergeCharFormat(f);
  });
  connect(actFontDialog, &QAction::triggered, this, [this] {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, wpEditor->currentCharFormat().font(), this);
    if (!ok) return;
    QTextCharFormat f;
    // With FontPropertiesSpecifiedOnly the format takes over just the properties that are
    // explicitly set on the returned font, so the merge does not overwrite others with default
    // values.
    f.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    MergeCharFormat(f);
  });
  connect(actHighlight, &QAction::triggered, this, [this] {
    const QColor c = QColorDialog::getColor(Qt::yellow, this);
    if (!c.isValid()) return;
    QTextCharFormat f;
    f.setBackground(c);
    MergeCharFormat(f);
  });
  connect(actBackgroundColor, &QAction::triggered, this, [this] {
    const QColor c = QColorDialog::getColor(Qt::white, this);
    if (!c.isValid()) return;
    // This is a paragraph format, unlike the highlight above: the colour fills the full width of
    // the paragraphs touched by the selection and not just the space behind the characters.
    QTextBlockFormat b;
    b.setBackground(c);
    wpEditor->textCursor().mergeBlockFormat(b);
  });
  connect(actFontSmaller, &QAction::triggered, this, [this] { ChangeFontSize(-1); });
  connect(actFontLarger, &QAction::triggered, this, [this] { ChangeFontSize(1); });
  connect(actPrint, &QAction::triggered, this, [this] {
    AddToDebugLog(QStringLiteral("tbitPrintClick"), QStringLiteral("Commence"));
    RunLetterMerge(*this, TLetterMergeCommand::Print);
  });
  // Print and preview share the same merge routine with this dialog as its first argument; the
  // command alone tells them apart.
  connect(actPreview, &QAction::triggered, this, [this] { RunLetterMerge(*this, TLetterMergeCommand::Preview); });
  connect(actCut, &QAction::triggered, wpEditor, &QTextEdit::cut);
  connect(actCopy, &QAction::triggered, wpEditor, &QTextEdit::copy);
  connect(actPaste, &QAction::triggered, wpEditor, &QTextEdit::paste);
  const auto list = [this](QTextListFormat::Style Style) {
    QTextCursor c = wpEditor->textCursor();
    // The list type is compared by style. Clicking Numbering in a bulleted paragraph does not
    // match, so the code falls through to createList and the paragraph moves into a new numbered
    // list.
    if (QTextList* l = c.currentList(); l && l->format().style() == Style) {
      QTextBlockFormat b = c.blockFormat();
      l->remove(c.block());
      b.setIndent(0);
      c.setBlockFormat(b);
      return;
    }
    c.createList(Style);
  };
  connect(actBullets, &QAction::triggered, this, [list] { list(QTextListFormat::ListDisc); });
  connect(actNumbering, &QAction::triggered, this, [list] { list(QTextListFormat::ListDecimal); });
  const auto indent = [this](int Delta) {
    QTextCursor c = wpEditor->textCursor();
    QTextBlockFormat b = c.blockFormat();
    // The indent level is kept at zero or above: Outdent on a paragraph at level 0 gives max(0, 0
    // - 1) = 0, while at level 2 it gives 1.
    b.setIndent(std::max(0, b.indent() + Delta));
    c.setBlockFormat(b);
  };
  connect(actIndent, &QAction::triggered, this, [indent] { indent(1); });
  connect(actOutdent, &QAction::triggered, this, [indent] { indent(-1); });
  // AlignAbsolute makes left and right mean the physical sides of the page. Without it Qt mirrors
  // the two in right-to-left paragraphs. Centre and justify have no side to mirror.
  const std::pair<QAction*, Qt::Alignment> aligns[] = {{actAlignLeft, Qt::AlignLeft | Qt::AlignAbsolute},
                                                       {actAlignCenter, Qt::AlignHCenter},
                                                       {actAlignRight, Qt::AlignRight | Qt::AlignAbsolute},
                                                       {actAlignJustify, Qt::AlignJustify}};
  // The alignment is copied into the lambda with a = a, because a structured binding cannot be
  // captured by its plain name before C++20, and a reference to the local array would dangle once
  // this method returns.
  for (const auto& [action, a] : aligns)
    connect(action, &QAction::triggered, this, [this, a = a] { wpEditor->setAlignment(a); });
  // PersonalizationGroups fills the list and returns the group flags, and both go to the prompt.
  // The text starts empty and is passed on without a test, so InsertPersonalizationText also
  // receives an empty string when the prompt supplies nothing. Custom Text follows the same path
  // with its own prompt.
  connect(actPersonalize, &QAction::triggered, this, [this] {
    QStringList list;
    const quint8 groups = PersonalizationGroups(list);
    QString text;
    PromptForPersonalizationField(this, groups, list, text);
    InsertPersonalizationText(text);
  });
  connect(actCustomText, &QAction::triggered, this, [this] {
    QStringList list;
    const quint8 groups = PersonalizationGroups(list);
    QString text;
    PromptForConditionalText(this, groups, list, text);
    InsertPersonalizationText(text);
  });
  connect(actPersonalizeOptions, &QAction::triggered, this, [this] {
    QStringList fields, defaults;
    GetPersonalizationFieldsUsedInMessage(fields, defaults);
    ShowPersonalizationSettings(this, PlainTextWithFields(), false);
  });
  connect(actPersonalizeHelp, &QAction::triggered, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index11.htm")); });
  connect(actInsertImage, &QAction::triggered, this, [this] {
    const QString file = SelectFileToOpen(QStringLiteral("Insert Image"),
                                          QStringLiteral("Images (*.png, *.jpg)|*.png;*.jpg;*.jpeg"), QString(), QString());
    if (file.isEmpty()) return;
    QImageReader reader(file);
    const QImage image = reader.read();
    // A null image means that the file could not be read or decoded. The check comes before the
    // document is changed, so a failed load leaves the letter as it was.
    if (image.isNull()) {
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Unable to load the file, %1.").arg(file), TMessageButtons::OK, this);
      return;
    }
    const QString name = QStringLiteral("image%1").arg(QRandomGenerator::global()->bounded(1000000));
    // The picture is stored in the document as a resource and the text refers to it by name. The
    // name in the image format must match this URL, or the editor finds no picture to draw.
    wpEditor->document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat f;
    f.setName(name);
    // The size is written into the format in pixels of the source picture, so a picture of 300 by
    // 200 pixels starts out as 300 by 200.
    f.setWidth(image.width());
    f.setHeight(image.height());
    wpEditor->textCursor().insertImage(f);
  });
  connect(actInsertTable, &QAction::triggered, this, [this] {
    QTextTableFormat f;
    f.setBorder(1);
    f.setCellPadding(3);
    f.setCellSpacing(0);
    wpEditor->textCursor().insertTable(2, 2, f);
  });
  connect(actInsertLine, &QAction::triggered, this, [this] { wpEditor->textCursor().insertHtml(QStringLiteral("<hr/>")); });
  connect(actPageBreak, &QAction::triggered, this, [this] {
    // Starts from the current paragraph's format so that the new paragraph keeps its alignment and
    // indent. The break belongs to the new paragraph: text after the caret moves into it and so
    // begins the next page.
    QTextBlockFormat b = wpEditor->textCursor().blockFormat();
    b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    wpEditor->textCursor().insertBlock(b);
  });
  connect(actCheckSpelling, &QAction::triggered, this, [this] {
    AddToDebugLog(QStringLiteral("CheckSpelling"), QStringLiteral("Start"));
    // Execute runs the whole check on the live document. Cancelled is the one result that
    // suppresses the completion message.
    const bool stopped = TfrmSpellCheck::Execute(*fSpell, wpEditor->document(), this) == TSpellCheckResult::Cancelled;
    AddToDebugLog(QStringLiteral("CheckSpelling"), QStringLiteral("End"));
    if (!stopped)
      ShowUserMessage(TMessageKind::Information, QStringLiteral("The spelling check is complete."), TMessageButtons::OK, this);
  });
  connect(actLiveSpellCheck, &QAction::triggered, this, [this](bool On) { fSpell->SetLiveSpelling(On); });
  connect(actAutoCorrectText, &QAction::triggered, this, [this](bool On) { fSpell->SetLiveCorrect(On); });
  connect(actSpellingOptions, &QAction::triggered, this, [this] { TfrmSpellOptions::Execute(*fSpell, this); });
  // Keeps the two check marks in step when the options change elsewhere, for example in the
  // spelling options window. Calling setChecked does not send triggered, so this does not call
  // back into the spell checker and cannot loop.
  connect(fSpell, &TSpellChecker::LiveOptionsChanged, this, [this] {
    actLiveSpellCheck->setChecked(fSpell->LiveSpelling());
    actAutoCorrectText->setChecked(fSpell->LiveCorrect());
  });
  connect(actFind, &QAction::triggered, this, [this] {
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Find"), QStringLiteral("Find what:"),
                                               QLineEdit::Normal, QString(), &ok);
    if (ok && !text.isEmpty()) FindText(text);
  });
  connect(actReplace, &QAction::triggered, this, [this] {
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Replace"), QStringLiteral("Find what:"),
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok || text.isEmpty()) return;
    const QString with = QInputDialog::getText(this, QStringLiteral("Replace"), QStringLiteral("Replace with:"),
                                               QLineEdit::Normal, QString(), &ok);
    // Only Cancel stops the replacement here. An empty replacement is accepted and deletes each
    // match.
    if (!ok) return;
    // The new cursor stands at the start of the document, so the whole letter is searched wherever
    // the caret is. The edit block turns all replacements into a single undo step.
    QTextCursor c(wpEditor->document());
    c.beginEditBlock();
    // After insertText the cursor stands behind the new text with nothing selected, and the next
    // search starts there, so inserted text is not searched again. Replacing "a" with "aa" in
    // "aba" gives "aaba", continues at position 2, finds the last "a" and ends with "aabaa". No
    // find flags are passed, so upper and lower case match each other.
    for (QTextCursor f = wpEditor->document()->find(text, c); !f.isNull(); f = wpEditor->document()->find(text, f))
      f.insertText(with);
    c.endEditBlock();
  });
  connect(actInsertRow, &QAction::triggered, this, [this] {
    // currentTable is null when the caret is outside a table, which makes the table commands do
    // nothing there. The row index is raised by one to insert below the caret: from row 0 the new
    // row becomes row 1. Insert Column likewise adds to the far side of the current column.
    if (QTextTable* t = wpEditor->textCursor().currentTable()) t->insertRows(t->cellAt(wpEditor->textCursor()).row() + 1, 1);
  });
  connect(actInsertColumn, &QAction::triggered, this, [this] {
    if (QTextTable* t = wpEditor->textCursor().currentTable())
      t->insertColumns(t->cellAt(wpEditor->textCursor()).column() + 1, 1);
  });
  connect(actDeleteRow, &QAction::triggered, this, [this] {
    if (QTextTable* t = wpEditor->textCursor().currentTable()) t->removeRows(t->cellAt(wpEditor->textCursor()).row(), 1);
  });
  connect(actDeleteColumn, &QAction::triggered, this, [this] {
    if (QTextTable* t = wpEditor->textCursor().currentTable())
      t->removeColumns(t->cellAt(wpEditor->textCursor()).column(), 1);
  });
  connect(actCombineCells, &QAction::triggered, this, [this] {
    // The cells to merge come from the cursor's selection, so a caret without selected cells
    // merges nothing.
    if (QTextTable* t = wpEditor->textCursor().currentTable()) t->mergeCells(wpEditor->textCursor());
  });
  connect(actSplitCells, &QAction::triggered, this, [this] {
    const QTextCursor c = wpEditor->textCursor();
    if (QTextTable* t = c.currentTable()) {
      const QTextTableCell cell = t->cellAt(c);
      // Reduces the cell to a span of one row and one column, which undoes an earlier merge: a
      // cell spanning two columns becomes two cells again. Qt can split only cells that span
      // several rows or columns, so an ordinary cell stays whole.
      t->splitCell(cell.row(), cell.column(), 1, 1);
    }
  });
  connect(actZoomNormal, &QAction::triggered, this, [this] { SetZoom(lzNormal); });
  connect(actZoomPageWidth, &QAction::triggered, this, [this] { SetZoom(lzPageWidth); });
  connect(actZoomFullPage, &QAction::triggered, this, [this] { SetZoom(lzFullPage); });
  connect(actCentimeters, &QAction::triggered, this, [this] { SetUseInches(false); });
  connect(actInches, &QAction::triggered, this, [this] { SetUseInches(true); });
  connect(actShowRuler, &QAction::triggered, this, [this](bool On) { fSettings.ShowRuler = On; });
  connect(actShowMargins, &QAction::triggered, this, [this](bool On) {
    fSettings.ShowMargins = On;
    ApplyViewOptions();
  });
  connect(actShowFoldLine, &QAction::triggered, this, [this](bool On) {
    fSettings.ShowFoldLine = On;
    // The fold line has its own update, so the other view options are not applied again.
    UpdateFoldMark();
  });
  connect(actShowChars, &QAction::triggered, this, [this](bool On) {
    fSettings.ShowSpecialChars = On;
    ApplyViewOptions();
  });
  connect(actSaveImage, &QAction::triggered, this, [this] { SaveImageToFile(); });
}

// The menu bar is only created and filled here; BuildLayout puts it into the window. The menus
// made in this method without a place in that bar are attached to actions and buttons or opened as
// popups.
void TdlgLetterEditor::BuildMenus() {
  mnuMain = new QMenuBar(this);
  mnuMain->setObjectName(QStringLiteral("mnuMain"));
  mnuFile = mnuMain->addMenu(QStringLiteral("&File"));
  mnuFile->setObjectName(QStringLiteral("mnuFile"));
  mnuFile->addAction(actOpen);
  mnuFile->addSeparator();
  mnuFile->addAction(actOpenTemplate);
  mnuFile->addAction(actAlwaysShowTemplate);
  mnuFile->addSeparator();
  mnuFile->addAction(actSave);
  mnuFile->addAction(actSaveAs);
  mnuFile->addAction(actSaveAsTemplate);
  mnuFile->addSeparator();
  mnuFile->addAction(actPageSetup);
  mnuRecent = mnuFile->addMenu(QStringLiteral("Recent Messages"));
  mnuRecent->setObjectName(QStringLiteral("mnuRecent"));
  mnuFile->addSeparator();
  mnuFile->addAction(actExit);
  // The callback is optional; when it is not set the submenu stays empty. The owner of the context
  // fills the menu and is given a function to run with the chosen item, so the list of messages
  // stays outside this class.
  if (fContext.FillRecentMessages) fContext.FillRecentMessages(mnuRecent, [this](QAction* Item) { RecentClicked(Item); });

  mnuPersonalize = new QMenu(this);
  mnuPersonalize->setObjectName(QStringLiteral("mnuPersonalize"));
  // The field entries are built each time the menu is about to open, not once here, so they can
  // follow changes made to the fields in the meantime.
  connect(mnuPersonalize, &QMenu::aboutToShow, this, [this] { BuildFieldMenu(); });
  actPersonalize->setMenu(mnuPersonalize);
  auto* spelling = new QMenu(this);
  spelling->addAction(actCheckSpelling);
  spelling->addAction(actLiveSpellCheck);
  spelling->addAction(actAutoCorrectText);
  spelling->addAction(actSpellingOptions);
  mnuImage = new QMenu(this);
  mnuImage->setObjectName(QStringLiteral("mnuImage"));
  for (QAction* a : actImagePlacements) mnuImage->addAction(a);
  mnuImage->addSeparator();
  mnuImage->addAction(actSaveImage);
  // The centred placement is hidden and not removed, so that positions in the list still equal the
  // enum values.
  actImagePlacements[static_cast<int>(TImagePlacement::CenteredInPage)]->setVisible(false);
  connect(actAlignImage, &QAction::triggered, this, [this] {
    // The menu opens at the mouse pointer because the command can be started from a toolbar and
    // has no position of its own.
    ShowImageMenu(QCursor::pos(), true);
  });
  mnuZoom = new QMenu(QStringLiteral("Zoom"), this);
  mnuZoom->setObjectName(QStringLiteral("mnuZoom"));
  // One exclusive group spans the percentages and the three named zoom actions, so checking 150%
  // unchecks Page Width although the two are shown in different places.
  auto* zoomGroup = new QActionGroup(this);
  for (int percent : kZoomPercents) {
    // Only %1 is replaced and the second percent sign stays as text, so 75 becomes "75%".
    QAction* a = Checkable(mnuZoom->addAction(QStringLiteral("%1%").arg(percent)));
    // The plain number is kept with the item, so it can be matched to a zoom value without reading
    // the caption.
    a->setData(percent);
    zoomGroup->addAction(a);
    connect(a, &QAction::triggered, this, [this, percent] { SetZoom(percent); });
  }
  for (QAction* a : {actZoomNormal, actZoomPageWidth, actZoomFullPage}) zoomGroup->addAction(a);
  auto* spellButton = new QToolButton(this);
  // BuildRibbon finds the button by this name to place it on the Home tab, so the two strings must
  // change together.
  spellButton->setObjectName(QStringLiteral("btnSpelling"));
  spellButton->setDefaultAction(actCheckSpelling);
  spellButton->setMenu(spelling);
  // Clicking the button itself starts the spelling check; the arrow beside it opens the menu with
  // the other spelling commands.
  spellButton->setPopupMode(QToolButton::MenuButtonPopup);
  spellButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

// Must run after BuildMenus, which creates the Zoom menu and the spelling button used below. The
// toolbars show the same action objects as the menus, so enabled and checked states agree without
// extra code.
void TdlgLetterEditor::BuildRibbon() {
  tabRibbon = new QTabWidget(this);
  tabRibbon->setObjectName(QStringLiteral("tabRibbon"));
  const auto bar = [this](const char* Name) {
    auto* t = new QToolBar(tabRibbon);
    t->setObjectName(QLatin1String(Name));
    t->setToolButtonStyle(Qt::ToolButtonTextOnly);
    t->setIconSize(QSize(12, 12));
    return t;
  };
  tbHome = bar("tbHome");
  cmbFontName = new QFontComboBox(tbHome);
  cmbFontName->setObjectName(QStringLiteral("cmbFontName"));
  cmbFontSize = new QComboBox(tbHome);
  cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
  cmbFontSize->setEditable(true);
  for (int s : kFontSizes) cmbFontSize->addItem(QString::number(s));
  tbHome->addWidget(cmbFontName);
  tbHome->addWidget(cmbFontSize);
  for (QAction* a : {actBold, actItalic, actUnderline, actHighlight, actTextColor, actFontDialog}) tbHome->addAction(a);
  tbHome->addSeparator();
  tbHome->addAction(actPrint);
  tbHome->addAction(actPreview);
  tbHome->addSeparator();
  for (QAction* a : {actCut, actCopy, actPaste}) tbHome->addAction(a);
  // The second row of the Home tab: paragraphs, personalization, inserting, spelling and find.
  QToolBar* insertRow = bar("tbHomeInsert");
  for (QAction* a : {actBullets, actNumbering, actOutdent, actIndent, actAlignLeft, actAlignCenter, actAlignRight,
                     actAlignJustify})
    insertRow->addAction(a);
  insertRow->addSeparator();
  for (QAction* a : {actPersonalize, actCustomText, actPersonalizeOptions, actPersonalizeHelp}) insertRow->addAction(a);
  insertRow->addSeparator();
  for (QAction* a : {actInsertImage, actInsertTable, actInsertLine}) insertRow->addAction(a);
  insertRow->addWidget(findChild<QToolButton*>(QStringLiteral("btnSpelling")));
  insertRow->addAction(actFind);
  insertRow->addAction(actReplace);
  // The toolbar creates this button when the action is added, so it can be looked up only
  // afterwards. With this popup mode a click opens the field prompt, while the arrow opens the
  // field menu attached to the action in BuildMenus.
  if (auto* b = qobject_cast<QToolButton*>(insertRow->widgetForAction(actPersonalize)))
    b->setPopupMode(QToolButton::MenuButtonPopup);
  // A tab holds a single widget, so the two toolbars of the Home tab are stacked in a container
  // without margins or spacing.
  auto* home = new QWidget(tabRibbon);
  auto* homeRows = new QVBoxLayout(home);
  homeRows->setContentsMargins(0, 0, 0, 0);
  homeRows->setSpacing(0);
  homeRows->addWidget(tbHome);
  homeRows->addWidget(insertRow);

  tbFormat = bar("tbFormat");
  tbFormat->addAction(actBackgroundColor);
  tbFormat->addAction(actAlignImage);
  tbFormat->addAction(actPageBreak);
  cmbStyles = new QComboBox(tbFormat);
  cmbStyles->setObjectName(QStringLiteral("cmbStyles"));
  tbFormat->addWidget(cmbStyles);

  tbTable = bar("tbTable");
  for (QAction* a : {actInsertRow, actInsertColumn, actDeleteRow, actDeleteColumn, actCombineCells, actSplitCells})
    tbTable->addAction(a);

  tbView = bar("tbView");
  auto* zoomButton = new QToolButton(tbView);
  zoomButton->setObjectName(QStringLiteral("btnZoom"));
  zoomButton->setText(QStringLiteral("Zoom"));
  zoomButton->setMenu(mnuZoom);
  zoomButton->setPopupMode(QToolButton::InstantPopup);
  tbView->addWidget(zoomButton);
  for (QAction* a : {actZoomFullPage, actZoomPageWidth, actZoomNormal}) tbView->addAction(a);
  tbView->addSeparator();
  tbView->addAction(actCentimeters);
  tbView->addAction(actInches);
  tbView->addSeparator();
  for (QAction* a : {actShowRuler, actShowMargins, actShowFoldLine, actShowChars}) tbView->addAction(a);

  tabRibbon->addTab(home, QStringLiteral("Home"));
  tabRibbon->addTab(tbFormat, QStringLiteral("Format"));
  tabRibbon->addTab(tbTable, QStringLiteral("Table"));
  tabRibbon->addTab(tbView, QStringLiteral("View"));
  // Limits the ribbon to the height its pages ask for, leaving extra window height to the editor.
  // It has to follow the addTab calls, because the size hint depends on the pages.
  tabRibbon->setMaximumHeight(tabRibbon->sizeHint().height());

  connect(cmbFontName, &QFontComboBox::currentFontChanged, this, [this](const QFont& Font) {
    // This signal is also sent when code changes the font shown in the box. Without the flag,
    // showing the font at the caret would write that font back into the text.
    if (fUpdatingToolbar) return;
    QTextCharFormat f;
    f.setFontFamilies({Font.family()});
    MergeCharFormat(f);
  });
  connect(cmbFontSize, &QComboBox::textActivated, this, [this](const QString& Text) {
    if (fUpdatingToolbar) return;
    bool ok = false;
    const double size = Text.toDouble(&ok);
    if (!ok || size <= 0 || size > 1638) {
      UpdateToolbar();
      return;
    }
    QTextCharFormat f;
    f.setFontPointSize(size);
    MergeCharFormat(f);
  });
  // The activated signal comes from a choice by the user and not from code that fills the list or
  // sets the current entry, so no guard flag is needed here.
  connect(cmbStyles, &QComboBox::activated, this, [this](int Index) { ApplyStyle(Index); });
}

void TdlgLetterEditor::BuildLayout() {
  btnPrintFor = new QPushButton(QStringLiteral("Print For..."), this);
  btnPrintFor->setObjectName(QStringLiteral("btnPrintFor"));
  edtRecipients = new QLineEdit(this);
  edtRecipients->setObjectName(QStringLiteral("edtRecipients"));
  // The recipients are display text; they are chosen through the button beside the field.
  edtRecipients->setReadOnly(true);
  connect(btnPrintFor, &QPushButton::clicked, this, [this] { btnPrintForClick(); });
  pnlLabel = new TLabelSheetPanel(this);
  pnlLabel->OnSheetChanged = [this] { SheetChanged(); };
  pnlLabel->OnCountsChanged = [this] {
    // Counts reported before the dialog is shown, or while it is hidden, do not update the status
    // line.
    if (isVisible()) UpdateCountStatus();
  };
  splLabel = new QSplitter(Qt::Horizontal, this);
  splLabel->setObjectName(QStringLiteral("splLabel"));
  // The order fixes the indexes used below: the panel is 0 and the editor is 1. The splitter also
  // becomes the parent of both widgets.
  splLabel->addWidget(pnlLabel);
  splLabel->addWidget(wpEditor);
  // The editor takes the extra width when the window grows, and the panel does not stretch.
  splLabel->setStretchFactor(1, 1);
  splLabel->setChildrenCollapsible(false);
  // Handle 1 lies between the two widgets and exists only once both have been added; handle 0 is
  // always hidden in Qt.
  splLabel->handle(1)->setEnabled(false);  // the panel's splitter cannot be dragged
  sbStatus = new QStatusBar(this);
  sbStatus->setObjectName(QStringLiteral("sbStatus"));
  sbStatus->setSizeGripEnabled(false);
  lblCountStatus = new QLabel(sbStatus);
  lblCountStatus->setObjectName(QStringLiteral("lblCountStatus"));
  lblCaretStatus = new QLabel(sbStatus);
  lblCaretStatus->setObjectName(QStringLiteral("lblCaretStatus"));
  // The width is measured from a long sample text, so the label does not grow and shrink while the
  // page and line numbers change with the caret.
  lblCaretStatus->setMinimumWidth(lblCaretStatus->fontMetrics().horizontalAdvance(QStringLiteral("Page 000 of 000, Line 00000")));
  sbStatus->addWidget(lblCountStatus, 1);
  // A permanent widget sits at the right end and is not covered by temporary status messages,
  // unlike the count label on the left.
  sbStatus->addPermanentWidget(lblCaretStatus);
  auto* forRow = new QHBoxLayout;
  forRow->addWidget(btnPrintFor);
  forRow->addWidget(edtRecipients, 1);
  auto* layout = new QVBoxLayout(this);
  // A QDialog has no menu bar area of its own, so the layout reserves the space above its contents
  // for it.
  layout->setMenuBar(mnuMain);
  layout->addWidget(tabRibbon);
  layout->addLayout(forRow);
  layout->addWidget(splLabel, 1);
  layout->addWidget(sbStatus);
  // The editor starts without the label panel. Hiding it explicitly matters, because showing the
  // dialog would otherwise show the panel along with the other children.
  pnlLabel->hide();
}
