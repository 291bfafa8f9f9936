/*
 * Runs the Options window: it builds one tab per page, fills the pages from the model when first
 * shown, and on OK stores, checks and saves the values. News from one page reaches the others
 * through this dialog, either by the callbacks in the shared context or by the SwitchChanged
 * signal. An entry of fPages is null where a page has no widget yet, so the code that walks the
 * array tests for it. fLoaded turns true once the first fill is over, and pages read it through
 * the context.
 */
#include "gui/dialogs/options/dlgOptions.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "dialogs/DialogHost.h"
#include "dialogs/options/MailProcessingValues.h"
#include "dialogs/options/OptionsModel.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Hourglass.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/dialogs/options/OptionsPageTable.h"
#include "gui/memberdb/dlgGroupSelect.h"
#include "ui_dlgOptions.h"

namespace {

const QString kShowTag = QStringLiteral("dlgOptions.FormShow");
const QString kOKTag = QStringLiteral("btnOptionsOK");

// A page whose controls are not built yet: it says so, and its settings
// keep their values.
QWidget* NotBuiltPage(const TOptionsPageInfo& Info, QWidget* Parent) {
  auto* page = new QWidget(Parent);
  auto* layout = new QVBoxLayout(page);
  auto* label = new QLabel(QStringLiteral("The \"%1\" page is not built yet; its settings keep their values.")
                               .arg(QString::fromLatin1(Info.Caption).trimmed()),
                           page);
  label->setObjectName(QStringLiteral("lblNotBuilt"));
  label->setWordWrap(true);
  layout->addWidget(label);
  layout->addStretch();
  return page;
}

}  // namespace

// The context refers to the fServices member and not to the parameter, whose content has been
// moved away. Its lambdas run later, so the loading flag is read at the time a page asks for it.
TdlgOptions::TdlgOptions(TOptionsModel& Model, TSettingsRecords& Live, TOptionsWindowServices Services,
                         QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgOptions>()), fModel(Model), fLive(Live),
      fServices(std::move(Services)),
      fContext{Model, fServices, [this] { return fLoaded; }, [this] { RefillGroupCombos(); },
               [this](const QString& OldName, const QString& NewName) { RenameGroup(OldName, NewName); }} {
  ui->setupUi(this);
  setObjectName(QStringLiteral("TdlgOptions"));
  // Has to follow setupUi, which creates the tab control the pages are added to.
  FormCreate();
  connect(ui->btnOK, &QPushButton::clicked, this, &TdlgOptions::btnOKClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->btnHelp, &QPushButton::clicked, this, &TdlgOptions::btnHelpClick);
}

// Defined here, where Ui::TdlgOptions is a complete type, because unique_ptr needs that to delete
// it.
TdlgOptions::~TdlgOptions() = default;

QTabWidget* TdlgOptions::PageControl() const { return ui->pgcOptions; }

void TdlgOptions::FormCreate() {
  AddToDebugLog(QStringLiteral("dlgOptions.FormCreate"), QStringLiteral("Start"));
  // Tab i, fPages[i] and the page of index i belong together. Setting tab images, choosing the
  // active page and hiding tabs all rely on this, so the tabs must not be reordered or removed.
  for (int i = 0; i < kOptionsPageCount; ++i) {
    TOptionsPage page;
    OptionsPageOfIndex(i, page);
    const TOptionsPageInfo& info = OptionsPageInfo(page);
    fPages[i] = CreateOptionsPage(page, fContext, ui->pgcOptions);
    QWidget* widget = fPages[i] ? static_cast<QWidget*>(fPages[i]) : NotBuiltPage(info, ui->pgcOptions);
    widget->setObjectName(QString::fromLatin1(info.Name));
    ui->pgcOptions->addTab(widget, QString::fromLatin1(info.Caption));
    if (fPages[i]) connect(fPages[i], &TOptionsPageWidget::SwitchChanged, this, &TdlgOptions::PageSwitchChanged);
    if (fPages[i])
      for (TXjvCheckTreeViewComboBox* combo : fPages[i]->GroupCombos()) {
        combo->installEventFilter(this);
        // Key events go to the child that has the focus, such as an editor inside the combo, so
        // the filter is needed on the children too. Only children that exist at this point are
        // covered.
        for (QWidget* part : combo->findChildren<QWidget*>()) part->installEventFilter(this);
      }
  }
  ui->pgcOptions->setCurrentIndex(0);
  AddToDebugLog(QStringLiteral("dlgOptions.FormCreate"), QStringLiteral("End"));
}

void TdlgOptions::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // Qt sends a show event each time the window is shown again; filling the pages then would
  // overwrite edits not yet stored.
  if (fShown) return;
  fShown = true;
  FormShow();
}

void TdlgOptions::FormShow() {
  AddToDebugLog(kShowTag, QStringLiteral("Start"));
  const THourglass hourglass = ShowHourglass();
  // Cleared during the fill, so that a page can tell control changes made by ShowValues from
  // clicks of the user.
  fLoaded = false;
  try {
    // Silently, as the window opens.
    fModel.CheckInvalidGroupPrompt(false);
    AddToDebugLog(kShowTag, QStringLiteral("Member sending options"));
    AddToDebugLog(kShowTag, QStringLiteral("Read sending profiles"));
    ShowAllValues();
    AddToDebugLog(kShowTag, QStringLiteral("Update display"));
  } catch (const std::exception& e) {
    AddToDebugLog(kShowTag, QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered reading your options: ") + QString::fromUtf8(e.what()),
                    TMessageButtons::OK, this);
  }
  // Also reached after a caught error: the window then stays open with its pages loaded as far as
  // the fill got, and clicks take effect.
  fLoaded = true;
  for (TOptionsPageWidget* page : fPages)
    if (page) page->PageLoaded();
  UpdatePageImages();
  AddToDebugLog(kShowTag, QStringLiteral("End"));
}

void TdlgOptions::ShowAllValues() {
  for (TOptionsPageWidget* page : fPages)
    if (page) page->ShowValues();
}

void TdlgOptions::StoreAllValues() {
  for (TOptionsPageWidget* page : fPages)
    if (page) page->StoreValues();
}

void TdlgOptions::RefillGroupCombos() {
  for (TOptionsPageWidget* page : fPages)
    if (page) page->RefillGroupCombos();
}

void TdlgOptions::RenameGroup(const QString& OldName, const QString& NewName) {
  // Storing comes first because ShowAllValues below rewrites the controls from the model, and
  // edits made since the last store would be lost. It also brings the old name into the model,
  // where the loop can replace it.
  StoreAllValues();
  TOptionsValues& v = fModel.Values();
  for (QString* text : {&v.Groups.DefaultGroup, &v.MemberSending.DefaultGroup, &v.MemberSending.PermittedGroup})
    if (*text == OldName) *text = NewName;
  // The combos get their new lists before the values are shown, so the new name is already among
  // the groups when it is set.
  RefillGroupCombos();
  ShowAllValues();
}

void TdlgOptions::PageSwitchChanged() {
  // The page that sent the signal is skipped, as it has already dealt with its own switch.
  // sender() is only set while a signal is being delivered; a direct call would notify every page.
  for (TOptionsPageWidget* page : fPages)
    if (page && page != sender()) page->OtherSwitchChanged();
  UpdatePageImages();
}

void TdlgOptions::UpdatePageImages() {
  // When the service is missing or the graphics are switched off, every index becomes -1. Each tab
  // then gets an empty icon, which also removes one set earlier, and SmallImage is never called
  // while empty.
  const bool images = fServices.SmallImage && fModel.Values().Other.ShowGlyphs;
  for (int i = 0; i < kOptionsPageCount; ++i) {
    TOptionsPage page;
    OptionsPageOfIndex(i, page);
    const int index = images ? OptionsPageImageIndex(page, fModel.Values()) : -1;
    ui->pgcOptions->setTabIcon(i, index >= 0 ? fServices.SmallImage(index) : QIcon());
  }
}

void TdlgOptions::btnOKClick() {
  AddToDebugLog(kOKTag, QStringLiteral("Commence"));
  // Only logs and shows the message. The caller decides what follows: a failed check leaves the
  // window open, a failed save closes it.
  const auto fail = [this](const QString& Message) {
    AddToDebugLog(kOKTag, QStringLiteral("Error: ") + Message);
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered saving your options: ") + Message,
                    TMessageButtons::OK, this);
  };
  // The checks: a failed one leaves the window open.
  try {
    // The checks work on the model, so the controls are stored first. They may also correct
    // values, so the pages are shown again afterwards, even when a check has failed.
    StoreAllValues();
    const TOptionsCheckOutcome outcome = fModel.RunChecks();
    ShowAllValues();
    if (!outcome.Passed) {
      // A failed outcome may come without a text; no message is shown here then, but the window
      // still stays open and may turn to the page concerned.
      if (!outcome.Failure.isEmpty()) fail(outcome.Failure);
      if (outcome.ShowPage) SetActivePage(outcome.Page);
      return;
    }
  } catch (const std::exception& e) {
    fail(QString::fromUtf8(e.what()));
    return;
  }
  const THourglass hourglass = ShowHourglass();
  // Calling an empty std::function throws, and this line is outside both try blocks, so the
  // optional service is tested first.
  if (fServices.SetLoadAllRecords) fServices.SetLoadAllRecords();
  AddToDebugLog(kOKTag, QStringLiteral("SetLoadAllRecords"));
  // The store: all or nothing; a failure closes the window with nothing saved.
  try {
    AddToDebugLog(kOKTag, QStringLiteral("Other settings"));
    fModel.Save(fLive);
    AddToDebugLog(kOKTag, QStringLiteral("Save Entries"));
  } catch (const std::exception& e) {
    fail(QString::fromUtf8(e.what()));
    reject();
    return;
  }
  AddToDebugLog(kOKTag, QStringLiteral("End"));
  accept();
}

void TdlgOptions::btnHelpClick() {
  const int index = ui->pgcOptions->currentIndex();
  TOptionsPage page;
  // If the index belongs to no page, the variable holds nothing usable, so no topic is opened.
  if (OptionsPageOfIndex(index, page))
    DialogHostServices::ShowHelpTopic(QString::fromLatin1(OptionsPageInfo(page).HelpTopic));
}

void TdlgOptions::HideGroupOptions(bool Hide) {
  // The box belongs to one of the pages, so it is looked up by object name in the whole window; if
  // none is found, nothing happens.
  if (QWidget* box = findChild<QWidget*>(QStringLiteral("grpGroupOptions"))) box->setVisible(!Hide);
}

void TdlgOptions::SetActivePage(TOptionsPage Page) { ui->pgcOptions->setCurrentIndex(OptionsPageIndex(Page)); }

TOptionsPage TdlgOptions::ActivePage() const {
  TOptionsPage page = TOptionsPage::Groups;
  OptionsPageOfIndex(ui->pgcOptions->currentIndex(), page);
  return page;
}

void TdlgOptions::ShowOnlyPage(TOptionsPage Page) {
  for (int i = 0; i < kOptionsPageCount; ++i) {
    // Sending brings the ISPLimits tab with it, while any other page is left alone on view. Tabs
    // are hidden and not removed, so the indexes keep matching fPages, and hidden pages are still
    // filled and stored.
    const bool shown = i == OptionsPageIndex(Page) ||
                       (Page == TOptionsPage::Sending && i == OptionsPageIndex(TOptionsPage::ISPLimits));
    ui->pgcOptions->setTabVisible(i, shown);
  }
  SetActivePage(Page);
}

bool TdlgOptions::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    // The modifiers must be Control and nothing else, so Ctrl+Shift+A passes through.
    if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
      for (TOptionsPageWidget* page : fPages) {
        if (!page) continue;
        for (TXjvCheckTreeViewComboBox* combo : page->GroupCombos()) {
          auto* widget = qobject_cast<QWidget*>(Watched);
          // The key may arrive at the combo or at a widget inside it, and the ancestor test finds
          // the combo in both cases. Returning true stops the event, so an editor's own Ctrl+A
          // does not run as well; if GroupsComboFormKeyDown answers false, the key goes on as
          // usual.
          if (widget && (widget == combo || combo->isAncestorOf(widget)) && GroupsComboFormKeyDown(*combo, key))
            return true;
        }
      }
    }
  }
  return QDialog::eventFilter(Watched, Event);
}
