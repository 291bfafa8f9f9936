/*
 * Builds and runs a member editor in two layouts: a window with one control per field, and a panel
 * whose fields are rows of a grid. Member values are read and written through numbered properties,
 * and the accessor that answers is chosen on each call by whether the top strip is hidden. The
 * caller puts the main table on a member and sets the mode, then ShowMember copies the record into
 * the properties, the group text, the photo list and the custom fields. While it loads,
 * fDisplaying keeps the change handlers quiet; later edits pass through SetModified, which tells
 * the owner. Groups and history are also loaded when their pages are opened, and RelocateMember
 * moves the table back to the edited member.
 */
#include "mainwindow/fraMemberProperties.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/ControlBeep.h"
#include "foundation/DateTimeText.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/QVTAddress.h"
#include "foundation/UserMessages.h"
#include "gui/controls/FixedDateTimePicker.h"
#include "gui/controls/GridCaching.h"
#include "gui/controls/WindowRoutines.h"
#include "gui/controls/XStringGrid.h"
#include "mainwindow/GridPropertyCells.h"
#include "mainwindow/MemberPropertyTable.h"
#include "mainwindow/PanelPropertyAccess.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/TileIcons.h"
#include "mainwindow/dlgVacationStatus.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MemberHistoryList.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The page shown last, per layout, for the rest of the run.
int gLastPanelPage = 2;
// The two starting values are page indexes: 2 is All Fields for the panel and 0 is General for the
// window. They must stay in step with the page constants below.
int gLastWindowPage = 0;

// addTab appends, so these numbers hold only while CreateComponents adds the pages in exactly this
// order. Moving or inserting an AddPage call means renumbering here, or the wrong tabs get hidden
// and loaded.
constexpr int kPageGeneral = 0, kPageAddress = 1, kPageAllFields = 2, kPageGroups = 3, kPageCustomFields = 4,
              kPagePhotos = 5, kPageHistory = 6, kPageCharts = 7, kPageSubscribeReport = 8, kPageMap = 9;

// Reads from the record the table stands on at that moment, so the caller has to position the
// table first.
QString Text(TLORNEXTable& T, const char* Name) { return T.FieldByName(Name)->AsString(); }
int Int(TLORNEXTable& T, const char* Name) { return T.FieldByName(Name)->AsInteger(); }

// A date of 0 or less counts as not set, and Default is shown in its place.
QString DateTextOr(TDateTime Date, const QString& Default) { return Date > 0 ? DateTimeToText(Date) : Default; }

// The icon starts explicitly hidden. Later code asks isHidden() to learn whether a status applies,
// so this first state means "not set".
QLabel* StatusIcon(QWidget* Parent, const QString& Name, const QColor& Colour, const QString& Letter) {
  auto* icon = new QLabel(Parent);
  icon->setObjectName(Name);
  icon->setPixmap(LetterTile(Colour, Letter, 1, 3, 16));
  icon->hide();
  return icon;
}

// The object name is more than a label for debugging: UpdatePageStates finds one of these widgets
// again with findChild by its name.
template <class T>
T* Named(QWidget* Parent, const QString& Name) {
  auto* w = new T(Parent);
  w->setObjectName(Name);
  return w;
}

}  // namespace

// The order matters. The two context callbacks only capture this and read the controls when
// called, so they may be set before the controls exist. The cell helper dereferences the grid, so
// CreateComponents has to run before it is made, and the panel accessor needs the cell helper in
// turn.
TfraMemberProperties::TfraMemberProperties(QWidget* Parent, TMemberFrameServices Services)
    : QWidget(Parent), fServices(std::move(Services)) {
  setObjectName(QStringLiteral("fraMemberProperties"));
  // isHidden() tells whether the icon itself was hidden. isVisible() would also be false whenever
  // the General page is not the one on show, or the whole frame is not shown yet.
  fContext.AdminIconShown = [this] { return !fControls.imgAdmin->isHidden(); };
  fContext.AckManualEntries = [this] { return fServices.Settings && fServices.Settings().Automated.AckManualEntries; };
  CreateComponents();
  fCells = std::make_unique<TGridPropertyCells>(*sgdMiniModeFields);
  fPanelAccess = std::make_unique<TPanelPropertyAccess>(*fCells, fContext);
  fWindowAccess = std::make_unique<TWindowPropertyAccess>(fControls, fContext);
}

// Defined here, where the types held by the unique_ptr members are complete, as their deletion
// requires.
TfraMemberProperties::~TfraMemberProperties() = default;

// The new page's index is the number of pages added before it, which is what ties the call order
// to the page constants.
QWidget* TfraMemberProperties::AddPage(const QString& Name, const QString& Caption) {
  auto* page = Named<QWidget>(pgcMember, Name);
  pgcMember->addTab(page, Caption);
  return page;
}

// Creates the widgets page by page and connects most change signals at the end, so that filling
// combo boxes and setting first values here does not count as an edit. Qt parents own the widgets;
// fControls and the members just point at them.
void TfraMemberProperties::CreateComponents() {
  TMemberEditControls& c = fControls;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  grpMain = Named<QGroupBox>(this, QStringLiteral("grpMain"));
  auto* strip = new QFormLayout(grpMain);
  c.edtEmail = Named<QLineEdit>(grpMain, QStringLiteral("edtEmail"));
  c.chkSendAcknowledgement = Named<QCheckBox>(grpMain, QStringLiteral("chkSendAcknowledgement"));
  c.chkSendAcknowledgement->setText(QStringLiteral("Send acknowledgement message"));
  c.edtFullName = Named<QLineEdit>(grpMain, QStringLiteral("edtFullName"));
  c.edtGroups = Named<QLineEdit>(grpMain, QStringLiteral("edtGroups"));
  c.edtGroups->setReadOnly(true);
  strip->addRow(QStringLiteral("E-mail:"), c.edtEmail);
  strip->addRow(QString(), c.chkSendAcknowledgement);
  strip->addRow(QStringLiteral("Full Name:"), c.edtFullName);
  strip->addRow(QStringLiteral("Groups:"), c.edtGroups);
  // The row is hidden as a whole, label and field together, until ShowAcknowledgementOption brings
  // it back.
  strip->setRowVisible(c.chkSendAcknowledgement, false);
  layout->addWidget(grpMain);

  pgcMember = Named<QTabWidget>(this, QStringLiteral("pgcMember"));
  layout->addWidget(pgcMember, 1);

  // General.
  QWidget* general = AddPage(QStringLiteral("tabGeneral"), QStringLiteral(" General "));
  auto* g = new QFormLayout(general);
  c.edtUserID = Named<QLineEdit>(general, QStringLiteral("edtUserID"));
  c.edtUserID->setReadOnly(true);
  c.lblJoinDate = Named<QLabel>(general, QStringLiteral("lblJoinDate"));
  c.lblActivity = Named<QLabel>(general, QStringLiteral("lblActivity"));
  c.lblAdminSent = Named<QLabel>(general, QStringLiteral("lblAdminSent"));
  c.lblUserRead = Named<QLabel>(general, QStringLiteral("lblUserRead"));
  auto* lblUserReadCap = Named<QLabel>(general, QStringLiteral("lblUserReadCap"));
  lblUserReadCap->setText(QStringLiteral("Messages read:"));
  c.lblResponses = Named<QLabel>(general, QStringLiteral("lblResponses"));
  c.lblUserSentCap = Named<QLabel>(general, QStringLiteral("lblUserSentCap"));
  c.lblUserSent = Named<QLabel>(general, QStringLiteral("lblUserSent"));
  c.spnBounceCount = Named<QSpinBox>(general, QStringLiteral("spnBounceCount"));
  c.spnBounceCount->setRange(0, 9999);
  c.lblLastBounce = Named<QLabel>(general, QStringLiteral("lblLastBounce"));
  c.chkVacation = Named<QCheckBox>(general, QStringLiteral("chkVacation"));
  c.chkVacation->setText(QStringLiteral("Member is on vacation (delivery disabled)"));
  c.chkSendingRights = Named<QCheckBox>(general, QStringLiteral("chkSendingRights"));
  c.chkSendingRights->setText(QStringLiteral("Member has sending rights"));
  c.chkSendWelcomeMessage = Named<QCheckBox>(general, QStringLiteral("chkSendWelcomeMessage"));
  c.chkSendWelcomeMessage->setText(QStringLiteral("Send welcome message"));
  c.chkSendWelcomeMessage->hide();
  c.memComments = Named<QPlainTextEdit>(general, QStringLiteral("memComments"));
  // Tab moves on; Ctrl+Tab writes a tab (eventFilter).
  c.memComments->setTabChangesFocus(true);
  // Installed early, long before the history page is built, so eventFilter can already run while
  // the later widgets do not exist.
  c.memComments->installEventFilter(this);
  auto* bounce = new QHBoxLayout;
  bounce->addWidget(c.spnBounceCount);
  bounce->addWidget(c.lblLastBounce, 1);
  g->addRow(QStringLiteral("User ID:"), c.edtUserID);
  g->addRow(QStringLiteral("Subscription date:"), c.lblJoinDate);
  g->addRow(QStringLiteral("Member activity:"), c.lblActivity);
  g->addRow(QStringLiteral("Messages sent:"), c.lblAdminSent);
  g->addRow(lblUserReadCap, c.lblUserRead);
  g->addRow(QStringLiteral("Responses:"), c.lblResponses);
  g->addRow(c.lblUserSentCap, c.lblUserSent);
  g->addRow(QStringLiteral("Undeliverable messages:"), bounce);
  g->addRow(c.chkVacation);
  g->addRow(c.chkSendingRights);
  g->addRow(QStringLiteral("Notes:"), c.memComments);
  pnlStatusIcons = Named<QWidget>(general, QStringLiteral("pnlStatusIcons"));
  c.imgStar1 = StatusIcon(pnlStatusIcons, QStringLiteral("imgStar1"), QColor(0xe0, 0xa0, 0x00), QStringLiteral("*"));
  c.imgStar2 = StatusIcon(pnlStatusIcons, QStringLiteral("imgStar2"), QColor(0xe0, 0xa0, 0x00), QStringLiteral("*"));
  c.imgStar3 = StatusIcon(pnlStatusIcons, QStringLiteral("imgStar3"), QColor(0xe0, 0xa0, 0x00), QStringLiteral("*"));
  c.imgAdmin = StatusIcon(pnlStatusIcons, QStringLiteral("imgAdmin"), QColor(0x60, 0x30, 0x90), QStringLiteral("A"));
  imgVacation = StatusIcon(pnlStatusIcons, QStringLiteral("imgVacation"), QColor(0x20, 0x80, 0x40), QStringLiteral("V"));
  imgUndeliverable =
      StatusIcon(pnlStatusIcons, QStringLiteral("imgUndeliverable"), QColor(0xb0, 0x20, 0x20), QStringLiteral("U"));
  g->addRow(pnlStatusIcons);
  // Lets code that holds only the control record have the icons stacked again after it shows or
  // hides one.
  c.ArrangeStatusIcons = [this] { ArrangeStatusIcons(); };

  // Address.
  QWidget* address = AddPage(QStringLiteral("tabAddress"), QStringLiteral(" Address "));
  auto* a = new QFormLayout(address);
  c.cmbTitle = Named<QComboBox>(address, QStringLiteral("cmbTitle"));
  c.cmbTitle->setEditable(true);
  c.edtFirstName = Named<QLineEdit>(address, QStringLiteral("edtFirstName"));
  c.edtLastName = Named<QLineEdit>(address, QStringLiteral("edtLastName"));
  c.edtCompany = Named<QLineEdit>(address, QStringLiteral("edtCompany"));
  c.edtAddress = Named<QPlainTextEdit>(address, QStringLiteral("edtAddress"));
  c.edtCity = Named<QLineEdit>(address, QStringLiteral("edtCity"));
  c.edtState = Named<QLineEdit>(address, QStringLiteral("edtState"));
  c.edtZIP = Named<QLineEdit>(address, QStringLiteral("edtZIP"));
  c.cmbCountry = Named<QComboBox>(address, QStringLiteral("cmbCountry"));
  c.cmbCountry->setEditable(true);
  c.edtPhone = Named<QLineEdit>(address, QStringLiteral("edtPhone"));
  c.edtMobile = Named<QLineEdit>(address, QStringLiteral("edtMobile"));
  c.edtFax = Named<QLineEdit>(address, QStringLiteral("edtFax"));
  c.dtsBirthday = Named<TDateTimePicker>(address, QStringLiteral("dtsBirthday"));
  // The check box gives the picker a "no date" state; the unticked box set below is the empty
  // birthday.
  c.dtsBirthday->SetShowCheckbox(true);
  c.dtsBirthday->Edit()->setDisplayFormat(ShortDateFormat());
  c.dtsBirthday->SetChecked(false);
  c.cmbSex = Named<QComboBox>(address, QStringLiteral("cmbSex"));
  c.cmbSex->addItems({QStringLiteral("F"), QStringLiteral("M"), QStringLiteral("U")});
  // Adding items to an empty combo box selects the first one, so without this the gender would
  // start as F instead of blank.
  c.cmbSex->setCurrentIndex(-1);
  c.cmbLanguage = Named<QComboBox>(address, QStringLiteral("cmbLanguage"));
  a->addRow(QStringLiteral("Title:"), c.cmbTitle);
  a->addRow(QStringLiteral("First name:"), c.edtFirstName);
  a->addRow(QStringLiteral("Last name:"), c.edtLastName);
  a->addRow(QStringLiteral("Company:"), c.edtCompany);
  a->addRow(QStringLiteral("Address:"), c.edtAddress);
  a->addRow(QStringLiteral("City:"), c.edtCity);
  a->addRow(QStringLiteral("State/Province:"), c.edtState);
  a->addRow(QStringLiteral("ZIP/Postcode:"), c.edtZIP);
  a->addRow(QStringLiteral("Country:"), c.cmbCountry);
  a->addRow(QStringLiteral("Phone:"), c.edtPhone);
  a->addRow(QStringLiteral("Mobile:"), c.edtMobile);
  a->addRow(QStringLiteral("Fax:"), c.edtFax);
  a->addRow(QStringLiteral("Birthday:"), c.dtsBirthday);
  a->addRow(QStringLiteral("Gender:"), c.cmbSex);
  a->addRow(QStringLiteral("Language:"), c.cmbLanguage);

  // All Fields.
  QWidget* all = AddPage(QStringLiteral("tabAllFields"), QStringLiteral("All Fields"));
  auto* allLayout = new QVBoxLayout(all);
  allLayout->setContentsMargins(2, 2, 2, 2);
  lblProperties = Named<QLabel>(all, QStringLiteral("lblProperties"));
  lblProperties->setText(QStringLiteral("Member Properties"));
  sgdMiniModeFields = Named<TXStringGrid>(all, QStringLiteral("sgdMiniModeFields"));
  sgdMiniModeFields->horizontalHeader()->hide();
  sgdMiniModeFields->verticalHeader()->hide();
  sgdMiniModeFields->SetColCount(2);
  sgdMiniModeFields->SetFixedRows(0);
  sgdMiniModeFields->horizontalHeader()->setStretchLastSection(true);
  // Double click is left out of the edit triggers on purpose of the connection below: it goes to
  // EditSelectedField, which picks a dialog or a toggle by the kind of field.
  sgdMiniModeFields->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed);
  sgdMiniModeFields->installEventFilter(this);
  connect(sgdMiniModeFields, &QTableWidget::cellDoubleClicked, this, [this] { EditSelectedField(); });
  allLayout->addWidget(lblProperties);
  allLayout->addWidget(sgdMiniModeFields, 1);
  connect(sgdMiniModeFields, &QTableWidget::cellChanged, this, &TfraMemberProperties::sgdMiniModeFieldsChanged);

  CreateGroupsPage(AddPage(QStringLiteral("tabGroups"), QStringLiteral(" Groups ")));
  CreateCustomFieldsPage(AddPage(QStringLiteral("tabCustomFields"), QStringLiteral(" Custom Fields ")));
  CreatePhotosPage(AddPage(QStringLiteral("tabPhotos"), QStringLiteral("Photos")));
  CreateHistoryPage(AddPage(QStringLiteral("tabHistory"), QStringLiteral(" History ")));
  CreateChartsPage(AddPage(QStringLiteral("tabCharts"), QStringLiteral("Activity")));
  CreateSubscribeReportPage(AddPage(QStringLiteral("tabSubscribeReport"), QStringLiteral(" Subscribe Report ")));
  CreateMapPage(AddPage(QStringLiteral("tabMap"), QStringLiteral("Map")));
  CreateOutputActions();
  // Connected after the pages are added, because the first addTab already emits currentChanged and
  // would otherwise run the page loading on a half-built frame.
  connect(pgcMember, &QTabWidget::currentChanged, this, [this] { pgcMemberChange(); });

  // Change tracking.
  auto control = [this](QObject* Sender) { OnControlChange(Sender); };
  // The lambdas below that capture c by value hold a copy of the whole control record, pointers
  // included. Each control they use must therefore exist by this point; one created later would be
  // null or stale in the copies.
  auto addressChange = [this] { OnAddressControlChange(); };
  connect(c.edtEmail, &QLineEdit::textChanged, this, [=] { control(c.edtEmail); });
  connect(c.edtFullName, &QLineEdit::textChanged, this, [=] { control(c.edtFullName); });
  // clicked is emitted for user actions only, so a setChecked from code does not count as an edit.
  // The vacation box below uses toggled instead, because its icon has to follow changes made by
  // code as well.
  connect(c.chkSendingRights, &QCheckBox::clicked, this, [=] { control(c.chkSendingRights); });
  connect(c.memComments, &QPlainTextEdit::textChanged, this, [=] { control(c.memComments); });
  // The icon is updated even while a member is being loaded. Only the last call, which marks the
  // edit, is held back by fDisplaying inside OnControlChange.
  connect(c.chkVacation, &QCheckBox::toggled, this, [this, c, control](bool On) {
    imgVacation->setVisible(On);
    ArrangeStatusIcons();
    control(c.chkVacation);
  });
  // The icon appears from six undeliverable messages on: a value of 5 hides it, 6 shows it.
  connect(c.spnBounceCount, &QSpinBox::valueChanged, this, [this, c, control](int Value) {
    imgUndeliverable->setVisible(Value > 5);
    ArrangeStatusIcons();
    control(c.spnBounceCount);
  });
  for (QLineEdit* e : {c.edtFirstName, c.edtLastName, c.edtCompany, c.edtCity, c.edtState, c.edtZIP, c.edtPhone,
                       c.edtMobile, c.edtFax})
    connect(e, &QLineEdit::textChanged, this, addressChange);
  connect(c.edtAddress, &QPlainTextEdit::textChanged, this, addressChange);
  for (QComboBox* cb : {c.cmbTitle, c.cmbCountry, c.cmbSex, c.cmbLanguage})
    connect(cb, &QComboBox::currentTextChanged, this, addressChange);
  connect(c.dtsBirthday->Edit(), &QDateTimeEdit::dateTimeChanged, this, addressChange);
  // The tick box is watched as well as the date, since ticking or unticking it can set or remove
  // the birthday without the date in the edit changing.
  if (auto* box = c.dtsBirthday->findChild<QCheckBox*>()) connect(box, &QCheckBox::toggled, this, addressChange);
}

// Creates the frame and sets its layout mode in one go. With a parent, the parent owns the frame
// and its existing layout is reused, or a borderless one is added. Without a parent the frame
// stands alone and the caller has to delete it.
TfraMemberProperties* TfraMemberProperties::CreateMemberPropertiesFrame(QWidget* Parent, bool PanelMode,
                                                                        TOnModified OnModified,
                                                                        TMemberFrameServices Services) {
  auto* frame = new TfraMemberProperties(Parent, std::move(Services));
  if (Parent) {
    if (!Parent->layout()) {
      auto* fill = new QVBoxLayout(Parent);
      fill->setContentsMargins(0, 0, 0, 0);
    }
    Parent->layout()->addWidget(frame);
  }
  frame->show();
  frame->InitializeFrame(PanelMode, std::move(OnModified));
  return frame;
}

// Puts the frame into its starting state for one layout. The owner's callback is stored after the
// layout is set, so the changes made by that step cannot reach the new callback. A panel always
// edits an existing member, while in the window layout the mode is left as it is.
void TfraMemberProperties::InitializeFrame(bool PanelMode, TOnModified OnModified) {
  fSaveStarted = false;
  fFillingGroups = false;
  fHistoryLoaded = false;
  pgcMember->setCurrentIndex(kPageGeneral);
  pgcMember->setTabVisible(kPageAllFields, false);
  fAckOptionShown = false;
  if (auto* strip = qobject_cast<QFormLayout*>(grpMain->layout()))
    strip->setRowVisible(fControls.chkSendAcknowledgement, false);
  fControls.chkSendWelcomeMessage->hide();
  SetPanelMode(PanelMode);
  fOnModified = std::move(OnModified);
  if (PanelMode) fContext.Mode = memEdit;
}

// Hiding grpMain is what makes the frame a panel, since IsPanelMode reads that state back. It
// comes first so that everything after it, including calls through Access, already sees the right
// layout. The icons, empty captions and tab style set for a panel are not undone when the function
// is called again for a window.
void TfraMemberProperties::SetPanelMode(bool PanelMode) {
  grpMain->setVisible(!PanelMode);
  pgcMember->setTabVisible(kPageAllFields, PanelMode);
  pgcMember->setTabVisible(kPageGeneral, !PanelMode);
  pgcMember->setTabVisible(kPageAddress, !PanelMode);
  if (PanelMode) {
    // The pages beside All Fields show their icon alone.
    const struct {
      int Page;
      QColor Colour;
      const char* Letter;
      const char* Hint;
    } icons[] = {{kPageAllFields, QColor(0x1f, 0x4e, 0x79), "F", "All Fields"},
                 {kPageGroups, QColor(0x2e, 0x7d, 0x32), "G", "Groups"},
                 {kPageCustomFields, QColor(0x6a, 0x1b, 0x9a), "C", "Custom Fields"},
                 {kPagePhotos, QColor(0x00, 0x83, 0x8f), "P", "Photos"},
                 {kPageHistory, QColor(0x8d, 0x6e, 0x63), "H", "History"},
                 {kPageCharts, QColor(0xef, 0x6c, 0x00), "A", "Activity"},
                 {kPageMap, QColor(0x37, 0x47, 0x4f), "M", "Map"}};
    for (const auto& i : icons) {
      pgcMember->setTabIcon(i.Page, QIcon(LetterTile(i.Colour, QString::fromLatin1(i.Letter), 1, 3, 16)));
      pgcMember->setTabText(i.Page, QString());
      pgcMember->setTabToolTip(i.Page, QString::fromLatin1(i.Hint));
    }
    // Refilling the grid changes its cells, and with signals on, each cellChanged would run the
    // edit handler. The column width is measured after the rebuild because it depends on the row
    // texts.
    const QSignalBlocker block(sgdMiniModeFields);
    fCells->Rebuild();
    sgdMiniModeFields->resizeColumnToContents(0);
    // The tabs hold only an icon here, so they all get one fixed size, scaled to the screen's DPI.
    const int tab = ScaleByDPI(30), height = ScaleByDPI(29);
    pgcMember->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; height: %2px; padding: 0; }").arg(tab).arg(height));
  }
  // This page is kept hidden in both layouts; UpdatePageStates and SetPanelEnabled hide it again.
  pgcMember->setTabVisible(kPageSubscribeReport, false);
}

// Uses isHidden() and not !isVisible(), so a window-layout frame that is not on screen yet is not
// mistaken for a panel.
bool TfraMemberProperties::IsPanelMode() const { return grpMain->isHidden(); }

// The choice is made afresh on each call, so the property functions below follow the layout at
// once and hold no state of their own about it.
TMemberPropertyAccess& TfraMemberProperties::Access() {
  if (IsPanelMode()) return *fPanelAccess;
  return *fWindowAccess;
}

QString TfraMemberProperties::GetTextProperty(int N) { return Access().GetTextProperty(N); }

// fSettingField marks the write as coming from code: sgdMiniModeFieldsChanged then ignores the
// cell change and OnControlChange does not offer the acknowledgement. The old value is put back by
// a destructor, so the flag is right again after an exception and a nested call does not clear it
// too early. The setters for booleans, dates and numbers do not raise this flag.
void TfraMemberProperties::SetTextProperty(int N, const QString& Text) {
  const bool was = fSettingField;
  fSettingField = true;
  struct TRestore {
    bool& Flag;
    bool Value;
    ~TRestore() { Flag = Value; }
  } restore{fSettingField, was};
  Access().SetTextProperty(N, Text);
}

bool TfraMemberProperties::GetBoolProperty(int N) { return Access().GetBoolProperty(N); }
void TfraMemberProperties::SetBoolProperty(int N, bool Value) { Access().SetBoolProperty(N, Value); }
TDateTime TfraMemberProperties::GetDateProperty(int N) { return Access().GetDateProperty(N); }
void TfraMemberProperties::SetDateProperty(int N, TDateTime Value) { Access().SetDateProperty(N, Value); }
int TfraMemberProperties::GetIntProperty(int N) { return Access().GetIntProperty(N); }
void TfraMemberProperties::SetIntProperty(int N, int Value) { Access().SetIntProperty(N, Value); }
// Goes straight to the grid in either layout, unlike the property functions above.
int TfraMemberProperties::FindPropertyRow(int N, bool Add) { return fCells->FindPropertyRow(N, Add); }
void TfraMemberProperties::RemovePropertyRow(int N) { fCells->RemovePropertyRow(N); }

// ---------------------------------------------------------------- loading

void TfraMemberProperties::PrepareNewMember() {
  // Empties the frame for a member not stored yet. The earlier flag is saved and restored rather
  // than simply cleared, so a caller that is itself displaying something keeps its protection.
  const bool wasDisplaying = fDisplaying;
  fDisplaying = true;
  fContext.MemberSendingShown = fServices.Settings && fServices.Settings().MemberSending.AllowMemberSending;
  // A default record replaces the one of the member shown before, so that no vacation, bounce or
  // reminder value is carried over.
  fContext.Record = TMemberRecordValues();
  fGroupsState = 0;
  fPhotoList.clear();
  fPhotosModified = false;
  SetDateProperty(mpBirthday, 0);
  SetTextProperty(mpLastUndeliverable, QString());
  fPhotoIndex = 0;
  fPhotoShown = false;
  fCustomFieldsModified = false;
  if (Database()) {
    LoadMemberCustomFieldsIntoGrid(false);
    // The grid is loaded first to get its rows, then column 1 is blanked row by row. Signals are
    // blocked so that the blanking is not seen as typing.
    const QSignalBlocker block(sgdCustomFields);
    for (int row = 0; row < sgdCustomFields->RowCount(); ++row) sgdCustomFields->SetCells(1, row, QString());
  }
  UpdatePageStates();
  fDisplaying = wasDisplaying;
  // Passing false never calls the owner; it just resets the mark after all the writes above.
  SetModified(false);
  fLoadedEmail.clear();
  // Zero stands for "no stored member": RelocateMember then does nothing, and the history is asked
  // for under id 0.
  fMemberID = 0;
  LoadHistory(0, true);
}

void TfraMemberProperties::ShowMember(int GroupID) {
  // Fills the frame from the record the main table stands on, so table position and fContext.Mode
  // must be set before the call. It throws EError when there is no database, the table is not
  // active or it holds no records. In memNewCopy mode the personal fields are copied, but
  // identity, dates, counts and stars start empty. GroupID above 0 adds details of the member's
  // place in that group.
  const THourglass hourglass = ShowHourglass();
  // Clears the flag on any way out, also when a read throws. If it stayed set, the change handlers
  // would ignore every later edit.
  struct TClear {
    bool& Flag;
    ~TClear() { Flag = false; }
  } clear{fDisplaying};
  fDisplaying = true;
  TdmML* db = fServices.Database ? fServices.Database() : nullptr;
  if (!db || !db->tblMain || !db->tblMain->Active()) throw EError(QStringLiteral("No member found"));
  TLORNEXTable& m = *db->tblMain;
  const TSettingsRecords* settings = fServices.Settings ? &fServices.Settings() : nullptr;
  // 1. The meaning of lblUserSent.
  fContext.MemberSendingShown = settings && settings->MemberSending.AllowMemberSending;
  // These two switches are refreshed on each load, because the settings can change between one
  // member and the next. Without settings both are false.
  fContext.AllowRemoteAdminCommands = settings && settings->RemoteAdmin.AllowRemoteAdminCommands;
  // 3.
  if (m.RecordCount() == 0) throw EError(QStringLiteral("No member found"));
  const bool copy = fContext.Mode == memNewCopy;
  // 4.
  fMemberID = fContext.Mode == memEdit ? GetCurrentMemberID(*db) : 0;
  // Kept for the frame's other methods; in this one the parameter itself is used.
  fGroupContext = GroupID;
  fContext.Record = ReadMemberRecordValues(*db, 0);
  // 5.
  if (copy) {
    // A copy becomes a new member, so it gets neither the address nor the user ID of its source,
    // and never its administrator status. The empty fLoadedEmail also keeps OnControlChange from
    // offering an acknowledgement for a changed address.
    SetTextProperty(mpEmail, QString());
    fControls.edtUserID->clear();
    fLoadedEmail.clear();
    SetBoolProperty(mpRemoteAdministrator, false);
  } else {
    const QString email = Text(m, "Email");
    SetTextProperty(mpEmail, email);
    SetTextProperty(mpUserID, GetCurrentMemberUID(*db));
    // Remembered as the point of comparison: OnControlChange checks the edited address against
    // this one.
    fLoadedEmail = email;
    // An administrator is a member whose address is in the settings list, compared without outer
    // spaces and without regard to case. The isEmpty test keeps a member with no address from
    // matching a blank line of that list.
    bool admin = false;
    if (settings)
      for (const QString& a : settings->RemoteAdminAddresses)
        if (!email.isEmpty() && a.trimmed().compare(email.trimmed(), Qt::CaseInsensitive) == 0) admin = true;
    SetBoolProperty(mpRemoteAdministrator, admin);
  }
  // 6, 7.
  SetBoolProperty(mpSendAcknowledgement, fContext.AckManualEntries());
  // False means every field is overwritten, which also replaces what is left of the member shown
  // before.
  LoadMemberFields(false);
  // 8.
  if (copy) {
    // The life of the source record is not passed on: the copy has no subscription date, reminders
    // or stars. The tooltip is cleared separately because it is no property.
    SetTextProperty(mpSubscriptionDate, QString());
    fControls.lblJoinDate->setToolTip(QString());
    if (IsPanelMode()) {
      fPanelAccess->SetTextProperty(mpLastUpdated, QString());
      fPanelAccess->SetTextProperty(mpRemindersSent, QString());
    }
    SetDateProperty(mpNextReminder, 0);
    SetIntProperty(mpStarStatus, 0);
  } else {
    const QString join = DateTextOr(DateTimeField(m, "RecordDate"), QStringLiteral("Unknown"));
    SetTextProperty(mpSubscriptionDate, join);
    // The tooltip carries dates that have no label of their own in the window layout. Missing ones
    // read "Unknown", or "Never" for the synchronization.
    fControls.lblJoinDate->setToolTip(
        QStringLiteral("Join Date: ") + join + QStringLiteral("\r\nLast Modified: ") +
        DateTextOr(DateTimeField(m, "ModifyDate"), QStringLiteral("Unknown")) +
        QStringLiteral("\r\nLast Synchronized with Outlook: ") +
        DateTextOr(DateTimeField(m, "LastSyncDate"), QStringLiteral("Never")));
    if (IsPanelMode()) {
      fPanelAccess->SetTextProperty(mpLastUpdated, DateTextOr(fContext.Record.ModifyDate, QStringLiteral("Unknown")));
      // A count of 0 gives "None" and leaves out the date; a count of 2 gives the number followed
      // by ", last " and the date of the last reminder.
      fPanelAccess->SetTextProperty(mpRemindersSent, fContext.Record.ReminderSentCount < 1
                                                         ? QStringLiteral("None")
                                                         : FormatCountAndDate(fContext.Record.ReminderSentCount,
                                                                              QStringLiteral(", last "),
                                                                              fContext.Record.LastReminder));
    } else {
      SetTextProperty(mpRemindersSent, GetTextProperty(mpRemindersSent));
    }
    SetDateProperty(mpNextReminder, 0);
    SetIntProperty(mpStarStatus, fContext.Record.StarStatus);
  }
  bool linked = false;
  if (GroupID > 0 && !copy && LocateMemberGroupLink(*db, fMemberID, GroupID)) {
    // The locate call in the condition has put tblLinks on the row for this member and group, so
    // the reads below need nothing more. Moving the links table in between would give another
    // row's data.
    TLORNEXTable& links = *db->tblLinks;
    linked = true;
    const QString date = DateTextOr(DateTimeField(links, "InsertionDate"), QStringLiteral("Unknown"));
    int code = -1;
    if (IsPanelMode()) {
      fPanelAccess->SetTextProperty(mpGroupSubscribeDate, date);
      // A link that exists means at least one subscription, so a stored count of 0 is shown as 1.
      fPanelAccess->SetTextProperty(mpGroupSubscribeCount, QString::number(std::max(1, Int(links, "SubscribeCount"))));
      fPanelAccess->SetTextProperty(mpGroupSubscribeInfo, DescribeInsertionInfo(Text(links, "InsertionInfo"), code));
    }
  }
  if (!linked)
    for (int n : {mpGroupSubscribeDate, mpGroupSubscribeCount, mpGroupSubscribeInfo}) RemovePropertyRow(n);
  // 9. Vacation.
  const TMemberRecordValues& r = fContext.Record;
  // The dated caption needs both the vacation flag and a start date; otherwise the plain caption
  // is put back, which also removes the dates of the member shown before. With a start but no
  // expiry the sentence ends after the start date, since the second argument is then empty.
  if (!copy && r.Vacation && r.VacationSince > 0) {
    fControls.chkVacation->setText(
        QStringLiteral("On vacation (delivery was disabled on %1%2)")
            .arg(DateToShortText(r.VacationSince),
                 r.VacationExpiry > 0 ? QStringLiteral(". Expires %1").arg(DateToShortText(r.VacationExpiry))
                                      : QString()));
    if (IsPanelMode()) {
      fPanelAccess->SetTextProperty(mpVacationSince, DateToShortText(r.VacationSince));
      fPanelAccess->SetTextProperty(mpVacationExpiry, ShortDateOrEmpty(r.VacationExpiry));
    }
  } else {
    fControls.chkVacation->setText(QStringLiteral("Member is on vacation (delivery disabled)"));
    if (IsPanelMode()) {
      fPanelAccess->SetTextProperty(mpVacationSince, QString());
      fPanelAccess->SetTextProperty(mpVacationExpiry, QString());
    }
  }
  // 10. Statistics.
  auto countAndDate = [&](const char* Count, const char* Date) {
    // Both values come from the current record of the main table, so the table must not move until
    // the statistics are done.
    return FormatCountAndDate(Int(m, Count), QStringLiteral(", last "), DateTimeField(m, Date));
  };
  if (copy) {
    // Written out as zeros so that a copy does not show the activity of its source.
    for (int n : {mpMemberActivity, mpMessagesSent, mpMemberSent, mpMessagesRead, mpResponses})
      SetTextProperty(n, QStringLiteral("0"));
    if (IsPanelMode()) fPanelAccess->SetTextProperty(mpMessagesReturned, QStringLiteral("0"));
    SetIntProperty(mpUndeliverableCount, 0);
    if (IsPanelMode()) fPanelAccess->SetTextProperty(mpLastMessage, QString());
  } else {
    SetTextProperty(mpMemberActivity, countAndDate("ActivityCount", "LastActivity"));
    SetTextProperty(mpMessagesSent, countAndDate("AdminSentCount", "AdminSentDate"));
    SetTextProperty(mpMemberSent, countAndDate("UserSentCount", "UserSentDate"));
    SetTextProperty(mpMessagesRead, countAndDate("ReadReceiptCount", "LastReadReceipt"));
    SetTextProperty(mpResponses, countAndDate("ClickCount", "LastClick"));
    SetIntProperty(mpUndeliverableCount, r.BounceCount);
    if (IsPanelMode()) {
      fPanelAccess->SetTextProperty(mpMessagesReturned, countAndDate("BounceCount", "LastBounce"));
      fPanelAccess->SetTextProperty(mpLastMessage, r.LastMessageSubject);
    }
  }
  // 11.
  const int bounces = copy ? 0 : r.BounceCount;
  // The date is shown only if there is at least one bounce. A record with count 0 but an old
  // LastBounce therefore gives an empty field.
  SetTextProperty(mpLastUndeliverable, bounces >= 1 ? ShortDateOrEmpty(r.LastBounce) : QString());
  if (IsPanelMode() && bounces < 1) fPanelAccess->SetTextProperty(mpLastUndeliverable, QString());
  // 12. Groups.
  fGroupsState = 0;
  // fGroupsState is back at 0, so the tree is loaded afresh for this member by UpdatePageStates or
  // when the Groups page is opened. The text is cheaper to build and is set at once.
  SetTextProperty(mpGroupMembership, GroupMembershipText(*db));
  // 13. Photos.
  fPhotoList = Text(m, "History").split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts);
  // The list was just split from the History field, one entry per line; any of the three line
  // endings is accepted and blank lines are dropped.
  CheckPhotoList(*db);
  fPhotoIndex = 0;
  fPhotoShown = false;
  // 14. Custom fields.
  LoadMemberCustomFieldsIntoGrid(false);
  // 15.
  fCustomFieldsModified = fPhotosModified = copy;
  fHistoryLoaded = false;
  // 17.
  UpdatePageStates();
  // A copy has no stored history, so it is loaded under id 0 and not under the source member's id.
  if (copy) LoadHistory(0, true);
  else RefreshHistory(false);
  fDisplaying = false;
  SetModified(false);
}

QString TfraMemberProperties::GroupMembershipText(TdmML& DM) {
  // Builds the text from the count stored in the member record. 0 gives "None", 1 gives the bare
  // group name, and 3 gives "3 Groups (" with the names and a closing bracket. The number is
  // written in the user's locale, so larger counts may get a thousands separator.
  TLORNEXTable& m = *DM.tblMain;
  const int count = Int(m, "GroupMembership");
  if (count <= 0) return QStringLiteral("None");
  const int memberID = GetCurrentMemberID(DM);
  if (count == 1) {
    // Tries three sources in turn until one yields a name: the group joined last, the member's
    // first group, and the general list of names. The record may name a last group for which no
    // name is found, hence the fallbacks.
    QString name = GetGroupName(*DM.tblGroups, Int(m, "LastGroupJoined"), true);
    if (name.isEmpty()) {
      const int first = GetMemberFirstGroupID(DM, memberID);
      if (first > 0) name = GetGroupName(*DM.tblGroups, first, true);
    }
    return name.isEmpty() ? GetMemberGroupNames(DM, memberID) : name;
  }
  return QStringLiteral("%1 Groups (%2)").arg(QLocale().toString(count), GetMemberGroupNames(DM, memberID));
}

// Recognizes left-over text by its first entry and leaves lists of fewer than four entries alone.
void TfraMemberProperties::CheckPhotoList(TdmML&) {
  // A list that holds the left-over text of the field's earlier use is no
  // photo list: it is emptied and rewritten by the next save.
  if (fPhotoList.size() < 4) return;
  // All four tests must agree. An entry such as C:\a\b.jpg has a colon in second place and is kept
  // as a path. With "abcde~xyz" the length is 9, the second character is b and the sixth is ~, so
  // the list is cleared unless a file of that name exists.
  const QString first = fPhotoList.first();
  if (first.size() > 6 && first.mid(1, 1) != QLatin1String(":") && first.mid(5, 1) == QLatin1String("~") &&
      !QFileInfo::exists(first)) {
    fPhotoList.clear();
    fPhotosModified = true;
  }
}

void TfraMemberProperties::LoadMemberFields(bool OnlyEmpty) {
  // Copies the current record into the properties. With OnlyEmpty set it fills gaps only and
  // leaves what the user has entered. Without a database it returns quietly and changes nothing.
  TdmML* db = fServices.Database ? fServices.Database() : nullptr;
  if (!db || !db->tblMain) return;
  TLORNEXTable& m = *db->tblMain;
  // Several setters write grid cells without raising fSettingField, so the signals are blocked for
  // the whole copy; this matters when the function is called outside a load.
  const QSignalBlocker block(sgdMiniModeFields);
  // Spaces alone count as empty, so such a field is filled from the record.
  auto empty = [&](int N) { return GetTextProperty(N).trimmed().isEmpty(); };
  auto copyText = [&](int N, const QString& Value) { SetTextProperty(N, Value); };
  // The four name parts move together and the full name decides for all of them, so that first and
  // last name cannot come from different people. A typed first name is replaced if the full name
  // is still empty.
  if (!OnlyEmpty || empty(mpFullName)) {
    copyText(mpFullName, Text(m, "FullName"));
    copyText(mpFirstName, Text(m, "FirstName"));
    copyText(mpLastName, Text(m, "LastName"));
    copyText(mpTitle, Text(m, "Title"));
  }
  if (!OnlyEmpty || empty(mpCompany)) copyText(mpCompany, Text(m, "Company"));
  // The address is taken as a block, and only if street, city, state and ZIP are all empty. With
  // just a city entered, none of the four is filled, so parts of two addresses are not mixed.
  if (!OnlyEmpty || (empty(mpAddress) && empty(mpCity) && empty(mpState) && empty(mpZIP))) {
    copyText(mpAddress, Text(m, "Address"));
    copyText(mpCity, Text(m, "City"));
    copyText(mpState, Text(m, "State"));
    copyText(mpZIP, Text(m, "ZIP"));
    copyText(mpCountry, Text(m, "Country"));
  }
  // Needed when the block above was skipped: a country left blank beside a typed city is still
  // filled from the record.
  if (!OnlyEmpty || empty(mpCountry)) copyText(mpCountry, Text(m, "Country"));
  if (!OnlyEmpty || empty(mpPhone)) copyText(mpPhone, Text(m, "Phone"));
  if (!OnlyEmpty || empty(mpMobile)) copyText(mpMobile, GetCurrentMemberMobile(*db));
  if (!OnlyEmpty || empty(mpFax)) copyText(mpFax, Text(m, "Fax"));
  if (!OnlyEmpty || empty(mpGender)) copyText(mpGender, Text(m, "Sex"));
  if (!OnlyEmpty || empty(mpLanguage)) copyText(mpLanguage, Text(m, "Language"));
  // A birthday of 0 or less is the empty state of a date, matching the blank test used for texts.
  if (!OnlyEmpty || GetDateProperty(mpBirthday) <= 0) SetDateProperty(mpBirthday, DateTimeField(m, "Birthday"));
  // A boolean has no empty state, so when only gaps are filled there is no telling "no" from "not
  // set", and these three are left alone.
  if (!OnlyEmpty) {
    SetBoolProperty(mpSendingRights, m.FieldByName("SendRights")->AsBoolean());
    SetBoolProperty(mpOnVacation, m.FieldByName("Vacation")->AsBoolean());
    SetBoolProperty(mpNewUser, m.FieldByName("NewUser")->AsBoolean());
  }
  if (!OnlyEmpty || empty(mpNotes)) copyText(mpNotes, Text(m, "Comments"));
}

void TfraMemberProperties::RelocateMember() {
  // Brings the main table back to the member on show after other code has moved it. New members
  // and copies have no stored record and are skipped. It throws when the member cannot be found,
  // so that the caller does not go on with whatever record is current.
  if (fContext.Mode != memEdit || fMemberID <= 0) return;
  TdmML* db = fServices.Database ? fServices.Database() : nullptr;
  if (!db || !db->tblMain) throw EError(QStringLiteral("Unable to locate member"));
  // Saves the search, and any movement of the table, when it already stands on the right member.
  if (GetCurrentMemberID(*db) == fMemberID) return;
  if (!LocateMemberID(*db, fMemberID, false)) throw EError(QStringLiteral("Unable to locate member"));
}

// ---------------------------------------------------------------- edit tracking

void TfraMemberProperties::SetModified(bool Value) {
  // Keeps the mark and passes it on. The owner is called for each change, not just the first, so
  // its callback must bear repeated calls. Clearing the mark is silent, and so are changes during
  // a load or in a disabled panel.
  fModified = Value;
  if (Value && !fDisplaying && IsPanelEnabled() && fOnModified) fOnModified(*this);
}

// Handles changes of the window-layout controls. Beyond marking the edit, it offers an
// acknowledgement when the user changes the address of an existing member and the setting allows
// it. Code that writes through SetTextProperty is excluded by fSettingField, and new members by
// the empty fLoadedEmail.
void TfraMemberProperties::OnControlChange(QObject* Sender) {
  if (fDisplaying) return;
  SetModified(true);
  if (Sender == fControls.edtEmail && fServices.Settings && fServices.Settings().Automated.ModifyAcknowledgement &&
      !fSettingField && !fLoadedEmail.isEmpty() && fControls.edtEmail->text() != fLoadedEmail)
    ShowAcknowledgementOption();
}

void TfraMemberProperties::OnAddressControlChange() {
  if (fDisplaying) return;
  SetModified(true);
}

// Works one way: once shown, the row stays, even if the old address is typed in again. Only
// InitializeFrame hides it and resets the flag.
void TfraMemberProperties::ShowAcknowledgementOption() {
  if (fAckOptionShown) return;
  fAckOptionShown = true;
  if (auto* strip = qobject_cast<QFormLayout*>(grpMain->layout()))
    strip->setRowVisible(fControls.chkSendAcknowledgement, true);
}

void TfraMemberProperties::sgdMiniModeFieldsChanged(int Row, int Column) {
  // Only column 1 holds values. Writes by SetTextProperty or during a load are skipped here, so
  // what remains is treated as the user's input.
  if (fDisplaying || fSettingField || Column != 1) return;
  NormaliseRow(Row);
  SetModified(true);
}

void TfraMemberProperties::NormaliseRow(int Row) {
  // Turns typed text into the form the frame writes itself, by reading the property and storing it
  // again through its own setter. Dates and booleans gain by this; other kinds keep the text as
  // typed. Rows that belong to no property are ignored.
  const int n = fCells->PropertyOfRow(Row);
  if (n < 0) return;
  // The date and boolean setters do not raise fSettingField, so without the block the rewritten
  // cell would call sgdMiniModeFieldsChanged and come straight back here.
  const QSignalBlocker block(sgdMiniModeFields);
  switch (MemberPropertyKind(n)) {
    case mpkDate: SetDateProperty(n, GetDateProperty(n)); break;
    case mpkBoolean: SetBoolProperty(n, GetBoolProperty(n)); break;
    default: break;
  }
}

void TfraMemberProperties::EditSelectedField() {
  // Edits the current grid row, called on double click and by the edit keys. The order of the
  // tests is part of the logic: stars come before the read-only test and vacation before the
  // general boolean case, so each gets its own treatment whatever its kind says.
  const int row = sgdMiniModeFields->currentRow();
  const int n = fCells->PropertyOfRow(row);
  if (n < 0) return;
  if (n == mpStarStatus) {
    // Steps through 0, 1, 2, 3 and back: with three stars, (3 + 1) % 4 is 0.
    const int next = (StarStatusOfName(fCells->CellText(row)) + 1) % 4;
    SetIntProperty(n, next);
    SetModified(true);
    return;
  }
  const TMemberPropertyKind kind = MemberPropertyKind(n);
  if (kind == mpkReadOnly) {
    ControlBeep();
    return;
  }
  // Vacation is not simply flipped, because turning it on also involves an expiry date, which the
  // dialog asks for.
  if (n == mpOnVacation) {
    EditVacationStatus();
    return;
  }
  if (kind == mpkBoolean) {
    SetBoolProperty(n, !GetBoolProperty(n));
    SetModified(true);
    return;
  }
  const bool multiLine = n == mpAddress || n == mpNotes;
  const QString caption = n == mpAddress ? QStringLiteral("Edit Address")
                          : n == mpNotes ? QStringLiteral("Edit Contact Notes")
                                         : QStringLiteral("Edit Field");
  bool ok = false;
  // A cell holds several lines as one, with bars for the breaks. They become real line breaks for
  // the dialog and bars again on the way back, so both conversions have to stay a pair.
  const QString old = BarsToLineBreaks(fCells->CellText(row), false);
  const QString text = multiLine
                           ? QInputDialog::getMultiLineText(this, caption, MemberPropertyName(n) + u':', old, &ok)
                           : QInputDialog::getText(this, caption, MemberPropertyName(n) + u':', QLineEdit::Normal,
                                                   old, &ok);
  if (!ok) return;
  {
    // With signals blocked, the cell write and the tidying raise no cellChanged, and the one
    // SetModified after the block reports the edit once.
    const QSignalBlocker block(sgdMiniModeFields);
    fCells->SetCellText(row, LineBreaksToBars(text));
    NormaliseRow(row);
  }
  SetModified(true);
}

bool TfraMemberProperties::eventFilter(QObject* Watched, QEvent* Event) {
  // Sees the watched widgets' events before they do. Returning true swallows a key; falling
  // through to the base class lets the widget act on it as usual. The edit keys are taken here so
  // that the grids do not handle them in their own way.
  if ((Watched == sgdMiniModeFields || Watched == sgdCustomFields) && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    const bool edit = (key->key() == Qt::Key_E && key->modifiers() == Qt::ControlModifier) ||
                      ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                       key->modifiers() == Qt::AltModifier);
    if (edit) {
      if (Watched == sgdCustomFields) EditSelectedCustomField();
      else EditSelectedField();
      return true;
    }
  }
  if (Watched == fControls.memComments && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
      // The notes field gives Tab away to move the focus, so the tab character has to be inserted
      // by hand.
      fControls.memComments->insertPlainText(QStringLiteral("\t"));
      return true;
    }
  }
  if (Watched == lvwHistory && Event->type() == QEvent::KeyPress && lvwHistoryKeyUp(static_cast<QKeyEvent*>(Event)))
    return true;
  // The null test is needed because filters are installed before the history page is created. The
  // resize is only observed and goes on to the view, which still has to lay itself out.
  if (lvwHistory && Watched == lvwHistory->viewport() && Event->type() == QEvent::Resize) lvwHistoryResize();
  if (Watched == spnEditNumber && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Enter commits the number and is swallowed here, so it does not travel on to the spin box
      // or its parents.
      CommitNumberEditor(false);
      return true;
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------- pages

void TfraMemberProperties::SetPanelEnabled(bool Enabled) {
  // Applies to the panel only, and does nothing when the state is unchanged. Enabling shows
  // History and Activity whatever the settings say; UpdatePageStates then applies the settings to
  // them. The Map page is hidden on disabling but not shown again here.
  if (!IsPanelMode() || Enabled == fPanelEnabled) return;
  fPanelEnabled = Enabled;
  pgcMember->setTabVisible(kPageSubscribeReport, false);
  for (int page : {kPageHistory, kPageCharts, kPageCustomFields, kPageGroups, kPagePhotos})
    pgcMember->setTabVisible(page, Enabled);
  if (!Enabled) {
    pgcMember->setTabVisible(kPageMap, false);
    // The values are blanked so that a disabled panel shows no member. Blocked signals keep this
    // from counting as an edit.
    const QSignalBlocker block(sgdMiniModeFields);
    for (int row = 0; row < sgdMiniModeFields->RowCount(); ++row) fCells->SetCellText(row, QString());
  }
  sgdMiniModeFields->setEnabled(Enabled);
  lblProperties->setEnabled(Enabled);
}

// The window layout counts as enabled at all times, so SetModified can use this one test for both.
bool TfraMemberProperties::IsPanelEnabled() const { return !IsPanelMode() || sgdMiniModeFields->isEnabled(); }

int TfraMemberProperties::GetActivePage() const { return pgcMember->currentIndex(); }

void TfraMemberProperties::SetActivePage(int Index) { pgcMember->setCurrentIndex(Index); }

// The conditional yields the variable itself, so the assignment goes to the one that belongs to
// the layout in use.
void TfraMemberProperties::RememberPage() { (IsPanelMode() ? gLastPanelPage : gLastWindowPage) = GetActivePage(); }

// The remembered page may be hidden by now, as Map is when the panel is disabled. A panel that
// remembers 9 then falls back to All Fields, a window to General.
void TfraMemberProperties::RestoreLastPage() {
  const int page = IsPanelMode() ? gLastPanelPage : gLastWindowPage;
  if (page >= 0 && page < pgcMember->count() && pgcMember->isTabVisible(page)) SetActivePage(page);
  else SetActivePage(IsPanelMode() ? kPageAllFields : kPageGeneral);
}

void TfraMemberProperties::UpdatePageStates() {
  // Sets pages and options by the current settings and mode, so it belongs after any change of
  // either. Without settings, read receipts and sending rights are disabled, but history stays
  // available.
  const TSettingsRecords* s = fServices.Settings ? &fServices.Settings() : nullptr;
  const bool readReceipts = s && s->Tracking.AutomaticallyProcessReadReceipts;
  fControls.lblUserRead->setEnabled(readReceipts);
  // This caption has no pointer in the control record and is found by its name, which must match
  // the one given in CreateComponents.
  if (auto* cap = findChild<QLabel*>(QStringLiteral("lblUserReadCap"))) cap->setEnabled(readReceipts);
  // History needs a stored member: in memNewCopy mode the pages are hidden even if history is
  // switched on.
  const bool history = !(s && s->Database.DisableHistory) && fContext.Mode == memEdit;
  // A disabled panel has these pages hidden already, and setting them here would bring them back.
  if (fPanelEnabled) {
    pgcMember->setTabVisible(kPageHistory, history);
    pgcMember->setTabVisible(kPageCharts, history);
  }
  pgcMember->setTabVisible(kPageSubscribeReport, false);
  fControls.chkSendingRights->setEnabled(s && s->MemberSending.AllowMemberSending);
  ShowWelcomeOption(false);
  ShowGroupFooter(false);
  UpdatePhotoPage(false);
  UpdateMapPage(false);
  // When the Groups page is already open no page change will follow to load the tree, so it is
  // loaded now. An exception here goes to the caller, unlike in pgcMemberChange.
  if (GetActivePage() == kPageGroups && fGroupsState == 0 && Database()) LoadGroupsTree();
}

void TfraMemberProperties::pgcMemberChange() {
  // Loads page contents when they are first needed. The Activity page asks for the same history as
  // the History page.
  const int page = GetActivePage();
  if (page == kPageHistory || page == kPageCharts) LoadHistory(fMemberID, false);
  if (page == kPageGroups && fGroupsState == 0) {
    try {
      // Called from a Qt signal, where an exception must not escape into the event loop, so a
      // failure is shown to the user instead. The page stays open.
      LoadGroupsTree();
    } catch (const std::exception& e) {
      ShowUserMessage(TMessageKind::Error, ExceptionMessage(e), TMessageButtons::OK, this);
    }
  }
  if (page == kPagePhotos) UpdatePhotoPage(false);
}

QWidget* TfraMemberProperties::GetActiveTextEditor() const {
  // Returns the field that text commands should act on, or null when there is none. On All Fields
  // that is the grid's visible in-place editor; on other pages it is the focused widget, provided
  // it lies in this frame and can be edited.
  const int page = GetActivePage();
  if (page == kPageAllFields) {
    // The in-place editor, while a cell is edited.
    for (QLineEdit* editor : sgdMiniModeFields->viewport()->findChildren<QLineEdit*>())
      if (editor->isVisible()) return editor;
    return nullptr;
  }
  QWidget* focus = QApplication::focusWidget();
  if (!focus || !isAncestorOf(focus)) return nullptr;
  if (auto* e = qobject_cast<QLineEdit*>(focus)) return e->isReadOnly() ? nullptr : e;
  if (auto* m = qobject_cast<QPlainTextEdit*>(focus)) return m->isReadOnly() ? nullptr : m;
  return nullptr;
}

// Hidden icons take no space. With only the administrator and vacation icons shown, each 16 pixels
// high, they stand at 0 and 22 and the panel's minimum height becomes 44.
void TfraMemberProperties::ArrangeStatusIcons() {
  // Top-down with 6 pixels between: the stars, the administrator, vacation,
  // undeliverable.
  int y = 0;
  for (QLabel* icon : {fControls.imgStar1, fControls.imgStar2, fControls.imgStar3, fControls.imgAdmin, imgVacation,
                       imgUndeliverable}) {
    // Asks isHidden() because the icons must be stacked correctly even while another page is in
    // front.
    if (!icon || icon->isHidden()) continue;
    icon->move(0, y);
    y += icon->sizeHint().height() + 6;
  }
  pnlStatusIcons->setMinimumHeight(y);
}

void TfraMemberProperties::EditVacationStatus() {
  // Lets the user set vacation for this one member. The dialog works on local values, so
  // cancelling returns before any property is written. Without settings the limit is 90 days.
  const int maxDays = fServices.Settings ? fServices.Settings().Flags.MaximumVacationDays : 90;
  bool on = GetBoolProperty(mpOnVacation);
  TDateTime expiry = fContext.Record.VacationExpiry;
  if (!ShowVacationStatusDialog(this, TSmtpAddress{GetTextProperty(mpFullName), GetTextProperty(mpEmail)}, 1,
                                maxDays, expiry, on))
    return;
  SetBoolProperty(mpOnVacation, on);
  // Counts whole days from today. An expiry three days ahead gives 3, one that falls today gives 0
  // and is raised to 1. The value 0 is thus left to mean no vacation, or one without an expiry.
  fVacationDays = on && expiry > 0 ? std::max<int>(1, int(QDate::currentDate().daysTo(DateOfDateTime(expiry)))) : 0;
  SetModified(true);
}
