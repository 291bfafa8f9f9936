/*
 * Runs the program's modal dialogs for colours, files, folders and messages. The file routines
 * turn the program's filter text into Qt name filters and show Qt's own dialog instead of the
 * desktop's; saving applies the chosen filter's extension before it asks about overwriting.
 * Message boxes are placed by hand, without layouts: CreateMessageDialog makes the form,
 * PrepareMessageDialog finds the buttons again by their "modalResult" property to relabel and
 * space them, and a check box may then go below. That order matters, because each step measures
 * what the one before it placed.
 */
#include "gui/controls/DialogRoutines.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <memory>

#include "foundation/FileNames.h"
#include "foundation/FileRoutines.h"

namespace {

struct TButtonEntry {
  int ModalResult;
  const char* Caption;
};

// Lookup order and captions of the button caption table; the last is the
// entry for none and every other value.
constexpr TButtonEntry kButtonTable[] = {
    {mrYes, "&Yes"},     {mrNo, "&No"},        {mrOk, "OK"},
    {mrCancel, "Cancel"}, {mrAbort, "&Abort"}, {mrRetry, "&Retry"},
    {mrIgnore, "&Ignore"}, {mrAll, "&All"},     {mrNoToAll, "N&o to All"},
    {mrYesToAll, "Yes to &All"}, {mrNone, "&Help"},
};

// Message dialog geometry in pixels.
constexpr int kMargin = 8;
// Used twice: between icon and text, and between the content and the button row.
constexpr int kSpacing = 10;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 8;
// Messages wrap at this width, so longer text makes the dialog taller.
constexpr int kMaxTextWidth = 360;

// Null when no window of the program is active; the dialog then simply has no parent.
QWidget* DialogOwner() { return QApplication::activeWindow(); }

// The folder part of Path if it exists on disk, else ''. Callers take '' as "leave the dialog's
// starting folder alone".
QString NormalizedFolder(const QString& Path) {
  const QString folder = ExtractFilePath(Path);
  return (!folder.isEmpty() && QFileInfo(folder).isDir()) ? folder : QString();
}

// A caption's width on one line with its accelerator marks taken out.
int CaptionTextWidth(const QFontMetrics& Metrics, const QString& Caption) {
  QString plain;
  for (qsizetype i = 0; i < Caption.size(); ++i) {
    // Skips the mark and takes the character after it, so "N&o to All" is measured as "No to All"
    // and "&&" as one "&". A lone "&" at the very end is kept.
    if (Caption[i] == '&' && i + 1 < Caption.size()) ++i;
    plain += Caption[i];
  }
  return Metrics.horizontalAdvance(plain);
}

QList<QPushButton*> DialogButtons(QDialog* Form) {
  QList<QPushButton*> result;
  // Only buttons carrying the property count, so other push buttons on the form are left where
  // they are.
  for (QPushButton* b : Form->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
    if (b->property("modalResult").isValid()) result.append(b);
  // Sorted by position, because PrepareMessageDialog reads the gap from the first two and lays
  // them out from left to right.
  std::sort(result.begin(), result.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
  return result;
}

// mtCustom has no picture of its own; CreateMessageDialog leaves the icon out and does not ask for
// one.
QStyle::StandardPixmap IconOf(TMsgDlgType Type) {
  switch (Type) {
    case TMsgDlgType::mtWarning: return QStyle::SP_MessageBoxWarning;
    case TMsgDlgType::mtError: return QStyle::SP_MessageBoxCritical;
    case TMsgDlgType::mtInformation: return QStyle::SP_MessageBoxInformation;
    case TMsgDlgType::mtConfirmation: return QStyle::SP_MessageBoxQuestion;
    case TMsgDlgType::mtCustom: break;
  }
  return QStyle::SP_CustomBase;
}

QString TitleOf(TMsgDlgType Type) {
  switch (Type) {
    case TMsgDlgType::mtWarning: return "Warning";
    case TMsgDlgType::mtError: return "Error";
    case TMsgDlgType::mtInformation: return "Information";
    case TMsgDlgType::mtConfirmation: return "Confirm";
    case TMsgDlgType::mtCustom: break;
  }
  return QApplication::applicationName();
}

}  // namespace

int ButtonCaptionIndex(int ModalResult) {
  // The search leaves out the last entry, which doubles as the fallback: mrOk gives 2, while
  // mrNone and unknown values run through the loop and give 10.
  constexpr int last = int(std::size(kButtonTable)) - 1;
  for (int i = 0; i < last; ++i)
    if (kButtonTable[i].ModalResult == ModalResult) return i;
  return last;
}

QString ButtonCaption(int ModalResult) { return kButtonTable[ButtonCaptionIndex(ModalResult)].Caption; }

bool SelectColor(QColor& Color) {
  // Custom slots B to P; slot A stays empty. Values are blue-green-red.
  static const char* const kCustom[] = {"808080", "C0C0C0", "FFFFFF", "800000", "FF0000",
                                        "800080", "FF00FF", "000080", "0000FF", "008080",
                                        "00FFFF", "008000", "00FF00", "808000", "FFFF00"};
  for (int i = 0; i < int(std::size(kCustom)); ++i) {
    // The low byte is red: "800000" gives red 0, green 0, blue 128, a dark blue.
    const uint bgr = QString(kCustom[i]).toUInt(nullptr, 16);
    QColorDialog::setCustomColor(i + 1, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
  }
  QColorDialog dlg(Color, DialogOwner());
  dlg.setOption(QColorDialog::DontUseNativeDialog);
  // Color is written only after OK, so cancelling keeps the caller's value.
  if (dlg.exec() != QDialog::Accepted) return false;
  Color = dlg.selectedColor();
  return true;
}

QStringList FilterToNameFilters(const QString& Filter) {
  const QStringList parts = Filter.split('|');
  QStringList result;
  // Parts are taken in pairs of description and patterns; a last part without a partner is
  // dropped. An empty Filter splits into one part and so gives an empty list, which callers check
  // before setting filters.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString desc = parts[i].trimmed();
    const qsizetype open = desc.lastIndexOf('(');
    // Drops a pattern list already in the description so that it does not appear twice: "Text
    // (*.txt)|*.txt;*.log" becomes "Text (*.txt *.log)". A description that is nothing but
    // parentheses is kept.
    if (open > 0 && desc.endsWith(')')) desc = desc.left(open).trimmed();
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& p : patterns) p = p.trimmed();
    result.append(desc + " (" + patterns.join(' ') + ")");
  }
  return result;
}

QString GetSelectedFilterExt(const QString& Filter, int FilterIndex) {
  const QStringList parts = Filter.split('|');
  // Patterns sit at the odd places: filter 1 is part 1, filter 2 is part 3. An index below 1 or
  // past the end gives ''.
  const qsizetype at = qsizetype(FilterIndex) * 2 - 1;
  if (FilterIndex < 1 || at >= parts.size()) return QString();
  const QString pattern = parts[at].trimmed();
  if (!pattern.startsWith('*')) return QString();
  return pattern.mid(1).section(';', 0, 0).trimmed();
}

QString SelectFileToOpen(const QString& Title, const QString& Filter, const QString& InitialFile,
                         const QString& Default) {
  QFileDialog dlg(DialogOwner(), Title);
  // ReadOnly takes away creating, renaming and deleting from within the dialog.
  dlg.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFile);
  const QStringList filters = FilterToNameFilters(Filter);
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    dlg.selectNameFilter(filters.first());
  }
  // Only the folder of InitialFile is used; the file itself is not preselected.
  const QString folder = NormalizedFolder(InitialFile);
  if (!folder.isEmpty()) dlg.setDirectory(folder);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return Default;
  return dlg.selectedFiles().first();
}

bool TSaveDialog::Execute() {
  QFileDialog dlg(DialogOwner(), Title);
  // Overwriting is confirmed by the callers, with the program's own question.
  dlg.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setFileMode(QFileDialog::AnyFile);
  // Qt adds this suffix only to a typed name that has none; RunSaveDialog may still change the
  // extension afterwards.
  dlg.setDefaultSuffix(DefaultExt);
  const QStringList filters = FilterToNameFilters(Filter);
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    // An index out of range goes to the nearest filter: with three filters, 0 selects the first
    // and 7 the third. The clamp needs at least one filter, hence the check above.
    dlg.selectNameFilter(filters.value(std::clamp(FilterIndex, 1, int(filters.size())) - 1));
  }
  if (!InitialDir.isEmpty()) dlg.setDirectory(InitialDir);
  // The folder part is cut off, since the starting folder comes from InitialDir alone.
  if (!FileName.isEmpty()) dlg.selectFile(ExtractFileName(FileName));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
  FileName = dlg.selectedFiles().first();
  // Turns the chosen filter's text back into an index from 1. Without filters nothing is found and
  // FilterIndex keeps its value.
  const qsizetype index = filters.indexOf(dlg.selectedNameFilter());
  if (index >= 0) FilterIndex = int(index) + 1;
  return true;
}

bool RunSaveDialog(TSaveDialog& Dialog) {
  if (!Dialog.Execute()) return false;
  // Read after Execute, so FilterIndex already names the filter the user picked, not the one the
  // dialog started with.
  const QString ext = GetSelectedFilterExt(Dialog.Filter, Dialog.FilterIndex);
  if (!ext.isEmpty()) Dialog.FileName = ChangeFileExt(Dialog.FileName, ext);
  return true;
}

QString SelectFileToSave(const QString& Title, const QString& Filter, bool ConfirmOverwrite_,
                         const QString& InitialFolder, const QString& InitialFile, const QString& Default) {
  TSaveDialog dlg;
  dlg.Title = Title;
  dlg.Filter = Filter;
  dlg.FileName = InitialFile;
  // An existing folder of InitialFile wins over InitialFolder; when neither exists, InitialDir
  // stays empty and Qt chooses the start.
  if (!InitialFile.isEmpty() && !NormalizedFolder(InitialFile).isEmpty())
    dlg.InitialDir = NormalizedFolder(InitialFile);
  else if (!InitialFolder.isEmpty() && QFileInfo(ExtractFilePath(InitialFolder)).isDir())
    dlg.InitialDir = ExtractFilePath(InitialFolder);
  if (!RunSaveDialog(dlg)) return Default;
  // Asked only now, when the name has its final extension, so the question is about the file that
  // would really be written. A refusal returns Default, just as cancelling does.
  if (ConfirmOverwrite_ && !ConfirmOverwrite(dlg.FileName)) return Default;
  return dlg.FileName;
}

QString BrowseForFolder(const QString& Caption, const QString& InitialFolder, const QString& Default,
                        bool AllowNewFolder) {
  QFileDialog dlg(DialogOwner(), Caption);
  QFileDialog::Options options = QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly;
  // Without ReadOnly the dialog offers to create folders.
  if (!AllowNewFolder) options |= QFileDialog::ReadOnly;
  dlg.setOptions(options);
  dlg.setFileMode(QFileDialog::Directory);
  if (!InitialFolder.isEmpty() && QFileInfo(InitialFolder).isDir()) dlg.setDirectory(InitialFolder);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return Default;
  return dlg.selectedFiles().first();
}

bool BrowseFolderForEdit(const QString& Caption, QLineEdit* Edit, bool AllowNewFolder) {
  if (!Edit) return false;
  // The empty default makes a cancelled dialog recognisable, and the edit then keeps its text.
  const QString folder = BrowseForFolder(Caption, Edit->text(), QString(), AllowNewFolder);
  if (folder.isEmpty()) return false;
  Edit->setText(folder);
  return true;
}

QDialog* CreateMessageDialog(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, QWidget* Parent) {
  auto* dlg = new QDialog(Parent ? Parent : DialogOwner());
  dlg->setObjectName("MessageDialog");
  dlg->setWindowTitle(TitleOf(DlgType));
  const QFontMetrics fm(dlg->font());
  int textLeft = kMargin;
  int contentBottom = kMargin;
  if (DlgType != TMsgDlgType::mtCustom) {
    auto* icon = new QLabel(dlg);
    icon->setObjectName("Image");
    icon->setPixmap(dlg->style()->standardIcon(IconOf(DlgType)).pixmap(32, 32));
    icon->setGeometry(kMargin, kMargin, 32, 32);
    // With an icon the text starts at 8 + 32 + 10 = 50, without one at 8.
    textLeft = kMargin + 32 + kSpacing;
    contentBottom = kMargin + 32;
  }
  // The height of 0 does not limit the measurement: wrapped text extends below the rectangle and
  // the result has its full height.
  const QRect textRect = fm.boundingRect(QRect(0, 0, kMaxTextWidth, 0), Qt::TextWordWrap, Msg);
  auto* text = new QLabel(Msg, dlg);
  text->setObjectName("Message");
  text->setWordWrap(true);
  // Keeps Qt from reading markup in the message, so "<b>" shows as typed and matches the plain
  // text measured above.
  text->setTextFormat(Qt::PlainText);
  text->setGeometry(textLeft, kMargin, textRect.width() + 1, textRect.height());
  // The taller of icon and text decides where the buttons go; a single line beside an icon still
  // leaves them below the icon.
  contentBottom = std::max(contentBottom, kMargin + textRect.height());

  // The desktop's own captions; PrepareMessageDialog gives the program's.
  struct TKind {
    TMsgDlgBtn Bit;
    int Result;
    const char* Caption;
  };
  static const TKind kKinds[] = {
      {mbYes, mrYes, "Yes"},          {mbNo, mrNo, "No"},           {mbOK, mrOk, "OK"},
      {mbCancel, mrCancel, "Cancel"}, {mbAbort, mrAbort, "Abort"},  {mbRetry, mrRetry, "Retry"},
      {mbIgnore, mrIgnore, "Ignore"}, {mbAll, mrAll, "All"},        {mbNoToAll, mrNoToAll, "No to All"},
      {mbYesToAll, mrYesToAll, "Yes to All"}, {mbHelp, mrNone, "Help"}};
  QList<QPushButton*> buttons;
  for (const TKind& k : kKinds) {
    if (!(Buttons & k.Bit)) continue;
    auto* b = new QPushButton(k.Caption, dlg);
    b->setObjectName("btn" + QString::number(k.Result));
    b->setProperty("modalResult", k.Result);
    // Otherwise a dialog's push buttons are candidates for the Enter key by themselves; this way
    // only the one PrepareMessageDialog marks is the default.
    b->setAutoDefault(false);
    // The Help button has no result to close with, so pressing it leaves the dialog open.
    if (k.Result != mrNone) QObject::connect(b, &QPushButton::clicked, dlg, [dlg, r = k.Result] { dlg->done(r); });
    buttons.append(b);
  }
  const int n = int(buttons.size());
  // Three buttons take 3 * 75 + 2 * 8 = 241 pixels, which needs a client width of at least 257.
  // The max keeps the gaps at zero for an empty button set.
  const int rowWidth = n * kButtonWidth + std::max(0, n - 1) * kButtonGap;
  const int clientWidth = std::max(textLeft + textRect.width() + kMargin, rowWidth + 2 * kMargin);
  const int top = contentBottom + kSpacing;
  int left = (clientWidth - rowWidth) / 2;
  for (QPushButton* b : buttons) {
    b->setGeometry(left, top, kButtonWidth, kButtonHeight);
    left += kButtonWidth + kButtonGap;
  }
  dlg->setFixedSize(clientWidth, top + kButtonHeight + kMargin);
  return dlg;
}

void PrepareMessageDialog(QDialog* Form, const QString& Caption, int HelpCtx, int DefaultButton) {
  if (!Form) return;
  if (!Caption.isEmpty()) Form->setWindowTitle(Caption);
  Form->setProperty("helpContext", HelpCtx);
  const QList<QPushButton*> buttons = DialogButtons(Form);
  if (buttons.isEmpty()) return;
  const QFontMetrics fm(Form->font());
  // The buttons never get narrower than the first one was; the longest caption plus 16 pixels of
  // padding can only widen them all.
  int width = buttons.first()->width();
  for (QPushButton* b : buttons) {
    const int result = b->property("modalResult").toInt();
    const bool isDefault = result == DefaultButton;
    b->setDefault(isDefault);
    if (isDefault) b->setFocus();
    b->setText(ButtonCaption(result));
    width = std::max(width, CaptionTextWidth(fm, b->text()) + 16);
  }
  // Must be read before the buttons move: at x 8 and 91 with width 75 the gap is 91 - 83 = 8.
  const int gap = buttons.size() > 1 ? buttons[1]->x() - (buttons[0]->x() + buttons[0]->width()) : 0;
  const int n = int(buttons.size());
  const int rowWidth = n * width + (n - 1) * gap;
  int clientWidth = Form->width();
  int left = (clientWidth - rowWidth) / 2;
  if (rowWidth > clientWidth) {
    // Widens the form until the row fits with about 8 pixels on each side: a row of 300 in 257
    // gives 257 + 42 + 16 = 315. A row that fits is centred and the form keeps its width.
    clientWidth += 2 * ((rowWidth - clientWidth) / 2) + 16;
    Form->setFixedWidth(clientWidth);
    left = 8;
  }
  for (QPushButton* b : buttons) {
    b->setGeometry(left, b->y(), width, b->height());
    left += width + gap;
  }
}

int MessageDlgDontShowAgain(const QString& Caption, const QString& Msg, TMsgDlgType DlgType,
                            TMsgDlgButtons Buttons, int DefaultButton, int HelpCtx, bool& DontShow,
                            const QString& CheckCaption) {
  if (DontShow) return DefaultButton;
  std::unique_ptr<QDialog> dlg(CreateMessageDialog(Msg, DlgType, Buttons));
  PrepareMessageDialog(dlg.get(), Caption, HelpCtx, DefaultButton);
  // Added after PrepareMessageDialog, which may have widened the form; the box takes its width
  // from the final one. The dialog owns it.
  auto* box = new QCheckBox(CheckCaption.isEmpty() ? "Don't show this message again" : CheckCaption, dlg.get());
  box->setObjectName("chkDontShow");
  const int oldHeight = dlg->height();
  const int boxHeight = box->sizeHint().height();
  // The old height already includes the margin under the buttons, so the box starts right at the
  // old bottom edge.
  box->setGeometry(16, oldHeight, dlg->width() - 32, boxHeight);
  box->setChecked(false);
  dlg->setFixedHeight(oldHeight + boxHeight + 8);
  const int result = dlg->exec();
  // Read whichever way the dialog was closed, and before the dialog is freed together with its
  // box.
  DontShow = box->isChecked();
  return result;
}

int XMessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx) {
  // Skips PrepareMessageDialog, so the captions stay without accelerators and no button is marked
  // as default.
  const std::unique_ptr<QDialog> dlg(CreateMessageDialog(Msg, DlgType, Buttons));
  dlg->setProperty("helpContext", HelpCtx);
  return dlg->exec();
}
