#include "gui/dialogs/dlgProcessingErrors.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "dialogs/DialogHost.h"
#include "dialogs/ProcessingSummary.h"
#include "foundation/FileRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/ClipboardRoutines.h"
#include "gui/controls/DialogRoutines.h"
#include "ui_dlgProcessingErrors.h"

namespace {

// Draws an address's removal annotation right-aligned in its row, 8 pixels
// before the client area's right edge, when it does not overlap the text.
class TAnnotationDelegate : public QStyledItemDelegate {
public:
  TAnnotationDelegate(QTreeWidget* Tree, const TCachedDoubleStringList& Lookup)
      : QStyledItemDelegate(Tree), fTree(Tree), fLookup(Lookup) {}

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QStyledItemDelegate::paint(Painter, Option, Index);
    if (!Index.parent().isValid()) return;
    const QString text = Index.data(Qt::DisplayRole).toString();
    const QString annotation = fLookup.Lookup(text);
    if (annotation.isEmpty()) return;
    const QFontMetrics metrics(Option.font);
    const int right = fTree->viewport()->width() - 8;
    const int left = right - metrics.horizontalAdvance(annotation);
    const int textRight = Option.rect.left() + metrics.horizontalAdvance(text) + 4;
    if (left <= textRight) return;
    Painter->save();
    Painter->setPen(Option.palette.color(Option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                               : QPalette::Text));
    Painter->drawText(QRect(left, Option.rect.top(), right - left, Option.rect.height()),
                      Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, annotation);
    Painter->restore();
  }

private:
  QTreeWidget* fTree;
  const TCachedDoubleStringList& fLookup;
};

}  // namespace

TdlgProcessingErrors::TdlgProcessingErrors(QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgProcessingErrors>()) {
  ui->setupUi(this);
  ui->trvFailures->setItemDelegate(new TAnnotationDelegate(ui->trvFailures, RemovalDateLookup));
  ui->trvFailures->installEventFilter(this);
  ui->lbxRemovalRecord->installEventFilter(this);
  ui->lbxRemovalRecord->hide();
  connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->btnCopy, &QPushButton::clicked, this, &TdlgProcessingErrors::CopyToClipboard);
  connect(ui->btnSave, &QPushButton::clicked, this, [this] {
    const QString file = SelectFileToSave(QStringLiteral("Save Errors to File"), QStringLiteral("Text Files (*.txt)|*.txt"),
                                          true, QString(), QString(), QString());
    if (!file.isEmpty()) SaveToFile(file);
  });
}

TdlgProcessingErrors::~TdlgProcessingErrors() = default;

void TdlgProcessingErrors::ShowFailures(const QString& Heading, QStringList& Failures, bool AskToContinue,
                                        bool ShowAlwaysBox) {
  fHeading = Heading;
  fRecordMode = false;
  ui->lblHeading->setText(Heading);
  ui->btnOK->setVisible(AskToContinue);
  ui->btnCancel->setVisible(AskToContinue);
  ui->btnClose->setVisible(!AskToContinue);
  (AskToContinue ? ui->btnOK : ui->btnClose)->setDefault(true);
  ui->chkAlwaysShow->setVisible(ShowAlwaysBox);
  if (ShowAlwaysBox) ui->chkAlwaysShow->setChecked(DialogHostServices::AlwaysShowProcessingFailures());

  const TProcessingSummary summary = BuildProcessingSummary(Failures, RemovalDateLookup);
  ui->lblFailures->setText(summary.FailureLabel());
  QTreeWidget& tree = *ui->trvFailures;
  tree.setUpdatesEnabled(false);
  tree.clear();
  for (const TSummaryReason& reason : summary.Reasons) {
    auto* top = new QTreeWidgetItem(&tree, QStringList{reason.Text()});
    QFont bold = top->font(0);
    bold.setBold(true);
    top->setFont(0, bold);
    for (const QString& address : reason.Addresses) new QTreeWidgetItem(top, QStringList{address});
    top->setExpanded(true);
  }
  tree.clearSelection();
  if (tree.topLevelItemCount() > 0) tree.scrollToItem(tree.topLevelItem(0));
  tree.setUpdatesEnabled(true);
}

void TdlgProcessingErrors::ShowRecord(const QString& Heading, const QStringList& Lines) {
  fHeading = Heading;
  fRecordLines = Lines;
  fRecordMode = true;
  setWindowTitle(QStringLiteral("Removal record"));
  ui->lblHeading->setText(Heading);
  ui->lblFailures->setText(QStringLiteral("Details:"));
  ui->trvFailures->hide();
  ui->chkAlwaysShow->hide();
  ui->btnOK->hide();
  ui->btnCancel->hide();
  ui->btnClose->setDefault(true);
  ui->lbxRemovalRecord->show();
  for (const QString& line : Lines) {
    auto* item = new QListWidgetItem(ui->lbxRemovalRecord);
    if (line.startsWith(u'*')) {
      item->setText(line.mid(1));
      QFont bold = item->font();
      bold.setBold(true);
      item->setFont(bold);
    } else {
      item->setText(QStringLiteral("     ") + line);
    }
  }
}

QList<QTreeWidgetItem*> TdlgProcessingErrors::TreeNodes() const {
  QList<QTreeWidgetItem*> nodes;
  for (int i = 0; i < ui->trvFailures->topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = ui->trvFailures->topLevelItem(i);
    nodes << top;
    for (int c = 0; c < top->childCount(); ++c) nodes << top->child(c);
  }
  return nodes;
}

QString TdlgProcessingErrors::WholeText() const {
  if (fRecordMode) return RemovalRecordText(fHeading, fRecordLines);
  QList<TSummaryLine> lines;
  for (QTreeWidgetItem* node : TreeNodes()) lines << TSummaryLine{node->parent() == nullptr, node->text(0)};
  return SummaryTreeText(fHeading, lines);
}

QString TdlgProcessingErrors::CopyText() const {
  if (fRecordMode || ui->trvFailures->selectedItems().size() < 2) return WholeText();
  QList<TSummaryLine> lines;
  for (QTreeWidgetItem* node : TreeNodes())
    if (node->isSelected()) lines << TSummaryLine{node->parent() == nullptr, node->text(0)};
  return SummaryLinesText(lines);
}

void TdlgProcessingErrors::CopyToClipboard() { SetClipboardText(CopyText()); }

bool TdlgProcessingErrors::SaveToFile(const QString& FileName) {
  if (SaveStringToFile(FileName, WholeText())) return true;
  ShowUserMessage(TMessageKind::Error, QStringLiteral("The results could not be saved to \"%1\".").arg(FileName),
                  TMessageButtons::OK, this);
  return false;
}

bool TdlgProcessingErrors::AlwaysShowBoxShown() const { return !ui->chkAlwaysShow->isHidden(); }

bool TdlgProcessingErrors::AlwaysShowChecked() const { return ui->chkAlwaysShow->isChecked(); }

bool TdlgProcessingErrors::eventFilter(QObject* Watched, QEvent* Event) {
  if ((Watched == ui->trvFailures || Watched == ui->lbxRemovalRecord) && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    if (key->matches(QKeySequence::Copy)) {
      CopyToClipboard();
      return true;
    }
    if (key->matches(QKeySequence::SelectAll)) {
      if (Watched == ui->trvFailures) ui->trvFailures->selectAll();
      else ui->lbxRemovalRecord->selectAll();
      return true;
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

bool ShowProcessingSummary(const QString& Heading, QStringList& Failures, bool AskToContinue, bool ShowAlwaysBox) {
  TdlgProcessingErrors dlg;
  dlg.ShowFailures(Heading, Failures, AskToContinue, ShowAlwaysBox);
  const bool accepted = dlg.exec() == QDialog::Accepted;
  if (dlg.AlwaysShowBoxShown()) DialogHostServices::SetAlwaysShowProcessingFailures(dlg.AlwaysShowChecked());
  return AskToContinue ? accepted : true;
}

void ShowRemovalRecord(const QString& Heading, const QString& Text) {
  ShowRemovalRecordLines(Heading, QString(Text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n'));
}

void ShowRemovalRecordLines(const QString& Heading, const QStringList& Lines) {
  TdlgProcessingErrors dlg;
  dlg.ShowRecord(Heading, Lines);
  dlg.exec();
}
