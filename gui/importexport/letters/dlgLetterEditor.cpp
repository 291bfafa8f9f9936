/*
 * Builds and runs the letter and label editor around two documents: the visible one the user edits
 * and a hidden one the size of a whole label sheet. ShowLetterEditor creates the recipient
 * dialogs, sets the mode and runs the window; showing it picks the recipient source and then
 * refreshes status line and toolbar. View options and the label sheet decide page size and wrap
 * width. fMerging keeps the count status, toolbar and fold mark quiet during a run, and fClosing
 * stops the closing rules from running twice, whichever way the window closes.
 */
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
#include "foundation/DateRoutines.h"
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
#include "gui/messages/personalization/PersonalizationFieldsMenu.h"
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

// The placement travels with the picture as a property of its character format. A picture that was
// never given one reads as 0, which is EmbedInText.
constexpr int kImagePlacementProperty = QTextFormat::UserProperty + 2;
constexpr int kPixelsPerInch = 96;
// A label 4 inches wide gives 384 pixels; a value in centimetres is turned into inches first.
double ToPixels(double Value, bool Inches) { return (Inches ? Value : Value / kCentimetresPerInch) * kPixelsPerInch; }

// Selects the picture right after Cursor's position, else the one right before it.
bool SelectImage(QTextCursor& Cursor) {
  const int position = Cursor.position();
  // At the start of the document the second candidate is negative and skipped; at the end the step
  // to the right fails, so only the picture before the caret can be found.
  for (const int start : {position, position - 1}) {
    if (start < 0) continue;
    QTextCursor c(Cursor.document());
    c.setPosition(start);
    // The step leaves the cursor behind the character it selected. charFormat() reads the
    // character before the position, so the format tested is that of the selected character.
    if (c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor) && c.charFormat().isImageFormat()) {
      Cursor = c;
      return true;
    }
  }
  return false;
}

// The picture at the cursor (see SelectImage); invalid when none.
QTextImageFormat ImageAt(const QTextCursor& Cursor) {
  // The search moves its cursor, so it gets a copy and the caller's cursor stays where it is.
  QTextCursor c = Cursor;
  return SelectImage(c) ? c.charFormat().toImageFormat() : QTextImageFormat();
}

}  // namespace

TdlgLetterEditor::TdlgLetterEditor(TLetterEditorContext Context, QWidget* Owner)
    : QDialog(Owner), fContext(std::move(Context)) {
  setObjectName(QStringLiteral("dlgLetterEditor"));
  setWindowTitle(QStringLiteral("Letter Editor"));
  setSizeGripEnabled(true);
  wpEditor = new QTextEdit(this);
  wpEditor->setObjectName(QStringLiteral("wpEditor"));
  // The document is exchanged before the spelling highlighter below attaches to it; a document set
  // after that would get no highlighting.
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

  // The Build calls fill member pointers that have no initial value. They must run before the
  // signals are connected and before UpdateToolbar(), which use the actions, boxes and tabs at
  // once.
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

// Defined here, where TdlgLetterPrint is a complete type; the unique_ptr holding the print dialog
// needs that to destroy it.
TdlgLetterEditor::~TdlgLetterEditor() = default;

// ---- Personalization ----

quint8 TdlgLetterEditor::PersonalizationGroups(QStringList& List) const {
  List.clear();
  const TdlgSendRecipients* r = dlgSendRecipients();
  // File columns take the place of the member fields only when the recipients come from a file.
  // Without a recipients dialog the member fields are offered. List is left empty in both cases.
  if (r && r->GetRecipientSource() == rsFile) return pfgCommon | pfgFileColumns;
  return pfgCommon | pfgMember;
}

void TdlgLetterEditor::BuildFieldMenu() {
  // The menu is kept between openings; RecipientCountChanged() lowers the flag when the field
  // groups may have changed.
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
  // textCursor() returns a copy, so the cursor has to be handed back for the caret to follow the
  // inserted field.
  QTextCursor c = wpEditor->textCursor();
  InsertMergeField(c, Text);
  wpEditor->setTextCursor(c);
  fFieldsPresent = true;
}

bool TdlgLetterEditor::GetPersonalizationFieldsUsedInMessage(QStringList& Fields, QStringList& Defaults) {
  Fields.clear();
  for (const QString& name : MergeFieldNames(*wpEditor->document())) {
    // Blocks are cut to their head before the test for duplicates, so two conditional blocks with
    // the same head give one entry.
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
  // Paragraphs are joined by one line feed, with none before the first or after the last.
  for (QTextBlock b = wpEditor->document()->begin(); b.isValid(); b = b.next()) {
    if (b != wpEditor->document()->begin()) out += u'\n';
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!IsMergeField(f.charFormat())) {
        out += f.text();
        continue;
      }
      // A field stands in the text as an object replacement character whose format carries the
      // name. Neighbouring characters of equal format share one fragment, so the same field twice
      // in a row is one fragment of two characters and must give its name twice.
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
  // Runs however the dialog ended, as its outcome is not looked at here.
  RecipientCountChanged();
}

void TdlgLetterEditor::RecipientCountChanged() {
  // Emptying the menu and lowering the flag belong together: with the flag still up,
  // BuildFieldMenu() would return at once and the menu would stay empty.
  mnuPersonalize->clear();
  fFieldMenuBuilt = false;
  UpdateCountStatus();
}

void TdlgLetterEditor::UpdateCountStatus() {
  if (fMerging) return;
  int count = 0;
  bool estimated = false;
  TdlgSendRecipients* r = dlgSendRecipients();
  // Without a recipients dialog the count is 0 and the recipients box keeps its text.
  if (r) {
    r->CalculateRecipientCount(count, estimated);
    edtRecipients->setText(r->GetRecipientsCaption(true));
  }
  fRecipientCount = count;
  const TLabelDef sheet = pnlLabel->Sheet();
  QTextDocument* d = wpEditor->document();
  const QSizeF page = d->pageSize();
  int pages = 1;
  // Only a letter with a real page height is counted in pages; labels go by the sheet instead, so
  // 3 columns and 10 rows pass 30 labels per sheet to the estimate.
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
  // A block that has no lines laid out yet is counted as one line per paragraph instead.
  if (block.layout() && block.layout()->lineCount() > 0) {
    const int inBlock = block.layout()->lineForTextPosition(c.positionInBlock()).lineNumber();
    // Both numbers start at 0 and the display at 1: in a block whose first line is number 4, the
    // caret on the block's second line gives 4 + 1 + 1 = 6.
    line = block.firstLineNumber() + std::max(0, inBlock) + 1;
  } else {
    line = block.blockNumber() + 1;
  }
  QTextDocument* d = wpEditor->document();
  const int pages = std::max(1, d->pageCount());
  const double pageHeight = d->pageSize().height();
  if (pageHeight > 0) {
    const QRectF rect = d->documentLayout()->blockBoundingRect(block);
    // The page is that of the paragraph's top edge, not of the caret's own line. With pages 864
    // pixels high, a top at 900 gives 1 + 1 = 2; the clamp keeps the result within the pages that
    // exist.
    page = std::clamp(static_cast<int>(rect.top() / pageHeight) + 1, 1, pages);
  }
  lblCaretStatus->setText(LetterCaretStatus(fLabels, page, pages, line));
}

// ---- View ----

void TdlgLetterEditor::SetUseInches(bool Inches) {
  fSettings.UseInches = Inches;
  // The signals are held back so that setting the check marks here does not look like a click on
  // the actions.
  const QSignalBlocker a(actInches), b(actCentimeters);
  actInches->setChecked(Inches);
  actCentimeters->setChecked(!Inches);
  pnlLabel->SetUseInches(Inches);
}

void TdlgLetterEditor::SetZoom(int Zoom) {
  // A negative zoom stands for the default percentage. 0 to 2 are the named modes, so a percentage
  // has to be above lzFullPage to be taken as one.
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
  // Letter paper with margins of an inch leaves 6.5 by 9 inches, which makes 624 by 864 pixels.
  const QRectF paint = layout.paintRect(QPageLayout::Inch);
  const QSizeF pageSize(paint.width() * kPixelsPerInch, paint.height() * kPixelsPerInch);
  d->setPageSize(pageSize);
  const int scale = fSettings.SelectedZoom > lzFullPage ? fSettings.SelectedZoom : lzDefaultPercent;
  // Page width lets the lines follow the window. Otherwise the wrap width is fixed and grows with
  // the zoom percentage; the font sizes are not touched here, and the normal and full page modes
  // use the default percentage.
  if (fSettings.SelectedZoom == lzPageWidth) {
    wpEditor->setLineWrapMode(QTextEdit::WidgetWidth);
  } else {
    wpEditor->setLineWrapMode(QTextEdit::FixedPixelWidth);
    wpEditor->setLineWrapColumnOrWidth(static_cast<int>(pageSize.width() * scale / double(lzDefaultPercent)));
  }
  // With the margins hidden, a rim of 4 pixels remains around the text.
  d->setDocumentMargin(fSettings.ShowMargins ? layout.margins(QPageLayout::Inch).left() * kPixelsPerInch : 4);
}

void TdlgLetterEditor::UpdateFoldMark() {
  pnlFoldMark->setVisible(!fLabels && fSettings.ShowFoldLine && !fMerging);
  pnlFoldMark->update();
}

void TdlgLetterEditor::SetMerging(bool Value) {
  // The count status and the toolbar test the flag themselves and are not refreshed when it is
  // lowered; only the fold mark is brought up to date here.
  fMerging = Value;
  UpdateFoldMark();
}

void TdlgLetterEditor::SheetChanged() {
  if (!fLabels) return;
  // The editor shows one label, so its page is the label's size: 4 by 2 inches become 384 by 192
  // pixels. The sheet document takes the measures of the whole sheet further down.
  const TLabelDef single = pnlLabel->Sheet().SingleLabel();
  const bool inches = single.Inches();
  const double width = ToPixels(single.LabelWidth(), inches);
  const double height = ToPixels(single.LabelHeight(), inches);
  QTextDocument* d = wpEditor->document();
  d->setPageSize(QSizeF(width, height));
  d->setDocumentMargin(ToPixels(single.Measure(TLabelMeasure::Padding), inches));
  wpEditor->setLineWrapMode(QTextEdit::FixedPixelWidth);
  // A label without width, or one below a pixel, still gets a wrap width of 1.
  wpEditor->setLineWrapColumnOrWidth(std::max(1, static_cast<int>(width)));
  const TLabelDef sheet = pnlLabel->Sheet();
  fSheetDocument->setPageSize(QSizeF(ToPixels(sheet.Measure(TLabelMeasure::SheetWidth), inches),
                                     ToPixels(sheet.Measure(TLabelMeasure::SheetHeight), inches)));
}

TLabelDef TdlgLetterEditor::SheetDefinition() const { return pnlLabel->Sheet(); }

QTextDocument* TdlgLetterEditor::ContentDocument() const { return wpEditor->document(); }

TdlgLetterPrint& TdlgLetterEditor::LetterPrintDialog() {
  // Made on first use and then kept. From that moment ApplyViewOptions() takes the page from this
  // dialog's printer instead of the Letter or A4 default, so calling this function has an effect
  // on the next layout.
  if (!fPrintDialog) fPrintDialog = std::make_unique<TdlgLetterPrint>(fContext.Print, this);
  return *fPrintDialog;
}

// ---- Toolbar ----

void TdlgLetterEditor::MergeCharFormat(const QTextCharFormat& Format) {
  // Merging changes only the properties set in Format, so the mark and name of a merge field
  // inside the selection survive. The second call also covers the text typed next.
  QTextCursor c = wpEditor->textCursor();
  c.mergeCharFormat(Format);
  wpEditor->mergeCurrentCharFormat(Format);
}

void TdlgLetterEditor::ChangeFontSize(int Delta) {
  // A format without a size of its own reports 0, and the editor's font supplies the starting
  // value.
  const double size = wpEditor->currentCharFormat().fontPointSize() > 0 ? wpEditor->currentCharFormat().fontPointSize()
                                                                         : wpEditor->font().pointSizeF();
  QTextCharFormat f;
  // The size at the caret, changed by Delta, goes to the whole selection, so mixed sizes become
  // one. The clamp keeps 1 point at 1 when it is made smaller.
  f.setFontPointSize(std::clamp(size + Delta, 1.0, 1638.0));
  MergeCharFormat(f);
}

void TdlgLetterEditor::ApplyStyle(int Index) {
  if (Index < 0 || Index >= fStyles.size()) return;
  const TTextStyle& s = fStyles[Index];
  QTextCharFormat f;
  // A style without font name or size leaves those of the text alone, while bold, italic and
  // underline are set or taken away in every case.
  if (!s.FontName.isEmpty()) f.setFontFamilies({s.FontName});
  if (s.FontSize > 0) f.setFontPointSize(s.FontSize);
  f.setFontWeight(s.Bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(s.Italic);
  f.setFontUnderline(s.Underline);
  QTextCursor c = wpEditor->textCursor();
  // Without a selection the style goes to the whole paragraph. Only this copy of the cursor is
  // widened, so the user's caret does not move.
  if (!c.hasSelection()) c.select(QTextCursor::BlockUnderCursor);
  c.mergeCharFormat(f);
}

void TdlgLetterEditor::UpdateToolbar() {
  if (fMerging) return;
  // Raised only after the merging test, so the early return cannot leave it up; it marks that the
  // controls are being filled from the caret and not by the user.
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
  // Left is whatever is none of the other three, so one of the four buttons is checked for every
  // paragraph.
  actAlignLeft->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)));
  const bool inTable = c.currentTable() != nullptr;
  for (QAction* t : {actInsertRow, actInsertColumn, actDeleteRow, actDeleteColumn, actCombineCells, actSplitCells})
    t->setEnabled(inTable);
  const int tableTab = tabRibbon->indexOf(tbTable);
  // The view leaves the table tab before that tab is hidden, so the current tab is not the one
  // that disappears.
  if (!inTable && tabRibbon->currentIndex() == tableTab) tabRibbon->setCurrentIndex(0);
  tabRibbon->setTabVisible(tableTab, inTable);
  const QTextImageFormat image = ImageAt(c);
  actAlignImage->setEnabled(image.isValid());
  for (QAction* p : actImagePlacements) p->setEnabled(image.isValid());
  fUpdatingToolbar = false;
}

// ---- Images, links, find ----

TImagePlacement TdlgLetterEditor::ImagePlacement() const {
  // Without a picture at the caret the format is invalid and its property reads 0, so the answer
  // is EmbedInText as well. Callers that must tell the two apart have to look for the picture.
  const QTextImageFormat f = ImageAt(wpEditor->textCursor());
  return static_cast<TImagePlacement>(f.intProperty(kImagePlacementProperty));
}

void TdlgLetterEditor::SetImagePlacement(int Placement) {
  // Tested before the search for a picture, so a number outside 0 to 5 raises even when there is
  // none. NoAlignment has to stay the last value of the enumeration.
  if (Placement < 0 || Placement > static_cast<int>(TImagePlacement::NoAlignment)) throw EError(QStringLiteral("Unknown command"));
  QTextCursor c = wpEditor->textCursor();
  if (!SelectImage(c)) return;
  QTextImageFormat f = c.charFormat().toImageFormat();
  f.setProperty(kImagePlacementProperty, Placement);
  // Only the picture's own character is selected in this copy of the cursor, so the text around it
  // and the user's selection keep their state.
  c.setCharFormat(f);
  for (int i = 0; i < actImagePlacements.size(); ++i) actImagePlacements[i]->setChecked(i == Placement);
}

void TdlgLetterEditor::ShowImageMenu(const QPoint& GlobalPos, bool FromRibbon) {
  const TImagePlacement current = ImagePlacement();
  for (int i = 0; i < actImagePlacements.size(); ++i) actImagePlacements[i]->setChecked(i == static_cast<int>(current));
  // Saving is offered from the context menu only; the flag is set at each opening because both
  // ways share one menu.
  actSaveImage->setVisible(!FromRibbon);
  mnuImage->exec(GlobalPos);
}

void TdlgLetterEditor::SaveImageToFile() {
  const QTextImageFormat f = ImageAt(wpEditor->textCursor());
  if (!f.isValid()) return;
  const QVariant v = wpEditor->document()->resource(QTextDocument::ImageResource, QUrl(f.name()));
  // The resource may be a decoded image or the bytes of an image file. Anything that gives no
  // image ends the command before the dialog opens.
  const QImage image = v.typeId() == QMetaType::QImage ? v.value<QImage>() : QImage::fromData(v.toByteArray());
  if (image.isNull()) return;
  const QString type = QStringLiteral("png");
  TSaveDialog dialog;
  dialog.Title = QStringLiteral("Save Image to File");
  dialog.Filter = type.toUpper() + QStringLiteral(" Files|*.") + type;
  dialog.DefaultExt = type;
  // The data is written as PNG whatever extension the user types. A cancelled dialog ends without
  // a message.
  if (dialog.Execute() && !image.save(dialog.FileName, "PNG"))
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Unable to save the file, %1.").arg(dialog.FileName), TMessageButtons::OK, this);
}

bool TdlgLetterEditor::OpenLink(const QUrl& Url) {
  const QString scheme = Url.scheme().toLower();
  // The scheme is compared in lower case, so "HTTPS" passes. A link without a scheme, such as a
  // bare file name, is logged and not opened.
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
  // After a Yes the caret goes to the start of the document and stays there if the second search
  // finds nothing either. After a No it has not moved.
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
      // The click is not consumed: the event still goes on to the editor, which places the caret
      // as usual.
      if (m->button() == Qt::LeftButton && !href.isEmpty()) OpenLink(QUrl(href));
    } else if (Event->type() == QEvent::ContextMenu) {
      auto* e = static_cast<QContextMenuEvent*>(Event);
      QTextCursor c = wpEditor->cursorForPosition(e->pos());
      if (SelectImage(c)) {
        // The caret moves to the picture first, because the menu's commands act on the picture at
        // the caret and not on the one under the mouse.
        wpEditor->setTextCursor(c);
        ShowImageMenu(e->globalPos(), false);
        // Consumes the event, or the editor's own context menu would open after this one.
        return true;
      }
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

void TdlgLetterEditor::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // Spontaneous events come from the window system, for example when a minimised window returns;
  // the recipient source and spelling set up at opening must not be reset then.
  if (Event->spontaneous()) return;
  fTimeOpened = DateTimeToQDateTime(CurrentDateTime());
  ConfigureSpellChecker(*fSpell, true);
  // From a member view whose grid shows members, the letters go to the
  // members of the selected groups; otherwise the member filter goes off.
  if (TdlgSendRecipients* r = dlgSendRecipients()) {
    if (IsMemberView(SendRecipientsHost().ViewMode()) && SendRecipientsHost().GridBound())
      r->SetRecipientSource(rsSelectedGroups);
    else if (TdmML* db = SendRecipientsHost().Database())
      SetMainFiltered(*db, false);
  }
  // The default font is only for an empty document; a loaded template or label text keeps its own
  // formats.
  if (wpEditor->document()->isEmpty()) {
    QTextCharFormat f;
    f.setFontFamilies({fContext.DefaultFontName});
    f.setFontPointSize(fContext.DefaultFontSize);
    wpEditor->setCurrentCharFormat(f);
  }
  // Follows the choice of the recipient source, because the count is taken from that source.
  UpdateCountStatus();
  UpdateToolbar();
  UpdateCaretStatus();
}

bool TdlgLetterEditor::Modified() const { return wpEditor->document()->isModified(); }

void TdlgLetterEditor::SetModified(bool Value) { wpEditor->document()->setModified(Value); }

bool TdlgLetterEditor::CloseQuery() {
  // Label text is not asked about, since SaveSettings() below writes it in label mode.
  if (!fLabels && Modified()) {
    switch (ShowUserMessage(TMessageKind::Question, QStringLiteral("Do you want to save changes?"),
                            TMessageButtons::YesNoCancel, this)) {
      case TMessageAnswer::Yes:
        SaveClick();
        // SaveClick() returns no result. A letter that is still modified was not saved, so the
        // window stays open and the settings are not written.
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
  // Escape and a close by code arrive here. Once the rules have allowed the close, the flag lets
  // this pass without a second question.
  if (!fClosing && !CloseQuery()) return;
  fClosing = true;
  QDialog::reject();
}

void TdlgLetterEditor::CloseWithOK() {
  // A letter changed but not saved is closed without the question. The settings are still written,
  // unless an earlier close has already done it.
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
  // Must be set before the base class runs, because QDialog::closeEvent() calls reject() on a
  // visible dialog and the save question would come up twice.
  fClosing = true;
  QDialog::closeEvent(Event);
}

// ---- Opening ----

bool ShowLetterEditor(const TLetterEditorContext& Context, bool Labels, const QString& Text, QWidget* Owner) {
  TdlgLetterEditor editor(Context, Owner);
  // The callback held by the recipient dialogs may be called when the editor is gone; the guarded
  // pointer is then null and the call does nothing.
  const QPointer<TdlgLetterEditor> shown(&editor);
  // Created before the editor is shown, because showEvent() looks for the recipients dialog to set
  // its source and to count.
  CreateSendRecipientsDialogs(&editor, 3, [shown] {
    if (shown) shown->RecipientCountChanged();
  });
  editor.SetLabelMode(Labels);
  if (!Labels && !Text.isEmpty()) {
    // Loaded after the mode is set, so that it replaces a template the settings brought in.
    // Clearing the modified state keeps an untouched letter from raising the save question.
    editor.LoadText(Text);
    editor.SetModified(false);
  }
  const int result = editor.exec();
  // The result is kept first, and the dialogs are freed while the editor they were created for
  // still exists.
  FreeSendRecipientsDialogs();
  return result == QDialog::Accepted;
}
