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
#include "messages/editor/LiveSpelling.h"
#include "messages/editor/frmSpellCheck.h"
#include "messages/editor/frmSpellOptions.h"
#include "messages/editor/personalization/PersonalizationMenu.h"
#include "messages/editor/personalization/dlgConditionalText.h"
#include "messages/editor/personalization/dlgPersonalizationFieldsSelect.h"
#include "messages/editor/personalization/dlgPersonalizationOptions.h"
#include "memberdb/MemberFilters.h"
#include "platform/AtomicFile.h"
#include "platform/ExclusiveFile.h"
#include "tasks/RecipientCount.h"
#include "tasks/RecipientFileDialogHooks.h"
#include "tasks/RecipientTexts.h"
#include "tasks/SendRecipientsHost.h"
#include "tasks/SendRecipientsDialogs.h"
#include "tasks/dlgSendRecipients.h"

namespace {

const QString kLetterTemplate = QStringLiteral("LetterTemplate.rtf");
const QString kLabelTemplate = QStringLiteral("LabelTemplate.rtf");
const QString kUserStyles = QStringLiteral("UserStyles.xcss");
const QString kDefaultStyles = QStringLiteral("DefaultStyles.xcss");
const QString kLabelDefsFile = QStringLiteral("Labels.ddt");
const QString kHelpTopic = QStringLiteral("Printing_Letters_and_Labels.htm");
constexpr int kImagePlacementProperty = QTextFormat::UserProperty + 2;
constexpr int kPixelsPerInch = 96;
constexpr int kConversionNameTries = 20;
constexpr qint64 kMaxLoadedFileBytes = kMaxRtfBytes;
const int kFontSizes[] = {8, 10, 12, 14, 18, 24, 36};
const int kZoomPercents[] = {25, 50, 75, 100, 125, 150, 200};

QAction* NewAction(QObject* Owner, const char* Name, const QString& Text, const QKeySequence& Key = {}) {
  auto* a = new QAction(Text, Owner);
  a->setObjectName(QLatin1String(Name));
  if (!Key.isEmpty()) a->setShortcut(Key);
  return a;
}

QAction* Checkable(QAction* A) {
  A->setCheckable(true);
  return A;
}

QString PlacementCaption(TImagePlacement P) {
  switch (P) {
    case TImagePlacement::EmbedInText: return QStringLiteral("Embed in text");
    case TImagePlacement::BesideText: return QStringLiteral("Beside text");
    case TImagePlacement::SurroundWithText: return QStringLiteral("Surround with text");
    case TImagePlacement::BehindText: return QStringLiteral("Behind text");
    case TImagePlacement::CenteredInPage: return QStringLiteral("Centered in page");
    case TImagePlacement::NoAlignment: return QStringLiteral("No alignment");
  }
  return QString();
}

double ToPixels(double Value, bool Inches) { return (Inches ? Value : Value / kCentimetresPerInch) * kPixelsPerInch; }

// The image format under or just before the cursor; invalid when none.
QTextImageFormat ImageAt(const QTextCursor& Cursor) {
  QTextCursor c = Cursor;
  if (!c.hasSelection()) c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
  QTextCharFormat f = c.charFormat();
  if (!f.isImageFormat()) {
    c = Cursor;
    f = c.charFormat();
  }
  return f.isImageFormat() ? f.toImageFormat() : QTextImageFormat();
}

// Selects the image character at or after Cursor's position.
bool SelectImage(QTextCursor& Cursor) {
  QTextCursor c = Cursor;
  c.clearSelection();
  c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
  if (c.charFormat().isImageFormat() || c.selectedText() == QString(QChar::ObjectReplacementCharacter)) {
    if (!c.charFormat().isImageFormat()) return false;
    Cursor = c;
    return true;
  }
  c = Cursor;
  c.clearSelection();
  if (c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor) && c.charFormat().isImageFormat()) {
    Cursor = c;
    return true;
  }
  return false;
}

}  // namespace

TdlgLetterEditor::TdlgLetterEditor(TLetterEditorContext Context, QWidget* Owner)
    : QDialog(Owner), fContext(std::move(Context)) {
  setObjectName(QStringLiteral("dlgLetterEditor"));
  setWindowTitle(QStringLiteral("Letter Editor"));
  setSizeGripEnabled(true);
  wpEditor = new QTextEdit(this);
  wpEditor->setObjectName(QStringLiteral("wpEditor"));
  auto* content = new TOfflineTextDocument(wpEditor);
  wpEditor->setDocument(content);
  RegisterMergeFields(*content);
  wpEditor->setAcceptRichText(true);
  wpEditor->viewport()->installEventFilter(this);
  wpEditor->setContextMenuPolicy(Qt::DefaultContextMenu);
  pnlFoldMark = new TFoldMarkOverlay(wpEditor);
  pnlFoldMark->hide();
  fSheetDocument = new TOfflineTextDocument(this);
  fSheetDocument->setObjectName(QStringLiteral("wpSheet"));
  RegisterMergeFields(*fSheetDocument);

  fSpell = new TSpellChecker(this);
  fSpell->setObjectName(QStringLiteral("AddictSpell"));
  fSpell->AddCustomIgnore(std::make_unique<TSpellCheckIgnorePersonalizationField>());
  new TLiveSpellHighlighter(wpEditor->document(), fSpell);
  new TLiveCorrector(wpEditor, fSpell);

  BuildActions();
  BuildMenus();
  BuildRibbon();
  BuildLayout();
  connect(wpEditor, &QTextEdit::cursorPositionChanged, this, [this] {
    if (fMerging) return;
    UpdateToolbar();
    UpdateCaretStatus();
  });
  connect(wpEditor, &QTextEdit::currentCharFormatChanged, this, [this](const QTextCharFormat& Format) {
    // Text typed after a field is text, not part of the field.
    if (IsMergeField(Format)) {
      wpEditor->setCurrentCharFormat(WithoutMergeField(Format));
      return;
    }
    if (!fMerging) UpdateToolbar();
  });
  resize(900, 680);
  UpdateToolbar();
}

TdlgLetterEditor::~TdlgLetterEditor() = default;

// ---- Building ----

void TdlgLetterEditor::BuildActions() {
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
  auto* units = new QActionGroup(this);
  units->addAction(actCentimeters);
  units->addAction(actInches);
  auto* alignment = new QActionGroup(this);
  for (QAction* a : {actAlignLeft, actAlignCenter, actAlignRight, actAlignJustify}) alignment->addAction(a);
  for (int p = 0; p <= static_cast<int>(TImagePlacement::NoAlignment); ++p) {
    QAction* a = Checkable(new QAction(PlacementCaption(static_cast<TImagePlacement>(p)), this));
    a->setObjectName(QStringLiteral("actImagePlacement%1").arg(p));
    connect(a, &QAction::triggered, this, [this, p] { SetImagePlacement(p); });
    actImagePlacements.append(a);
  }
  actSaveImage = NewAction(this, "actSaveImage", QStringLiteral("Save to File..."));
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
  connect(actPageSetup, &QAction::triggered, this, [this] {
    QPageSetupDialog dialog(&LetterPrintDialog().Printer(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    ApplyViewOptions();
    UpdateCountStatus();
  });
  connect(actExit, &QAction::triggered, this, &QDialog::reject);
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
  connect(actPreview, &QAction::triggered, this, [this] { RunLetterMerge(*this, TLetterMergeCommand::Preview); });
  connect(actCut, &QAction::triggered, wpEditor, &QTextEdit::cut);
  connect(actCopy, &QAction::triggered, wpEditor, &QTextEdit::copy);
  connect(actPaste, &QAction::triggered, wpEditor, &QTextEdit::paste);
  const auto list = [this](QTextListFormat::Style Style) {
    QTextCursor c = wpEditor->textCursor();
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
    b.setIndent(std::max(0, b.indent() + Delta));
    c.setBlockFormat(b);
  };
  connect(actIndent, &QAction::triggered, this, [indent] { indent(1); });
  connect(actOutdent, &QAction::triggered, this, [indent] { indent(-1); });
  const std::pair<QAction*, Qt::Alignment> aligns[] = {{actAlignLeft, Qt::AlignLeft | Qt::AlignAbsolute},
                                                       {actAlignCenter, Qt::AlignHCenter},
                                                       {actAlignRight, Qt::AlignRight | Qt::AlignAbsolute},
                                                       {actAlignJustify, Qt::AlignJustify}};
  for (const auto& [action, a] : aligns)
    connect(action, &QAction::triggered, this, [this, a = a] { wpEditor->setAlignment(a); });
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
    if (image.isNull()) {
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Unable to load the file, %1.").arg(file), TMessageButtons::OK, this);
      return;
    }
    const QString name = QStringLiteral("image%1").arg(QRandomGenerator::global()->bounded(1000000));
    wpEditor->document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat f;
    f.setName(name);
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
    QTextBlockFormat b = wpEditor->textCursor().blockFormat();
    b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    wpEditor->textCursor().insertBlock(b);
  });
  connect(actCheckSpelling, &QAction::triggered, this, [this] {
    AddToDebugLog(QStringLiteral("CheckSpelling"), QStringLiteral("Start"));
    const bool stopped = TfrmSpellCheck::Execute(*fSpell, wpEditor->document(), this) == TSpellCheckResult::Cancelled;
    AddToDebugLog(QStringLiteral("CheckSpelling"), QStringLiteral("End"));
    if (!stopped)
      ShowUserMessage(TMessageKind::Information, QStringLiteral("The spelling check is complete."), TMessageButtons::OK, this);
  });
  connect(actLiveSpellCheck, &QAction::triggered, this, [this](bool On) { fSpell->SetLiveSpelling(On); });
  connect(actAutoCorrectText, &QAction::triggered, this, [this](bool On) { fSpell->SetLiveCorrect(On); });
  connect(actSpellingOptions, &QAction::triggered, this, [this] { TfrmSpellOptions::Execute(*fSpell, this); });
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
    if (!ok) return;
    QTextCursor c(wpEditor->document());
    c.beginEditBlock();
    for (QTextCursor f = wpEditor->document()->find(text, c); !f.isNull(); f = wpEditor->document()->find(text, f))
      f.insertText(with);
    c.endEditBlock();
  });
  connect(actInsertRow, &QAction::triggered, this, [this] {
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
    if (QTextTable* t = wpEditor->textCursor().currentTable()) t->mergeCells(wpEditor->textCursor());
  });
  connect(actSplitCells, &QAction::triggered, this, [this] {
    const QTextCursor c = wpEditor->textCursor();
    if (QTextTable* t = c.currentTable()) {
      const QTextTableCell cell = t->cellAt(c);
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
    UpdateFoldMark();
  });
  connect(actShowChars, &QAction::triggered, this, [this](bool On) {
    fSettings.ShowSpecialChars = On;
    ApplyViewOptions();
  });
  connect(actSaveImage, &QAction::triggered, this, [this] { SaveImageToFile(); });
}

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
  if (fContext.FillRecentMessages) fContext.FillRecentMessages(mnuRecent, [this](QAction* Item) { RecentClicked(Item); });

  mnuPersonalize = new QMenu(this);
  mnuPersonalize->setObjectName(QStringLiteral("mnuPersonalize"));
  connect(mnuPersonalize, &QMenu::aboutToShow, this, [this] { BuildFieldMenu(); });
  actPersonalize->setMenu(mnuPersonalize);
  auto* spelling = new QMenu(this);
  spelling->addAction(actCheckSpelling);
  spelling->addAction(actLiveSpellCheck);
  spelling->addAction(actAutoCorrectText);
  spelling->addAction(actSpellingOptions);
  actCheckSpelling->setMenu(nullptr);
  mnuImage = new QMenu(this);
  mnuImage->setObjectName(QStringLiteral("mnuImage"));
  for (QAction* a : actImagePlacements) mnuImage->addAction(a);
  mnuImage->addSeparator();
  mnuImage->addAction(actSaveImage);
  actImagePlacements[static_cast<int>(TImagePlacement::CenteredInPage)]->setVisible(false);
  connect(actAlignImage, &QAction::triggered, this, [this] {
    ShowImageMenu(QCursor::pos(), true);
  });
  mnuZoom = new QMenu(QStringLiteral("Zoom"), this);
  mnuZoom->setObjectName(QStringLiteral("mnuZoom"));
  auto* zoomGroup = new QActionGroup(this);
  for (int percent : kZoomPercents) {
    QAction* a = Checkable(mnuZoom->addAction(QStringLiteral("%1%").arg(percent)));
    a->setData(percent);
    zoomGroup->addAction(a);
    connect(a, &QAction::triggered, this, [this, percent] { SetZoom(percent); });
  }
  for (QAction* a : {actZoomNormal, actZoomPageWidth, actZoomFullPage}) zoomGroup->addAction(a);
  auto* spellButton = new QToolButton(this);
  spellButton->setObjectName(QStringLiteral("btnSpelling"));
  spellButton->setDefaultAction(actCheckSpelling);
  spellButton->setMenu(spelling);
  spellButton->setPopupMode(QToolButton::MenuButtonPopup);
  spellButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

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
  if (auto* b = qobject_cast<QToolButton*>(insertRow->widgetForAction(actPersonalize)))
    b->setPopupMode(QToolButton::MenuButtonPopup);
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
  tabRibbon->setMaximumHeight(tabRibbon->sizeHint().height());

  connect(cmbFontName, &QFontComboBox::currentFontChanged, this, [this](const QFont& Font) {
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
  connect(cmbStyles, &QComboBox::activated, this, [this](int Index) { ApplyStyle(Index); });
}

void TdlgLetterEditor::BuildLayout() {
  btnPrintFor = new QPushButton(QStringLiteral("Print For..."), this);
  btnPrintFor->setObjectName(QStringLiteral("btnPrintFor"));
  edtRecipients = new QLineEdit(this);
  edtRecipients->setObjectName(QStringLiteral("edtRecipients"));
  edtRecipients->setReadOnly(true);
  connect(btnPrintFor, &QPushButton::clicked, this, [this] { btnPrintForClick(); });
  pnlLabel = new TLabelSheetPanel(this);
  pnlLabel->OnSheetChanged = [this] { SheetChanged(); };
  pnlLabel->OnCountsChanged = [this] {
    if (isVisible()) UpdateCountStatus();
  };
  splLabel = new QSplitter(Qt::Horizontal, this);
  splLabel->setObjectName(QStringLiteral("splLabel"));
  splLabel->addWidget(pnlLabel);
  splLabel->addWidget(wpEditor);
  splLabel->setStretchFactor(1, 1);
  splLabel->setChildrenCollapsible(false);
  splLabel->handle(1)->setEnabled(false);  // the panel's splitter cannot be dragged
  sbStatus = new QStatusBar(this);
  sbStatus->setObjectName(QStringLiteral("sbStatus"));
  sbStatus->setSizeGripEnabled(false);
  lblCountStatus = new QLabel(sbStatus);
  lblCountStatus->setObjectName(QStringLiteral("lblCountStatus"));
  lblCaretStatus = new QLabel(sbStatus);
  lblCaretStatus->setObjectName(QStringLiteral("lblCaretStatus"));
  lblCaretStatus->setMinimumWidth(lblCaretStatus->fontMetrics().horizontalAdvance(QStringLiteral("Page 000 of 000, Line 00000")));
  sbStatus->addWidget(lblCountStatus, 1);
  sbStatus->addPermanentWidget(lblCaretStatus);
  auto* forRow = new QHBoxLayout;
  forRow->addWidget(btnPrintFor);
  forRow->addWidget(edtRecipients, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(mnuMain);
  layout->addWidget(tabRibbon);
  layout->addLayout(forRow);
  layout->addWidget(splLabel, 1);
  layout->addWidget(sbStatus);
  pnlLabel->hide();
}

// ---- Files and settings ----

QString TdlgLetterEditor::SettingsPath(const QString& FileName) const {
  if (fContext.SettingsFolder.isEmpty()) return SettingsFolderPath(FileName);
  return QDir(fContext.SettingsFolder).filePath(FileName);
}

QString TdlgLetterEditor::ProgramPath(const QString& FileName) const {
  return QDir(fContext.ProgramFolder.isEmpty() ? GetAppFolder() : fContext.ProgramFolder).filePath(FileName);
}

void TdlgLetterEditor::NewLabelText() {
  QTextDocument* d = wpEditor->document();
  d->clear();
  QTextCharFormat f;
  f.setFontFamilies({QStringLiteral("Arial")});
  f.setFontPointSize(10);
  QTextCursor c(d);
  c.setCharFormat(f);
  InsertMergeField(c, QStringLiteral("%PostalAddress%"));
}

void TdlgLetterEditor::SetLabelMode(bool Labels) {
  fLabels = Labels;
  LoadSettings();
  pnlLabel->setVisible(Labels);
  const QString caption = Labels ? QStringLiteral("Label Editor") : QStringLiteral("Letter Editor");
  setWindowTitle(caption);
  actPrint->setText(Labels ? QStringLiteral("Print Labels") : QStringLiteral("Print Letters"));
  actPrint->setObjectName(Labels ? QStringLiteral("actPrintLabels") : QStringLiteral("actPrintLetters"));
  for (QAction* a : {actShowFoldLine, actPageBreak, actPageSetup, actOpenTemplate, actAlwaysShowTemplate, actSaveAsTemplate})
    a->setVisible(!Labels);
  if (Labels) SheetChanged();
  ApplyViewOptions();
  UpdateFoldMark();
  SetModified(false);
}

void TdlgLetterEditor::LoadSettings() {
  try {
    TMemIniFile ini(fContext.SettingsIniFile.isEmpty() ? GetSettingsIniFilename() : fContext.SettingsIniFile);
    fSettings = LoadLetterEditorSettings(ini);
    {
      const QSignalBlocker a(actInches), b(actCentimeters);
      actInches->setChecked(fSettings.UseInches);
      actCentimeters->setChecked(!fSettings.UseInches);
    }
    pnlLabel->SetUseInches(fSettings.UseInches);
    SetZoom(fSettings.SelectedZoom);
    if (fLabels) {
      QStringList lines;
      QString defaultName;
      LoadLabelDefs(SettingsPath(kLabelDefsFile), fSettings.UseInches, lines, defaultName);
      wpEditor->document()->clear();
      if (!QFileInfo::exists(SettingsPath(kLabelTemplate)) || !LoadRtfFile(SettingsPath(kLabelTemplate))) NewLabelText();
      pnlLabel->SetReturnAddress(fSettings.ReturnAddress);
      pnlLabel->SetLines(lines, SelectLabelDefLine(lines, fSettings.SelectedLabel, defaultName));
    } else {
      actShowFoldLine->setChecked(fSettings.ShowFoldLine);
      actAlwaysShowTemplate->setText(AutoLoadTemplateCaption(fSettings.AutoLoadTemplate));
      if (fSettings.AutoLoadTemplate && wpEditor->document()->isEmpty()) OpenDefaultTemplate();
    }
    actShowRuler->setChecked(fSettings.ShowRuler);
    actShowMargins->setChecked(fSettings.ShowMargins);
    actShowChars->setChecked(fSettings.ShowSpecialChars);
    fStyles = LoadTextStyles(SettingsPath(kUserStyles), ProgramPath(kDefaultStyles));
    cmbStyles->clear();
    for (const TTextStyle& s : fStyles) cmbStyles->addItem(s.Name);
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered loading your settings: ") + QString::fromUtf8(e.what()),
                    TMessageButtons::OK, this);
  }
}

void TdlgLetterEditor::SaveSettings() {
  try {
    TMemIniFile ini(fContext.SettingsIniFile.isEmpty() ? GetSettingsIniFilename() : fContext.SettingsIniFile);
    if (fLabels) {
      fSettings.ReturnAddress = pnlLabel->ReturnAddress();
      fSettings.SelectedLabel = DescribeLabelDef(pnlLabel->Sheet());
      if (!SaveLabelDefs(SettingsPath(kLabelDefsFile), pnlLabel->Lines(), pnlLabel->Sheet()))
        AddToDebugLog(QStringLiteral("SaveSettings"), QStringLiteral("Labels.ddt could not be written"));
      if (!WriteFileAtomically(SettingsPath(kLabelTemplate), DocumentToRtf(*wpEditor->document()), false))
        throw EError(QStringLiteral("Unable to write ") + SettingsPath(kLabelTemplate));
    }
    SaveLetterEditorSettings(ini, fSettings, fLabels);
    ini.UpdateFile();
    if (!SaveTextStyles(SettingsPath(kUserStyles), fStyles))
      throw EError(QStringLiteral("Unable to write ") + SettingsPath(kUserStyles));
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered saving your settings: ") + QString::fromUtf8(e.what()),
                    TMessageButtons::OK, this);
  }
}

void TdlgLetterEditor::LoadText(const QString& Text) {
  QTextDocument* d = wpEditor->document();
  if (Text.startsWith(QStringLiteral("{\\rtf"))) {
    TOfflineTextDocument check;
    if (RtfToDocument(Text.toUtf8(), check)) {
      RtfToDocument(Text.toUtf8(), *d);
      return;
    }
  }
  if (Qt::mightBeRichText(Text))
    d->setHtml(Text);
  else
    d->setPlainText(Text);
}

bool TdlgLetterEditor::LoadRtfFile(const QString& FileName) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxLoadedFileBytes) return false;
  const QByteArray bytes = f.readAll();
  TOfflineTextDocument check;
  if (!RtfToDocument(bytes, check)) return false;
  return RtfToDocument(bytes, *wpEditor->document());
}

bool TdlgLetterEditor::LoadWordDocument(const QString& FileName) {
  const QString folder = fContext.TempFolder.isEmpty() ? GetTempFolder() : fContext.TempFolder;
  QString target;
  for (int i = 0; i < kConversionNameTries && target.isEmpty(); ++i) {
    const QString name = WordConversionFileName(folder, QRandomGenerator::global()->bounded(10000));
    if (CreateFileExclusive(name)) target = name;
  }
  if (target.isEmpty()) return false;
  bool loaded = false;
  const bool converted = fContext.ConvertWordDocument ? fContext.ConvertWordDocument(FileName, target)
                                                      : ConvertWordDocument(FileName, target);
  if (converted) loaded = LoadRtfFile(target);
  if (!QFile::remove(target) && QFileInfo::exists(target))
    AddToDebugLog(QStringLiteral("LoadWordDocument"), QStringLiteral("Could not delete ") + target);
  return loaded;
}

bool TdlgLetterEditor::LoadMessageFile(const QString& FileName) {
  TXMessage message;
  LoadMessageFileOrRaise(FileName, message);
  wpEditor->document()->clear();
  if (message.IsHTML)
    wpEditor->document()->setHtml(message.Body);
  else
    wpEditor->document()->setPlainText(message.Body);
  return true;
}

bool TdlgLetterEditor::LoadFile(const QString& FileName) {
  bool ok = false;
  try {
    switch (LetterFileKind(FileName)) {
      case TLetterFileKind::RecipientList: {
        TdlgSendRecipients* r = dlgSendRecipients();
        if (r && OpenRecipientFileDialog(FileName) && !LoadedRecipientFileName().isEmpty()) {
          r->SetRecipientSource(rsFile);
          RecipientCountChanged();
        }
        return true;
      }
      case TLetterFileKind::WordDocument:
        ok = LoadWordDocument(FileName);
        break;
      case TLetterFileKind::MessageFile:
        ok = LoadMessageFile(FileName);
        break;
      case TLetterFileKind::Document: {
        QFile f(FileName);
        if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxLoadedFileBytes) break;
        const QByteArray head = f.peek(5);
        if (head.startsWith("{\\rtf")) {
          f.close();
          ok = LoadRtfFile(FileName);
        } else {
          const QByteArray bytes = f.readAll();
          // Binary files (mail-client messages, unknown formats) are not text.
          if (bytes.contains('\0')) break;
          const QString text = DecodeText(bytes);
          if (FileExtInList(FileName, QStringLiteral("*.htm;*.html;*.mht;")) || Qt::mightBeRichText(text))
            wpEditor->document()->setHtml(text);
          else
            wpEditor->document()->setPlainText(text);
          ok = true;
        }
        break;
      }
    }
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("LoadFile"), QString::fromUtf8(e.what()));
    ok = false;
  }
  if (!ok) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Unable to load the file, %1.").arg(FileName),
                    TMessageButtons::OK, this);
    return false;
  }
  fFileName = LetterFileKind(FileName) == TLetterFileKind::Document ? FileName : QString();
  SetModified(false);
  return true;
}

bool TdlgLetterEditor::SaveToFile(const QString& FileName) {
  QTextDocument* d = wpEditor->document();
  QByteArray bytes;
  if (FileExtInList(FileName, QStringLiteral("*.htm;*.html;"))) {
    bytes = HtmlWithImageFiles(FileName);
    if (bytes.isEmpty()) {
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Unable to save the file, %1.").arg(FileName), TMessageButtons::OK, this);
      return false;
    }
  } else if (FileExtInList(FileName, QStringLiteral("*.txt;"))) {
    bytes = PlainTextWithFields().toUtf8();
  } else {
    bytes = DocumentToRtf(*d);
  }
  if (!WriteFileAtomically(FileName, bytes, false)) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Unable to save the file, %1.").arg(FileName), TMessageButtons::OK, this);
    return false;
  }
  fFileName = FileName;
  SetModified(false);
  return true;
}

QByteArray TdlgLetterEditor::HtmlWithImageFiles(const QString& FileName) const {
  // The pictures live in the document; as HTML each becomes a file beside
  // the page, named "_img%d" (numbered from 1) with its type.
  std::unique_ptr<QTextDocument> copy(wpEditor->document()->clone());
  struct TPicture {
    int Position, Length;
    QTextImageFormat Format;
  };
  QList<TPicture> pictures;
  for (QTextBlock b = copy->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat())
        pictures.append({it.fragment().position(), it.fragment().length(), it.fragment().charFormat().toImageFormat()});
  const QDir folder = QFileInfo(FileName).absoluteDir();
  int n = 0;
  for (TPicture& p : pictures) {
    const QVariant v = wpEditor->document()->resource(QTextDocument::ImageResource, QUrl(p.Format.name()));
    const QImage picture = v.typeId() == QMetaType::QImage ? v.value<QImage>() : QImage::fromData(v.toByteArray());
    if (picture.isNull()) continue;
    const QString name = QStringLiteral("_img%1.png").arg(++n);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG") || !WriteFileAtomically(folder.filePath(name), png, false)) return QByteArray();
    p.Format.setName(name);
    QTextCursor c(copy.get());
    c.setPosition(p.Position);
    c.setPosition(p.Position + p.Length, QTextCursor::KeepAnchor);
    c.setCharFormat(p.Format);
  }
  return copy->toHtml().toUtf8();
}

void TdlgLetterEditor::OpenClick() {
  const QString file = SelectFileToOpen(QStringLiteral("Select a file to open"), LetterOpenFilter(), QString(), QString());
  if (!file.isEmpty()) LoadFile(file);
}

void TdlgLetterEditor::SaveClick() {
  if (fFileName.isEmpty())
    SaveAsClick();
  else
    SaveToFile(fFileName);
}

void TdlgLetterEditor::SaveAsClick() {
  TSaveDialog dialog;
  dialog.Title = QStringLiteral("Save as");
  dialog.Filter = LetterSaveFilter();
  dialog.DefaultExt = QStringLiteral("rtf");
  dialog.FileName = fFileName;
  if (dialog.Execute()) SaveToFile(dialog.FileName);
}

bool TdlgLetterEditor::OpenDefaultTemplate() {
  if (fLabels) {
    NewLabelText();
    return true;
  }
  for (const QString& file : {SettingsPath(kLetterTemplate), ProgramPath(kLetterTemplate)})
    if (QFileInfo::exists(file)) {
      if (LoadRtfFile(file)) return true;
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Unable to load the file, %1.").arg(file), TMessageButtons::OK, this);
      return false;
    }
  return false;
}

bool TdlgLetterEditor::SaveAsDefaultTemplate() {
  if (WriteFileAtomically(SettingsPath(kLetterTemplate), DocumentToRtf(*wpEditor->document()), false)) return true;
  ShowUserMessage(TMessageKind::Error, QStringLiteral("Unable to save the file, %1.").arg(SettingsPath(kLetterTemplate)),
                  TMessageButtons::OK, this);
  return false;
}

void TdlgLetterEditor::ToggleAutoLoadTemplate() {
  fSettings.AutoLoadTemplate = !fSettings.AutoLoadTemplate;
  actAlwaysShowTemplate->setText(AutoLoadTemplateCaption(fSettings.AutoLoadTemplate));
  ShowUserMessage(TMessageKind::Information, AutoLoadTemplateMessage(fSettings.AutoLoadTemplate), TMessageButtons::OK, this);
}

void TdlgLetterEditor::RecentClicked(QAction* Item) {
  try {
    QString body;
    if (!fContext.RecentMessageBody || !fContext.RecentMessageBody(Item, body) || body.isEmpty()) {
      QApplication::beep();
      return;
    }
    LoadText(body);
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Warning,
                    QStringLiteral("An error was displaying your letter: \r\n") + QString::fromUtf8(e.what()),
                    TMessageButtons::OK, this);
  }
}

// ---- Personalization ----

quint8 TdlgLetterEditor::PersonalizationGroups(QStringList& List) const {
  List.clear();
  const TdlgSendRecipients* r = dlgSendRecipients();
  if (r && r->GetRecipientSource() == rsFile) return pfgCommon | pfgFileColumns;
  return pfgCommon | pfgMember;
}

void TdlgLetterEditor::BuildFieldMenu() {
  if (fFieldMenuBuilt) return;
  fFieldMenuBuilt = true;
  QStringList list;
  const quint8 groups = PersonalizationGroups(list);
  BuildPersonalizationFieldsMenu(
      mnuPersonalize, groups, list, false, false,
      [this](QAction* Item) { InsertPersonalizationText(Item->data().toString().isEmpty() ? Item->toolTip() : Item->data().toString()); },
      [this](QAction* Item) {
        if (Item->data().toInt() == kPersonalizeOtherFieldsTag || Item->property("tag").toInt() == kPersonalizeOtherFieldsTag)
          actPersonalize->trigger();
      });
}

void TdlgLetterEditor::InsertPersonalizationText(const QString& Text) {
  if (Text.isEmpty()) return;
  QTextCursor c = wpEditor->textCursor();
  InsertMergeField(c, Text);
  wpEditor->setTextCursor(c);
  fFieldsPresent = true;
}

bool TdlgLetterEditor::GetPersonalizationFieldsUsedInMessage(QStringList& Fields, QStringList& Defaults) {
  Fields.clear();
  for (const QString& name : MergeFieldNames(*wpEditor->document())) {
    const QString field = UnwrapConditionField(name, true);
    if (!Fields.contains(field)) Fields.append(field);
  }
  Fields.sort();
  BuildFieldDefaultsList(Defaults, Fields);
  AddToDebugLog(QStringLiteral("GetPersonalizationFieldsUsedInMessage"), QStringLiteral("Fields: ") + Fields.join(u','));
  if (!Fields.isEmpty()) fFieldsPresent = true;
  return true;
}

QString TdlgLetterEditor::PlainTextWithFields() const {
  QString out;
  for (QTextBlock b = wpEditor->document()->begin(); b.isValid(); b = b.next()) {
    if (b != wpEditor->document()->begin()) out += u'\n';
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!IsMergeField(f.charFormat())) {
        out += f.text();
        continue;
      }
      for (const QChar c : f.text()) out += c == QChar::ObjectReplacementCharacter ? MergeFieldName(f.charFormat()) : QString(c);
    }
  }
  return out;
}

// ---- Recipients and status ----

void TdlgLetterEditor::btnPrintForClick() {
  TdlgSendRecipients* r = dlgSendRecipients();
  if (!r) {
    AddToDebugLog(QStringLiteral("btnPrintForClick"), QStringLiteral("No recipients dialog"));
    return;
  }
  r->ExecuteRecipientsOnly();
  RecipientCountChanged();
}

void TdlgLetterEditor::RecipientCountChanged() {
  mnuPersonalize->clear();
  fFieldMenuBuilt = false;
  UpdateCountStatus();
}

void TdlgLetterEditor::UpdateCountStatus() {
  if (fMerging) return;
  int count = 0;
  bool estimated = false;
  TdlgSendRecipients* r = dlgSendRecipients();
  if (r) {
    r->CalculateRecipientCount(count, estimated);
    edtRecipients->setText(r->GetRecipientsCaption(true));
  }
  fRecipientCount = count;
  const TLabelDef sheet = pnlLabel->Sheet();
  QTextDocument* d = wpEditor->document();
  const QSizeF page = d->pageSize();
  int pages = 1;
  if (!fLabels && page.height() > 0) pages = d->pageCount();
  const QString text = LetterCountStatus(count, estimated,
                                         LetterPageEstimate(fLabels, count, sheet.Columns() * sheet.Rows(), pages));
  AddToDebugLog(QStringLiteral("UpdateCountStatus"), QStringLiteral("Count: %1").arg(count));
  AddToDebugLog(QStringLiteral("UpdateCountStatus"), text);
  lblCountStatus->setText(text);
}

void TdlgLetterEditor::UpdateCaretStatus() {
  const QTextCursor c = wpEditor->textCursor();
  int line = 1;
  int page = 1;
  const QTextBlock block = c.block();
  if (block.layout() && block.layout()->lineCount() > 0) {
    const int inBlock = block.layout()->lineForTextPosition(c.positionInBlock()).lineNumber();
    line = block.firstLineNumber() + std::max(0, inBlock) + 1;
  } else {
    line = block.blockNumber() + 1;
  }
  QTextDocument* d = wpEditor->document();
  const int pages = std::max(1, d->pageCount());
  const double pageHeight = d->pageSize().height();
  if (pageHeight > 0) {
    const QRectF rect = d->documentLayout()->blockBoundingRect(block);
    page = std::clamp(static_cast<int>(rect.top() / pageHeight) + 1, 1, pages);
  }
  lblCaretStatus->setText(LetterCaretStatus(fLabels, page, pages, line));
}

// ---- View ----

void TdlgLetterEditor::SetUseInches(bool Inches) {
  fSettings.UseInches = Inches;
  const QSignalBlocker a(actInches), b(actCentimeters);
  actInches->setChecked(Inches);
  actCentimeters->setChecked(!Inches);
  pnlLabel->SetUseInches(Inches);
}

void TdlgLetterEditor::SetZoom(int Zoom) {
  fSettings.SelectedZoom = Zoom < 0 ? lzDefaultPercent : Zoom;
  actZoomNormal->setChecked(fSettings.SelectedZoom == lzNormal);
  actZoomPageWidth->setChecked(fSettings.SelectedZoom == lzPageWidth);
  actZoomFullPage->setChecked(fSettings.SelectedZoom == lzFullPage);
  for (QAction* a : mnuZoom->actions()) a->setChecked(a->data().toInt() == fSettings.SelectedZoom);
  ApplyViewOptions();
}

void TdlgLetterEditor::ApplyViewOptions() {
  QTextDocument* d = wpEditor->document();
  QTextOption option = d->defaultTextOption();
  QTextOption::Flags flags = option.flags();
  flags.setFlag(QTextOption::ShowTabsAndSpaces, fSettings.ShowSpecialChars);
  flags.setFlag(QTextOption::ShowLineAndParagraphSeparators, fSettings.ShowSpecialChars);
  option.setFlags(flags);
  d->setDefaultTextOption(option);
  if (fLabels) return;  // the label's width comes from the sheet
  // Letter pages: the printer's page once printing chose one, else Letter
  // or A4 by the units with margins of an inch; its printable width is the
  // line width.
  const QPageLayout layout =
      fPrintDialog ? fPrintDialog->Printer().pageLayout()
                   : QPageLayout(QPageSize(fSettings.UseInches ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                                 QMarginsF(1, 1, 1, 1), QPageLayout::Inch);
  const QRectF paint = layout.paintRect(QPageLayout::Inch);
  const QSizeF pageSize(paint.width() * kPixelsPerInch, paint.height() * kPixelsPerInch);
  d->setPageSize(pageSize);
  const int scale = fSettings.SelectedZoom > lzFullPage ? fSettings.SelectedZoom : lzDefaultPercent;
  if (fSettings.SelectedZoom == lzPageWidth) {
    wpEditor->setLineWrapMode(QTextEdit::WidgetWidth);
  } else {
    wpEditor->setLineWrapMode(QTextEdit::FixedPixelWidth);
    wpEditor->setLineWrapColumnOrWidth(static_cast<int>(pageSize.width() * scale / double(lzDefaultPercent)));
  }
  d->setDocumentMargin(fSettings.ShowMargins ? layout.margins(QPageLayout::Inch).left() * kPixelsPerInch : 4);
}

void TdlgLetterEditor::UpdateFoldMark() {
  pnlFoldMark->setVisible(!fLabels && fSettings.ShowFoldLine && !fMerging);
  pnlFoldMark->update();
}

void TdlgLetterEditor::SetMerging(bool Value) {
  fMerging = Value;
  UpdateFoldMark();
}

void TdlgLetterEditor::SheetChanged() {
  if (!fLabels) return;
  const TLabelDef single = pnlLabel->Sheet().SingleLabel();
  const bool inches = single.Inches();
  const double width = ToPixels(single.LabelWidth(), inches);
  const double height = ToPixels(single.LabelHeight(), inches);
  QTextDocument* d = wpEditor->document();
  d->setPageSize(QSizeF(width, height));
  d->setDocumentMargin(ToPixels(single.Measure(TLabelMeasure::Padding), inches));
  wpEditor->setLineWrapMode(QTextEdit::FixedPixelWidth);
  wpEditor->setLineWrapColumnOrWidth(std::max(1, static_cast<int>(width)));
  const TLabelDef sheet = pnlLabel->Sheet();
  fSheetDocument->setPageSize(QSizeF(ToPixels(sheet.Measure(TLabelMeasure::SheetWidth), inches),
                                     ToPixels(sheet.Measure(TLabelMeasure::SheetHeight), inches)));
}

TLabelDef TdlgLetterEditor::SheetDefinition() const { return pnlLabel->Sheet(); }

QTextDocument* TdlgLetterEditor::ContentDocument() const { return wpEditor->document(); }

TdlgLetterPrint& TdlgLetterEditor::LetterPrintDialog() {
  if (!fPrintDialog) fPrintDialog = std::make_unique<TdlgLetterPrint>(fContext.Print, this);
  return *fPrintDialog;
}

// ---- Toolbar ----

void TdlgLetterEditor::MergeCharFormat(const QTextCharFormat& Format) {
  QTextCursor c = wpEditor->textCursor();
  c.mergeCharFormat(Format);
  wpEditor->mergeCurrentCharFormat(Format);
}

void TdlgLetterEditor::ChangeFontSize(int Delta) {
  const double size = wpEditor->currentCharFormat().fontPointSize() > 0 ? wpEditor->currentCharFormat().fontPointSize()
                                                                         : wpEditor->font().pointSizeF();
  QTextCharFormat f;
  f.setFontPointSize(std::clamp(size + Delta, 1.0, 1638.0));
  MergeCharFormat(f);
}

void TdlgLetterEditor::ApplyStyle(int Index) {
  if (Index < 0 || Index >= fStyles.size()) return;
  const TTextStyle& s = fStyles[Index];
  QTextCharFormat f;
  if (!s.FontName.isEmpty()) f.setFontFamilies({s.FontName});
  if (s.FontSize > 0) f.setFontPointSize(s.FontSize);
  f.setFontWeight(s.Bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(s.Italic);
  f.setFontUnderline(s.Underline);
  QTextCursor c = wpEditor->textCursor();
  if (!c.hasSelection()) c.select(QTextCursor::BlockUnderCursor);
  c.mergeCharFormat(f);
}

void TdlgLetterEditor::UpdateToolbar() {
  if (fMerging) return;
  fUpdatingToolbar = true;
  const QTextCharFormat f = wpEditor->currentCharFormat();
  const QFont font = f.font();
  cmbFontName->setCurrentFont(font);
  const double size = f.fontPointSize() > 0 ? f.fontPointSize() : font.pointSizeF();
  cmbFontSize->setEditText(QString::number(size));
  actBold->setChecked(f.fontWeight() >= QFont::Bold);
  actItalic->setChecked(f.fontItalic());
  actUnderline->setChecked(f.fontUnderline());
  const QTextCursor c = wpEditor->textCursor();
  const Qt::Alignment a = c.blockFormat().alignment();
  actAlignCenter->setChecked(a & Qt::AlignHCenter);
  actAlignRight->setChecked(a & Qt::AlignRight);
  actAlignJustify->setChecked(a & Qt::AlignJustify);
  actAlignLeft->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)));
  const bool inTable = c.currentTable() != nullptr;
  for (QAction* t : {actInsertRow, actInsertColumn, actDeleteRow, actDeleteColumn, actCombineCells, actSplitCells})
    t->setEnabled(inTable);
  const int tableTab = tabRibbon->indexOf(tbTable);
  if (!inTable && tabRibbon->currentIndex() == tableTab) tabRibbon->setCurrentIndex(0);
  tabRibbon->setTabVisible(tableTab, inTable);
  const QTextImageFormat image = ImageAt(c);
  actAlignImage->setEnabled(image.isValid());
  for (QAction* p : actImagePlacements) p->setEnabled(image.isValid());
  fUpdatingToolbar = false;
}

// ---- Images, links, find ----

TImagePlacement TdlgLetterEditor::ImagePlacement() const {
  const QTextImageFormat f = ImageAt(wpEditor->textCursor());
  return static_cast<TImagePlacement>(f.intProperty(kImagePlacementProperty));
}

void TdlgLetterEditor::SetImagePlacement(int Placement) {
  if (Placement < 0 || Placement > static_cast<int>(TImagePlacement::NoAlignment)) throw EError(QStringLiteral("Unknown command"));
  QTextCursor c = wpEditor->textCursor();
  if (!SelectImage(c)) return;
  QTextImageFormat f = c.charFormat().toImageFormat();
  f.setProperty(kImagePlacementProperty, Placement);
  c.setCharFormat(f);
  for (int i = 0; i < actImagePlacements.size(); ++i) actImagePlacements[i]->setChecked(i == Placement);
}

void TdlgLetterEditor::ShowImageMenu(const QPoint& GlobalPos, bool FromRibbon) {
  const TImagePlacement current = ImagePlacement();
  for (int i = 0; i < actImagePlacements.size(); ++i) actImagePlacements[i]->setChecked(i == static_cast<int>(current));
  actSaveImage->setVisible(!FromRibbon);
  mnuImage->exec(GlobalPos);
}

void TdlgLetterEditor::SaveImageToFile() {
  const QTextImageFormat f = ImageAt(wpEditor->textCursor());
  if (!f.isValid()) return;
  const QVariant v = wpEditor->document()->resource(QTextDocument::ImageResource, QUrl(f.name()));
  const QImage image = v.typeId() == QMetaType::QImage ? v.value<QImage>() : QImage::fromData(v.toByteArray());
  if (image.isNull()) return;
  const QString type = QStringLiteral("png");
  TSaveDialog dialog;
  dialog.Title = QStringLiteral("Save Image to File");
  dialog.Filter = type.toUpper() + QStringLiteral(" Files|*.") + type;
  dialog.DefaultExt = type;
  if (dialog.Execute() && !image.save(dialog.FileName, "PNG"))
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Unable to save the file, %1.").arg(dialog.FileName), TMessageButtons::OK, this);
}

bool TdlgLetterEditor::OpenLink(const QUrl& Url) {
  const QString scheme = Url.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto")) {
    AddToDebugLog(QStringLiteral("OpenLink"), QStringLiteral("Not opened: ") + Url.toDisplayString());
    return false;
  }
  return OpenWithDesktop(Url);
}

bool TdlgLetterEditor::TextNotFoundAskStart() {
  return ShowUserMessage(TMessageKind::Warning, QStringLiteral("Text not found.  Search from start?"),
                         TMessageButtons::YesNo, this) == TMessageAnswer::Yes;
}

bool TdlgLetterEditor::FindText(const QString& Text) {
  if (wpEditor->find(Text)) return true;
  if (!TextNotFoundAskStart()) return false;
  QTextCursor c = wpEditor->textCursor();
  c.movePosition(QTextCursor::Start);
  wpEditor->setTextCursor(c);
  return wpEditor->find(Text);
}

// ---- Events and closing ----

bool TdlgLetterEditor::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == wpEditor->viewport()) {
    if (Event->type() == QEvent::MouseButtonRelease) {
      auto* m = static_cast<QMouseEvent*>(Event);
      const QString href = wpEditor->anchorAt(m->position().toPoint());
      if (m->button() == Qt::LeftButton && !href.isEmpty()) OpenLink(QUrl(href));
    } else if (Event->type() == QEvent::ContextMenu) {
      auto* e = static_cast<QContextMenuEvent*>(Event);
      QTextCursor c = wpEditor->cursorForPosition(e->pos());
      if (SelectImage(c)) {
        wpEditor->setTextCursor(c);
        ShowImageMenu(e->globalPos(), false);
        return true;
      }
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

void TdlgLetterEditor::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (Event->spontaneous()) return;
  fTimeOpened = QDateTime::currentDateTime();
  ConfigureSpellChecker(*fSpell, true);
  // From a member view whose grid shows members, the letters go to the
  // members of the selected groups; otherwise the member filter goes off.
  if (TdlgSendRecipients* r = dlgSendRecipients()) {
    if (IsMemberView(SendRecipientsHost().ViewMode()) && SendRecipientsHost().GridBound())
      r->SetRecipientSource(rsSelectedGroups);
    else if (TdmML* db = SendRecipientsHost().Database())
      SetMainFiltered(*db, false);
  }
  if (wpEditor->document()->isEmpty()) {
    QTextCharFormat f;
    f.setFontFamilies({fContext.DefaultFontName});
    f.setFontPointSize(fContext.DefaultFontSize);
    wpEditor->setCurrentCharFormat(f);
  }
  UpdateCountStatus();
  UpdateToolbar();
  UpdateCaretStatus();
}

bool TdlgLetterEditor::Modified() const { return wpEditor->document()->isModified(); }

void TdlgLetterEditor::SetModified(bool Value) { wpEditor->document()->setModified(Value); }

bool TdlgLetterEditor::CloseQuery() {
  if (!fLabels && Modified()) {
    switch (ShowUserMessage(TMessageKind::Question, QStringLiteral("Do you want to save changes?"),
                            TMessageButtons::YesNoCancel, this)) {
      case TMessageAnswer::Yes:
        SaveClick();
        if (Modified()) return false;
        break;
      case TMessageAnswer::No:
        break;
      default:
        return false;
    }
  }
  SaveSettings();
  return true;
}

void TdlgLetterEditor::reject() {
  if (!fClosing && !CloseQuery()) return;
  fClosing = true;
  QDialog::reject();
}

void TdlgLetterEditor::CloseWithOK() {
  SetModified(false);
  if (!fClosing) SaveSettings();
  fClosing = true;
  accept();
}

void TdlgLetterEditor::closeEvent(QCloseEvent* Event) {
  if (!fClosing && !CloseQuery()) {
    Event->ignore();
    return;
  }
  fClosing = true;
  QDialog::closeEvent(Event);
}

// ---- Opening ----

bool ShowLetterEditor(const TLetterEditorContext& Context, bool Labels, const QString& Text, QWidget* Owner) {
  TdlgLetterEditor editor(Context, Owner);
  const QPointer<TdlgLetterEditor> shown(&editor);
  CreateSendRecipientsDialogs(&editor, 3, [shown] {
    if (shown) shown->RecipientCountChanged();
  });
  editor.SetLabelMode(Labels);
  if (!Labels && !Text.isEmpty()) {
    editor.LoadText(Text);
    editor.SetModified(false);
  }
  const int result = editor.exec();
  FreeSendRecipientsDialogs();
  return result == QDialog::Accepted;
}
