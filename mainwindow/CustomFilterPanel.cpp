#include "mainwindow/CustomFilterPanel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

#include "dialogs/CheckboxFieldStep.h"
#include "foundation/DateRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Hourglass.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/OwnerDrawRoutines.h"
#include "gui/controls/XSpinEdit.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/CustomFilterCatalogue.h"
#include "mainwindow/CustomFilterRules.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MemberGrid.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/TileIcons.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/MemberCommandHooks.h"
#include "mainwindow/membereditor/MemberCommandRules.h"
#include "mainwindow/membereditor/MemberCommands.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/SqlRunError.h"
#include "memberdb/SqlText.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const QString kTag = QStringLiteral("CustomFilters");
const QString kFeature = QStringLiteral("Other Filters");

double ScreenScale(const QWidget* W) {
  const QScreen* screen = W && W->screen() ? W->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
}

QString ItemName(int Index) {
  const TCustomFilterCatalogue* c = CustomFilterCatalogue();
  return c && c->Name ? c->Name(Index) : QString::number(Index);
}

// The items by the catalogue: headings bold with their icon, separators as
// lines, filters indented below their heading.
class TCustomFilterItemDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const int index = Index.data().toString().toInt();
    const TCustomFilterCatalogue* c = CustomFilterCatalogue();
    if (!c) {
      QStyledItemDelegate::paint(P, Option, Index);
      return;
    }
    if (c->IsSeparator && c->IsSeparator(index)) {
      P->save();
      P->setBackground(Option.palette.base());
      DrawSeparatorLine(P, Option.rect, Option.palette.mid().color(), 4);
      P->restore();
      return;
    }
    QStyleOptionViewItem o = Option;
    initStyleOption(&o, Index);
    const bool heading = c->IsHeading && c->IsHeading(index);
    o.text = c->Name ? c->Name(index) : QString::number(index);
    if (heading) {
      o.font.setBold(true);
      o.icon = QIcon(LetterTile(QColor(0x1f, 0x4e, 0x79), o.text.left(1), 1, 3, 11));
      o.features |= QStyleOptionViewItem::HasDecoration;
      o.decorationSize = QSize(16, 16);
    } else {
      o.rect.adjust(20, 0, 0, 0);
    }
    QStyle* style = Option.widget ? Option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, P, Option.widget);
  }
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const TCustomFilterCatalogue* c = CustomFilterCatalogue();
    const int index = Index.data().toString().toInt();
    QSize size = QStyledItemDelegate::sizeHint(Option, Index);
    if (c && c->IsSeparator && c->IsSeparator(index)) size.setHeight(7);
    else size.setHeight(std::max(size.height(), 18));
    return size;
  }
};

// The closed combo shows the chosen filter's name.
class TCustomFilterCombo : public QComboBox {
public:
  using QComboBox::QComboBox;

protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (currentIndex() >= 0) option.currentText = ItemName(currentIndex());
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
  }
};

template <class T>
T* Named(T* Widget, const char* Name) {
  Widget->setObjectName(QLatin1String(Name));
  return Widget;
}

}  // namespace

TCustomFilterPanel::TCustomFilterPanel(Tfrmmain& Window, QWidget* Panel, QWidget* AllMembers,
                                       QLineEdit* AllMembersFilter)
    : QObject(Panel), fWindow(Window), fPanel(Panel), fAllMembers(AllMembers), fAllMembersFilter(AllMembersFilter) {
  fRow = Named(new QWidget(Panel), "pnlOtherControls");
  Panel->layout()->addWidget(fRow);
  cmbCustomFilter = Named(new TCustomFilterCombo(fRow), "cmbCustomFilter");
  cmbCustomFilter->setItemDelegate(new TCustomFilterItemDelegate(cmbCustomFilter));
  cmbCustomFilter->setMaxVisibleItems(30);
  QStringList items;
  FillCustomFilterItems(items);
  cmbCustomFilter->addItems(items);
  cmbCustomFilter->setCurrentIndex(-1);
  dtFilter = Named(new QDateEdit(fRow), "dtFilter");
  dtFilter->setCalendarPopup(true);
  spnCustomFilter = Named(new TXSpinEdit(fRow), "spnCustomFilter");
  spnCustomFilter->MinValue = 0;
  spnCustomFilter->MaxValue = 9999;
  spnCustomFilter->SetValue(5);
  spnCustomFilter->resize(ScaleByDPIWidth(60), spnCustomFilter->sizeHint().height());
  cmbCustomFilterDateMod = Named(new QComboBox(fRow), "cmbCustomFilterDateMod");
  cmbCustomFilterDateMod->addItems({QStringLiteral("days"), QStringLiteral("weeks"), QStringLiteral("months"),
                                    QStringLiteral("years")});
  cmbCustomFilterDateMod->setCurrentIndex(2);
  lblCustomFilterText = Named(new QLabel(fRow), "lblCustomFilterText");
  edtCustomFilter = Named(new QLineEdit(fRow), "edtCustomFilter");
  QAction* apply = edtCustomFilter->addAction(QIcon(LetterTile(QColor(0x2e, 0x7d, 0x32), QStringLiteral(">"), 1, 3, 11)),
                                              QLineEdit::TrailingPosition);
  apply->setObjectName(QStringLiteral("btnCustomFilter"));
  btnOtherFilterSelected = Named(new QPushButton(QStringLiteral("Select"), fRow), "btnOtherFilterSelected");
  btnOtherFilterAll = Named(new QPushButton(QStringLiteral("Select All"), fRow), "btnOtherFilterAll");
  for (QWidget* w : std::initializer_list<QWidget*>{dtFilter, spnCustomFilter, cmbCustomFilterDateMod,
                                                    lblCustomFilterText, edtCustomFilter, btnOtherFilterSelected,
                                                    btnOtherFilterAll})
    w->hide();
  fRow->setFixedHeight(cmbCustomFilter->sizeHint().height() + 8);
  cmbCustomFilter->move(4, 4);

  connect(cmbCustomFilter, &QComboBox::currentIndexChanged, this, [this] { cmbCustomFilterChange(); });
  connect(apply, &QAction::triggered, this, [this] { btnCustomFilterClick(); });
  connect(edtCustomFilter, &QLineEdit::returnPressed, this, [this] { btnCustomFilterClick(); });
  connect(spnCustomFilter, &QLineEdit::textChanged, this, [this] { spnCustomFilterChange(); });
  connect(cmbCustomFilterDateMod, &QComboBox::currentIndexChanged, this, [this] { spnCustomFilterChange(); });
  connect(dtFilter, &QDateEdit::editingFinished, this, [this] { spnCustomFilterChange(); });
  connect(btnOtherFilterSelected, &QPushButton::clicked, this, [this] { btnOtherFilterSelectedClick(); });
  connect(btnOtherFilterAll, &QPushButton::clicked, this, [this] { btnOtherFilterAllClick(); });
  fRow->installEventFilter(this);
  dtFilter->installEventFilter(this);
  if (fAllMembers) fAllMembers->installEventFilter(this);
}

int TCustomFilterPanel::ScaleByDPIWidth(int Value) const { return static_cast<int>(Value * ScreenScale(fPanel)); }

TdmML* TCustomFilterPanel::Database() const {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

int TCustomFilterPanel::GetCustomFilterIndex() const { return cmbCustomFilter->currentIndex(); }

void TCustomFilterPanel::SelectCustomFilter(int Index) {
  if (Index < 0 || Index >= cmbCustomFilter->count()) return;
  {
    const QSignalBlocker block(cmbCustomFilter);
    cmbCustomFilter->setCurrentIndex(Index);
  }
  cmbCustomFilterChange();
}

void TCustomFilterPanel::LoadInputs(int Number, int Unit, const QString& Text) {
  const QSignalBlocker b1(spnCustomFilter), b2(cmbCustomFilterDateMod), b3(edtCustomFilter);
  spnCustomFilter->SetValue(Number);
  if (Unit >= 0 && Unit < cmbCustomFilterDateMod->count()) cmbCustomFilterDateMod->setCurrentIndex(Unit);
  edtCustomFilter->setText(Text);
}

QString TCustomFilterPanel::ConditionText() const {
  const TCustomFilterCatalogue* c = CustomFilterCatalogue();
  if (!c || !c->BuildCondition) return QString();
  TCustomFilterContext context;
  context.Now = CurrentDateTime();
  const TDisplaySettings& d = fWindow.Settings().Records().Display;
  context.StarStatusCriteria = d.StarStatusCriteria;
  context.StarStatus1Star = d.StarStatus1Star;
  context.StarStatus2Star = d.StarStatus2Star;
  context.StarStatus3Star = d.StarStatus3Star;
  context.GrayStatus = d.GrayStatus;
  if (TdmML* db = Database()) context.LastMessageSentDate = db->DatabaseProperties.LastMessageSentDate;
  return c->BuildCondition(GetCustomFilterIndex(), spnCustomFilter->Value(), edtCustomFilter->text(),
                           cmbCustomFilterDateMod->currentIndex(), context);
}

void TCustomFilterPanel::UpdateCustomFilterControls() {
  dtFilter->hide();
  const TCustomFilterCatalogue* c = CustomFilterCatalogue();
  const int index = GetCustomFilterIndex();
  const TCustomFilterInputs shown = CustomFilterControls(index, c);
  spnCustomFilter->setVisible(shown.Number);
  cmbCustomFilterDateMod->setVisible(shown.Unit);
  lblCustomFilterText->setVisible(shown.Label);
  edtCustomFilter->setVisible(shown.Text);
  btnOtherFilterSelected->setVisible(shown.Buttons);
  btnOtherFilterAll->setVisible(shown.Buttons);
  TOtherFilterButtonTexts texts;
  if (shown.Buttons && c->Buttons && c->Buttons(index, texts)) {
    btnOtherFilterSelected->setVisible(texts.SelectedShown);
    btnOtherFilterSelected->setText(texts.SelectedCaption);
    btnOtherFilterSelected->setToolTip(texts.SelectedHint);
    btnOtherFilterAll->setText(texts.AllCaption);
    btnOtherFilterAll->setToolTip(texts.AllHint);
  }
  for (QPushButton* b : {btnOtherFilterSelected, btnOtherFilterAll}) b->resize(b->sizeHint());
  if (shown.Text && c->TextHint) edtCustomFilter->setToolTip(c->TextHint());
  lblCustomFilterText->setText(shown.Label && c->NumberLabel ? c->NumberLabel(index) : QString());
  lblCustomFilterText->resize(lblCustomFilterText->sizeHint());
  pnlOtherResize();
}

void TCustomFilterPanel::cmbCustomFilterChange() {
  const int index = GetCustomFilterIndex();
  const TCustomFilterCatalogue* c = CustomFilterCatalogue();
  if (!c) {
    {
      const QSignalBlocker block(cmbCustomFilter);
      cmbCustomFilter->setCurrentIndex(fChosen);
    }
    ShowUserMessage(TMessageKind::Information, NotAvailableText(kFeature), TMessageButtons::OK, &fWindow);
    return;
  }
  fChosen = index;
  fChoiceTime.start();
  AddToDebugLog(kTag, QStringLiteral("Filter chosen: %1").arg(index));
  UpdateCustomFilterControls();
  if (index == 77) {
    ChecksHoldDuplicateSearch() = false;
    ProcessCheckboxFields(0);
  } else if (index == 78 && fWindow.Settings().Records().Database.AllowDuplicateEmailAddresses &&
             !ChecksHoldDuplicateSearch()) {
    MarkDuplicateMembers();
  }
  if (index == kTypedCustomFilter && edtCustomFilter->text().trimmed().isEmpty()) {
    // Nothing to apply yet: the user types the condition first.
    edtCustomFilter->setFocus();
    return;
  }
  if (fWindow.GetCurrentMode() == 6) fWindow.UpdateDisplay(true, false);
}

void TCustomFilterPanel::Refresh() {
  TMainWindowSettings& kept = fWindow.Settings().Records().Window;
  kept.OtherSearchValue = spnCustomFilter->Value();
  kept.OtherSearchDateShift = cmbCustomFilterDateMod->currentIndex();
  kept.CustomOtherFilter = edtCustomFilter->text().trimmed();
  if (GetCustomFilterIndex() == kTypedCustomFilter && edtCustomFilter->text().trimmed().isEmpty()) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("You have not specified a custom filter."),
                    TMessageButtons::OK, &fWindow);
    return;
  }
  fWindow.UpdateDisplay(true, false);
}

void TCustomFilterPanel::btnCustomFilterClick() { Refresh(); }

void TCustomFilterPanel::spnCustomFilterChange() {
  if (fChosen < 0 || fWindow.GetCurrentMode() != 6) return;
  Refresh();
}

void TCustomFilterPanel::btnOtherFilterSelectedClick() {
  const TOtherFilterAction action = OtherFilterSelectedAction(GetCustomFilterIndex());
  switch (action.Step) {
    case TOtherFilterStep::BatchAction: {
      if (!CheckMembersSelected(fWindow, true)) return;
      TMemberBatchRequest request;
      request.Action = action.BatchAction;
      request.MemberIDs = GetSelectedMemberIDs(fWindow);
      if (RunMemberBatchOperation(btnOtherFilterSelected->text(), request)) fWindow.UpdateDisplay(true, false);
      return;
    }
    case TOtherFilterStep::RemoveMembers:
      fWindow.ActionList().Execute(QStringLiteral("actRemoveMember"));
      return;
    case TOtherFilterStep::ShowCheckboxCounts:
      ProcessCheckboxFields(2);
      return;
    case TOtherFilterStep::RefreshDuplicates:
      MarkDuplicateMembers();
      fWindow.UpdateDisplay(true, false);
      return;
    default:
      return;
  }
}

void TCustomFilterPanel::btnOtherFilterAllClick() {
  const int index = GetCustomFilterIndex();
  const TOtherFilterAction action = OtherFilterAllAction(index);
  if (action.Step == TOtherFilterStep::Nothing) return;
  if (action.Step == TOtherFilterStep::ClearCheckboxes) {
    ProcessCheckboxFields(1);
    return;
  }
  if (action.Step == TOtherFilterStep::CopyDuplicates) {
    CopyDuplicatesToClipboard();
    return;
  }
  const TSqlResult result = ApplyCustomFilterToAll(index);
  if (result == TSqlResult::Failed) {
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("An error was encountered updating your database: ") + LastSQLError(),
                    TMessageButtons::OK, &fWindow);
    return;
  }
  // A cancelled statement may have changed part of the table: the view
  // shows what it did, and no success is claimed.
  fWindow.UpdateDisplay(true, false);
  fWindow.MemberGrid().Refresh();
}

TSqlResult TCustomFilterPanel::ApplyCustomFilterToAll(int Filter) {
  const TOtherFilterAction action = OtherFilterAllAction(Filter);
  switch (action.Step) {
    case TOtherFilterStep::UpdateTable: {
      SetQueryAbort(false);
      TdmML* db = Database();
      if (!db || !db->tblMain) return TSqlResult::Failed;
      const THourglass hourglass = ShowHourglass();
      TXDataGrid* grid = fWindow.MemberGridView();
      grid->setEnabled(false);
      const QString sql =
          TableUpdateStatement(db->SqlTableName(*db->tblMain), SqlName(action.Field), action.Value);
      const TSqlResult result = db->ExecuteSQLQuery(sql, db->tblMain.get(), 0, QString(), QString(), false);
      grid->setEnabled(true);
      if (result != TSqlResult::Failed && action.ClearsDuplicateMarks) ChecksHoldDuplicateSearch() = false;
      return result;
    }
    case TOtherFilterStep::SelectAllAndRemove:
      fWindow.MemberGridView()->selectAll();
      fWindow.ActionList().Execute(QStringLiteral("actRemoveMember"));
      return TSqlResult::Done;
    case TOtherFilterStep::ValidateAddresses:
      fWindow.ActionList().Execute(QStringLiteral("actValidate"));
      return TSqlResult::Done;
    default:
      return TSqlResult::Done;
  }
}

void TCustomFilterPanel::ProcessCheckboxFields(int Mode) {
  TdmML* db = Database();
  if (!db) return;
  const bool mayTell = Mode != 0 || (fChoiceTime.isValid() && fChoiceTime.elapsed() < 250);
  TXDataGrid* grid = fWindow.MemberGridView();
  grid->setUpdatesEnabled(false);
  try {
    TCheckboxFieldRun run = PrepareCheckboxFieldRun(*db, Mode);
    if (run.Fields.isEmpty()) {
      if (mayTell) ShowUserMessage(TMessageKind::Information, NoCheckboxFieldsText(), TMessageButtons::OK, &fWindow);
    } else {
      TMemberBatchRequest request;
      request.Action = mbaReadCheckboxFields;
      request.Argument = Mode;
      request.AllMembers = true;
      request.MemberStep = [&run](TdmML& DM) { ReadMemberCheckboxFields(DM, run); };
      const QString command = Mode == 2   ? btnOtherFilterSelected->text()
                              : Mode == 1 ? btnOtherFilterAll->text()
                                          : ItemName(77);
      if (RunMemberBatchOperation(command, request) && Mode == 2)
        ShowUserMessage(TMessageKind::Information, CheckboxFieldCountsText(run), TMessageButtons::OK, &fWindow);
    }
  } catch (const std::exception& E) {
    AddToDebugLog(kTag, QStringLiteral("Checkbox fields: ") + QString::fromUtf8(E.what()));
    ShowUserMessage(TMessageKind::Error, QString::fromUtf8(E.what()), TMessageButtons::OK, &fWindow);
  }
  grid->setUpdatesEnabled(true);
  if (Mode != 0 && db->tblMain && db->tblMain->Active()) fWindow.UpdateDisplay(true, false);
}

void TCustomFilterPanel::MarkDuplicateMembers() {
  TMemberBatchRequest request;
  request.Action = mbaMarkDuplicates;
  request.AllMembers = true;
  if (RunMemberBatchOperation(ItemName(78), request)) ChecksHoldDuplicateSearch() = true;
}

void TCustomFilterPanel::CopyDuplicatesToClipboard() {
  TXDataGrid* grid = fWindow.MemberGridView();
  grid->selectAll();
  QStringList lines;
  TMemberBatchRequest request;
  request.Action = mbaCopyToClipboard;
  request.MemberIDs = GetSelectedMemberIDs(fWindow);
  request.Collected = &lines;
  if (RunMemberBatchOperation(btnOtherFilterAll->text(), request))
    QApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
}

void TCustomFilterPanel::pnlOtherResize() {
  if (fAllMembersFilter && fAllMembers && fAllMembers->layout()) {
    fAllMembers->layout()->setAlignment(fAllMembersFilter, Qt::AlignRight);
    fAllMembersFilter->setFixedWidth(ScaleByDPIWidth(250));
    fAllMembersFilter->show();
  }
  const double scale = ScreenScale(fPanel);
  const int width = fRow->width();
  const int others = btnOtherFilterSelected->width() + btnOtherFilterAll->width() + cmbCustomFilterDateMod->width() +
                     spnCustomFilter->width();
  const int room = CustomFilterComboRoom(width, others, cmbCustomFilter->x(), scale);
  cmbCustomFilter->setGeometry(cmbCustomFilter->x(), 4, room - 8, cmbCustomFilter->sizeHint().height());
  QWidget* controls[] = {dtFilter, spnCustomFilter, cmbCustomFilterDateMod, lblCustomFilterText,
                         edtCustomFilter, btnOtherFilterSelected, btnOtherFilterAll};
  QList<TPanelControl> row;
  for (QWidget* w : controls) {
    TPanelControl c;
    c.Size = QSize(w == edtCustomFilter ? 0 : w->width(), w->sizeHint().height());
    c.Visible = !w->isHidden();
    c.Stretch = w == edtCustomFilter;
    row << c;
  }
  const QList<QRect> places = PlaceCustomFilterControls(cmbCustomFilter->geometry(), row, width);
  for (qsizetype i = 0; i < places.size(); ++i)
    if (!places[i].isNull()) controls[i]->setGeometry(places[i]);
}

bool TCustomFilterPanel::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::Resize && (Watched == fRow || Watched == fAllMembers)) pnlOtherResize();
  if (Event->type() == QEvent::KeyRelease && Watched == dtFilter &&
      static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Return)
    spnCustomFilterChange();
  return QObject::eventFilter(Watched, Event);
}
