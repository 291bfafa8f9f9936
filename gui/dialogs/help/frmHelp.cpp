/*
 * Builds a stack of scrollable pages: page 0 lists tasks with their links, the others hold
 * clickable mode boxes. The widgets are created once, in the constructor, from the rule tables;
 * UpdateContent later adjusts texts, box states and link visibility, finding labels and links by
 * object name. Clicks leave through the callbacks in fServices, which may be empty and are tested
 * before each call. Mode clicks are queued to the event loop, while the other links call their
 * service directly.
 */
#include "gui/dialogs/help/frmHelp.h"

#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QColor ToColor(const TRgb& C) { return QColor(C.R, C.G, C.B); }

QPushButton* MakeLink(const QString& Name, const QString& Caption, QWidget* Parent) {
  auto* link = new QPushButton(Caption, Parent);
  link->setObjectName(Name);
  link->setFlat(true);
  link->setCursor(Qt::PointingHandCursor);
  link->setStyleSheet(QStringLiteral("QPushButton { color: #0645ad; text-decoration: underline; border: none; "
                                     "padding: 0 4px; text-align: left; }"));
  return link;
}

QToolButton* MakeIconButton(const QString& Name, QStyle::StandardPixmap Icon, QWidget* Parent) {
  auto* button = new QToolButton(Parent);
  button->setObjectName(Name);
  button->setIcon(Parent->style()->standardIcon(Icon));
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

QLabel* MakeLabel(const QString& Name, const QString& Text, QWidget* Parent) {
  auto* label = new QLabel(Text, Parent);
  label->setObjectName(Name);
  // Plain text keeps characters such as < in a caption literal, where the automatic format could
  // take them for markup.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

void PaintWhite(QWidget* W) {
  // Without the automatic fill the palette's Window colour would not be painted for a plain child
  // widget.
  W->setAutoFillBackground(true);
  QPalette p = W->palette();
  p.setColor(QPalette::Window, Qt::white);
  W->setPalette(p);
}

}  // namespace

// Every part of the box reports the same mode: the button through its own clicked signal, the two
// labels through the event filter, and the rest of the surface through mouseReleaseEvent.
TfrmHelpModeBox::TfrmHelpModeBox(const THelpModeBox& Box, QWidget* Parent) : QWidget(Parent), fMode(Box.Mode) {
  setObjectName(QStringLiteral("grpMode%1").arg(Box.Mode));
  setProperty("Tag", Box.Mode);
  setCursor(Qt::PointingHandCursor);
  // Needed for SetColour to show, as it changes nothing but the palette's Window colour.
  setAutoFillBackground(true);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(8, 8 + 2, 8, 8);  // the children sit 2 pixels lower
  auto* button = MakeIconButton(QStringLiteral("btnMode%1").arg(Box.Mode), QStyle::SP_ArrowRight, this);
  button->setProperty("Tag", Box.Mode);
  button->setStyleSheet(QStringLiteral("QToolButton { border: none; } QToolButton:hover, QToolButton:pressed "
                                       "{ background: rgb(235, 235, 235); }"));
  auto* title = MakeLabel(QStringLiteral("lblModeTitle%1").arg(Box.Mode), Box.Title, this);
  title->setProperty("Tag", Box.Mode);
  title->setStyleSheet(QStringLiteral("font-weight: bold;"));
  auto* detail = MakeLabel(QStringLiteral("lblModeDetail%1").arg(Box.Mode), Box.Detail, this);
  layout->addWidget(button, 0, 0, 2, 1, Qt::AlignTop);
  layout->addWidget(title, 0, 1);
  layout->addWidget(detail, 1, 1);
  layout->setColumnStretch(1, 1);
  for (QWidget* child : {static_cast<QWidget*>(title), static_cast<QWidget*>(detail)}) {
    child->setCursor(Qt::PointingHandCursor);
    child->installEventFilter(this);
  }
  connect(button, &QToolButton::clicked, this, [this] { emit Clicked(fMode); });
  SetColour(kHelpBoxRgb);
}

// Disabling a widget in Qt disables its children too, so button and labels follow. The hover
// handlers leave a disabled box alone, so the colour set here stays until the next call.
void TfrmHelpModeBox::SetBoxEnabled(bool Enabled) {
  setEnabled(Enabled);
  SetColour(Enabled ? kHelpBoxRgb : kHelpBoxDisabledRgb);
}

TRgb TfrmHelpModeBox::Colour() const { return fColour; }

void TfrmHelpModeBox::SetColour(const TRgb& Colour) {
  fColour = Colour;
  QPalette p = palette();
  p.setColor(QPalette::Window, ToColor(Colour));
  setPalette(p);
}

bool TfrmHelpModeBox::eventFilter(QObject* Watched, QEvent* Event) {
  // The title label clicks like the box; the detail label too, as the box
  // lies under it.
  if (Event->type() == QEvent::MouseButtonRelease && isEnabled()) {
    emit Clicked(fMode);
    // The release is consumed here. Passed on, it would go from the label up to the box, and
    // mouseReleaseEvent would emit Clicked a second time for one click.
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

void TfrmHelpModeBox::enterEvent(QEnterEvent* Event) {
  if (isEnabled()) SetColour(kHelpBoxHoverRgb);
  QWidget::enterEvent(Event);
}

void TfrmHelpModeBox::leaveEvent(QEvent* Event) {
  if (isEnabled()) SetColour(kHelpBoxRgb);
  QWidget::leaveEvent(Event);
}

// No isEnabled test is needed here, because Qt does not run this handler for a disabled widget;
// the event filter does test, as it sees events before that check.
void TfrmHelpModeBox::mouseReleaseEvent(QMouseEvent* Event) {
  emit Clicked(fMode);
  QWidget::mouseReleaseEvent(Event);
}

TfrmHelp::TfrmHelp(THelpPanelServices Services, QWidget* Parent)
    : QWidget(Parent), fServices(std::move(Services)), fPages(new QStackedWidget(this)) {
  setObjectName(QStringLiteral("frmHelp"));
  fPages->setObjectName(QStringLiteral("pgcHelp"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fPages);
  // Each turn appends one scroll area to both fScrollBoxes and fPages, so an index means the same
  // page in both. SetPage and FocusPage rely on that.
  for (int page = 0; page < kHelpPageCount; ++page) {
    auto* scroll = new QScrollArea(fPages);
    scroll->setObjectName(QStringLiteral("sbHelp%1").arg(page));
    // The content follows the viewport's width, so the labels wrap to it; with the horizontal bar
    // switched off, wider content could not be scrolled to.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::StrongFocus);
    QWidget* content = page == 0 ? BuildTasksPage() : BuildModesPage(page);
    content->setObjectName(QStringLiteral("tabHelp%1").arg(page));
    PaintWhite(content);
    scroll->setWidget(content);
    fScrollBoxes << scroll;
    fPages->addWidget(scroll);
  }
  // Has to come after the loop: it searches for labels and links by name and walks fBoxes, which
  // exist only once the pages are built.
  UpdateContent();
}

TfrmHelp::~TfrmHelp() = default;

// The layout is made from HelpTasks(0). The arrow and "More Info" look their task up again by
// index at click time, so they follow the current email software, whereas "Do it!" and "Settings"
// keep the values captured here. This relies on HelpTasks giving the same tasks in the same order
// for each software value.
QWidget* TfrmHelp::BuildTasksPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  auto* heading = MakeLabel(QStringLiteral("lblTasksHeading"), QStringLiteral("What would you like to do?"), page);
  heading->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
  grid->addWidget(heading, 0, 0, 1, 3);
  int row = 1;
  const QVector<THelpTask> tasks = HelpTasks(0);
  // Row 0 holds the heading, so task i sits in row i + 1. With 5 tasks the rows 1 to 5 are filled,
  // the "More Help" heading takes row 6 and its first link row 7.
  for (int i = 0; i < tasks.size(); ++i, ++row) {
    const THelpTask& task = tasks[i];
    auto* icon = MakeIconButton(QStringLiteral("btnTask%1").arg(i), QStyle::SP_ArrowRight, page);
    connect(icon, &QToolButton::clicked, this, [this, i] {
      RunFirstLink(HelpTasks(fServices.ContentInput ? fServices.ContentInput().EmailSoftware : 0)[i]);
    });
    auto* text = MakeLabel(QStringLiteral("lblTask%1").arg(i), task.Text, page);
    auto* links = new QHBoxLayout;
    if (task.DoIt != THelpTaskAction::None) {
      auto* doIt = MakeLink(QStringLiteral("lnkDoIt%1").arg(i), QStringLiteral("Do it!"), page);
      connect(doIt, &QPushButton::clicked, this, [this, action = task.DoIt] {
        if (fServices.RunTask) fServices.RunTask(action);
      });
      links->addWidget(doIt);
    }
    // A negative page number means that the task has no settings link.
    if (task.SettingsPage >= 0) {
      auto* settings = MakeLink(QStringLiteral("lnkSettings%1").arg(i), QStringLiteral("Settings"), page);
      connect(settings, &QPushButton::clicked, this, [this, p = task.SettingsPage] {
        if (fServices.ShowSettings) fServices.ShowSettings(p);
      });
      links->addWidget(settings);
    }
    auto* info = MakeLink(QStringLiteral("lnkMoreInfo%1").arg(i), QStringLiteral("More Info"), page);
    connect(info, &QPushButton::clicked, this, [this, i] {
      const int software = fServices.ContentInput ? fServices.ContentInput().EmailSoftware : 0;
      if (fServices.ShowTopic) fServices.ShowTopic(HelpTasks(software)[i].MoreInfo);
    });
    links->addWidget(info);
    links->addStretch();
    grid->addWidget(icon, row, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->addWidget(text);
    if (i == kAddressBookTask) {
      // The hint starts without text; UpdateContent finds it by this name and fills it in.
      auto* hint = MakeLabel(QStringLiteral("lblTaskHint%1").arg(i), QString(), page);
      hint->setStyleSheet(QStringLiteral("color: #555;"));
      column->addWidget(hint);
    }
    column->addLayout(links);
    grid->addLayout(column, row, 1);
  }
  auto* more = MakeLabel(QStringLiteral("lblMoreHelp"), QStringLiteral("More Help"), page);
  more->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
  grid->addWidget(more, row++, 0, 1, 3);
  for (const THelpLink& l : HelpMoreLinks()) {
    // Dropping the first three characters swaps the prefix: a link named lnkNews would get the
    // icon name btnNews. UpdateContent forms the same name to show or hide the pair together.
    auto* icon = MakeIconButton(QStringLiteral("btn") + l.ObjectName.mid(3), QStyle::SP_DialogHelpButton, page);
    auto* link = MakeLink(l.ObjectName, l.Caption, page);
    // The link is captured by value, as the loop variable no longer exists when a click arrives.
    // The web address is asked for at the click, so a changed setting takes effect without
    // rebuilding the page.
    const auto open = [this, l] {
      if (l.Kind == THelpLinkKind::Topic) {
        if (fServices.ShowTopic) fServices.ShowTopic(l.Target);
      } else if (fServices.OpenWebPage && fServices.WebAddress) {
        fServices.OpenWebPage(QUrl(fServices.WebAddress(l.Target)));
      }
    };
    connect(icon, &QToolButton::clicked, this, open);
    connect(link, &QPushButton::clicked, this, open);
    grid->addWidget(icon, row, 0);
    grid->addWidget(link, row++, 1, Qt::AlignLeft);
  }
  // The empty row after the last link takes the spare height, which keeps the rows above packed at
  // the top.
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(1, 1);
  return page;
}

// Collects the boxes whose table entry names this page. They are also added to fBoxes, which spans
// all the mode pages, so that UpdateContent and ModeBox need not know where a box lies.
QWidget* TfrmHelp::BuildModesPage(int Page) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* heading = MakeLabel(QStringLiteral("lblHelpTitle%1").arg(Page), GetHelpPageTitle(Page), page);
  heading->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
  layout->addWidget(heading);
  for (const THelpModeBox& b : HelpModeBoxes()) {
    if (b.Page != Page) continue;
    auto* box = new TfrmHelpModeBox(b, page);
    connect(box, &TfrmHelpModeBox::Clicked, this, &TfrmHelp::PostModeSwitch);
    fBoxes << box;
    layout->addWidget(box);
  }
  layout->addStretch();
  return page;
}

// An action takes precedence over a settings page, and a task with neither does nothing. A task
// with an action never falls back to its settings page, even when RunTask is empty.
void TfrmHelp::RunFirstLink(const THelpTask& Task) {
  if (Task.DoIt != THelpTaskAction::None) {
    if (fServices.RunTask) fServices.RunTask(Task.DoIt);
  } else if (Task.SettingsPage >= 0 && fServices.ShowSettings) {
    fServices.ShowSettings(Task.SettingsPage);
  }
}

// Using this panel as the context object means that a switch still waiting in the queue is dropped
// if the panel is destroyed first.
void TfrmHelp::PostModeSwitch(int Mode) {
  // Queued: the mode change runs after this click's handler, never inside it.
  QMetaObject::invokeMethod(
      this, [this, Mode] { if (fServices.SwitchMode) fServices.SwitchMode(Mode); }, Qt::QueuedConnection);
}

void TfrmHelp::SetPage(int Index) {
  // An index out of range leaves the current page and its scroll position as they were.
  if (Index < 0 || Index >= kHelpPageCount) return;
  fPages->setCurrentIndex(Index);
  fScrollBoxes[Index]->verticalScrollBar()->setValue(0);
}

int TfrmHelp::PageIndex() const { return fPages->currentIndex(); }

QString TfrmHelp::GetPageTitle() const { return GetHelpPageTitle(PageIndex()); }

void TfrmHelp::FocusPage() {
  // value() yields null for an index outside the list, such as the -1 of an empty stack, so no
  // separate range check is needed.
  if (QScrollArea* s = fScrollBoxes.value(PageIndex())) s->setFocus();
}

void TfrmHelp::UpdateContent() {
  // Without a ContentInput callback the content follows a default-constructed input.
  const THelpContentInput input = fServices.ContentInput ? fServices.ContentInput() : THelpContentInput{};
  const THelpTask task = HelpTasks(input.EmailSoftware)[kAddressBookTask];
  if (auto* text = findChild<QLabel*>(QStringLiteral("lblTask%1").arg(kAddressBookTask))) text->setText(task.Text);
  if (auto* hint = findChild<QLabel*>(QStringLiteral("lblTaskHint%1").arg(kAddressBookTask)))
    hint->setText(AddressBookHint(input.EmailSoftware));
  for (TfrmHelpModeBox* box : fBoxes) box->SetBoxEnabled(HelpModeBoxEnabled(box->Tag(), input));
  for (const THelpLink& l : HelpMoreLinks()) {
    if (l.Kind != THelpLinkKind::WebPage) continue;
    // A missing callback and a blank address count the same: both the link and its icon are
    // hidden. Topic links were skipped above and stay visible.
    const bool shown = fServices.WebAddress && !fServices.WebAddress(l.Target).trimmed().isEmpty();
    for (const QString& name : {l.ObjectName, QStringLiteral("btn") + l.ObjectName.mid(3)})
      if (QWidget* w = findChild<QWidget*>(name)) w->setVisible(shown);
  }
}

TfrmHelpModeBox* TfrmHelp::ModeBox(int Mode) const {
  for (TfrmHelpModeBox* box : fBoxes)
    if (box->Tag() == Mode) return box;
  return nullptr;
}

void TfrmHelp::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  // The settings may have changed while the panel was hidden, so the content is refreshed on each
  // show.
  UpdateContent();
  FocusPage();
}
