/*
 * Couples an edit box with a pop-up check tree so that the delimited text and the checks describe
 * the same choice. From tree to text the link is immediate: a check event reaches
 * NodeCheckedChange, which adds or removes one name and writes the text. From text to tree it is
 * lazy: Changed only sets fTextChanged, and BeforeDropDown applies the text to the tree when the
 * pop-up next opens. fGuard separates the control's own writes to the edit from typing.
 */
#include "gui/controls/XjvCheckTreeViewComboBox.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/ControlBeep.h"

TXjvPrivForm::TXjvPrivForm(QWidget* Parent) : QFrame(Parent, Qt::Popup), fTree(new TXjvCheckTreeView(this)) {
  setObjectName("XjvPrivForm");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fTree);
  fTree->setObjectName("tvDropDown");
  fTree->setFrameShape(QFrame::NoFrame);
  fTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// fClosing makes one close report once: hide() triggers hideEvent, which then stays quiet, and a
// CloseUp called back from OnCloseUp returns at once.
void TXjvPrivForm::CloseUp(bool Accept) {
  if (fClosing) return;
  fClosing = true;
  hide();
  if (OnCloseUp) OnCloseUp(Accept);
  fClosing = false;
}

void TXjvPrivForm::hideEvent(QHideEvent* Event) {
  QFrame::hideEvent(Event);
  // The flag is clear here when something other than CloseUp hid the window, such as a click
  // outside a Qt::Popup; that counts as not accepted.
  if (!fClosing) {
    fClosing = true;
    if (OnCloseUp) OnCloseUp(false);
    fClosing = false;
  }
}

TXjvCheckTreeViewComboBox::TXjvCheckTreeViewComboBox(QWidget* Parent)
    : QWidget(Parent), fEdit(new QLineEdit(this)), fButton(new QToolButton(this)), fPopup(new TXjvPrivForm(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(fEdit);
  layout->addWidget(fButton);
  fEdit->setObjectName("edtText");
  fButton->setObjectName("btnDropDown");
  fButton->setArrowType(Qt::DownArrow);
  resize(121, 24);
  connect(fButton, &QToolButton::clicked, this, [this] { DropDown(); });
  connect(fEdit, &QLineEdit::textChanged, this, [this] { Changed(); });
  fEdit->installEventFilter(this);

  TXjvCheckTreeView* tree = fPopup->Tree();
  fMenu = new QMenu(tree);
  fSelectAll = fMenu->addAction(CapSelectAll, this, [this] { SelectAll(); });
  fDeselectAll = fMenu->addAction(CapDeSelectAll, this, [this] { DeselectAll(); });
  tree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](const QPoint& at) {
    fMenu->popup(tree->viewport()->mapToGlobal(at));
  });
  tree->OnNodeCheckedChange = [this](QObject*, TXjvTreeNode* node) { NodeCheckedChange(node); };
  // Mouse events arrive at the viewport but key presses at the tree itself, so both need the
  // filter.
  tree->viewport()->installEventFilter(this);
  tree->installEventFilter(this);
  ApplyTreeOptions();
}

TXjvCheckTreeViewComboBox::~TXjvCheckTreeViewComboBox() {
  // The tree's check events reach this object; they stop before it goes.
  fPopup->Tree()->OnNodeCheckedChange = nullptr;
}

QString TXjvCheckTreeViewComboBox::Text() const { return fEdit->text(); }
void TXjvCheckTreeViewComboBox::SetText(const QString& Value) { fEdit->setText(Value); }
TXjvCheckTreeView* TXjvCheckTreeViewComboBox::Tree() const { return fPopup->Tree(); }
QList<TXjvTreeNode*> TXjvCheckTreeViewComboBox::GetItems() const { return Tree()->AllNodes(); }
void TXjvCheckTreeViewComboBox::CheckAll() { Tree()->CheckAll(false); }
void TXjvCheckTreeViewComboBox::UncheckAll() { Tree()->UncheckAll(); }

void TXjvCheckTreeViewComboBox::SetSorted(bool Value) {
  fSorted = Value;
  // Sorts once, at this call; passing false leaves the present order.
  if (Value) Tree()->sortItems(0, Qt::AscendingOrder);
}

void TXjvCheckTreeViewComboBox::SetDropDownLines(int Value) {
  if (Value >= 2 && Value <= 50) fDropDownLines = Value;
}

void TXjvCheckTreeViewComboBox::SetCheckboxes(bool Value) {
  fCheckboxes = Value;
  ApplyTreeOptions();
}

void TXjvCheckTreeViewComboBox::SetShowRoot(bool Value) {
  fShowRoot = Value;
  ApplyTreeOptions();
}

void TXjvCheckTreeViewComboBox::SetCheckboxOptionsStyle(TXjvTVCheckBoxStyle Value) {
  fStyle = Value;
  ApplyTreeOptions();
}

void TXjvCheckTreeViewComboBox::ApplyTreeOptions() {
  TXjvCheckTreeView* tree = Tree();
  tree->setRootIsDecorated(fShowRoot);
  tree->SetCheckBoxes(fCheckboxes);
  // Switching check boxes off sets the style to cbsNone, so the stored style is put back only when
  // they are on.
  if (fCheckboxes) tree->CheckBoxOptions().SetStyle(fStyle);
  // Gives unchecked, checked and grayed the indexes 1, 2 and 3, the numbers by which the tree's
  // delegate draws its boxes.
  for (int i = 0; i < 3; ++i) tree->CheckBoxOptions().SetIndex(i, i + 1);
}

void TXjvCheckTreeViewComboBox::BeforeDropDown() {
  fDropDownLines = std::clamp(fDropDownLines, 2, 50);
  fSelectAll->setText(CapSelectAll);
  fDeselectAll->setText(CapDeSelectAll);
  fPopup->setFont(fEdit->font());
  // With 12 lines and an item height of 16 this gives 12 * 16 + 4 = 196 pixels.
  fPopup->resize(width(), Tree()->ItemHeight() * fDropDownLines + 4);
  Tree()->CheckBoxOptions().CascadeLevels = CheckboxOptionsCascadeLevels;
  // The text is parsed only if it changed since the last drop-down. The count then comes from the
  // tree, since a typed name need not match a node.
  if (fTextChanged) {
    fTextChanged = false;
    Tree()->SetCheckedFromText(Text(), Delimiter, true);
    fCheckedCount = Tree()->CheckedCount();
  }
}

void TXjvCheckTreeViewComboBox::DropDown() {
  BeforeDropDown();
  fPopup->OnCloseUp = [this](bool accept) { CloseUp(accept); };
  fPopup->move(mapToGlobal(QPoint(0, height())));
  fPopup->show();
  // Key presses go to the focused widget, and eventFilter looks for Escape on the tree.
  Tree()->setFocus();
}

// The flag is not used: the text is written while nodes change, so closing neither commits nor
// restores anything. Called on an open pop-up, this closes it, and the pop-up calls back here when
// it is already hidden, which ends the recursion.
void TXjvCheckTreeViewComboBox::CloseUp(bool) {
  if (fPopup->isVisible()) fPopup->CloseUp(false);
  fEdit->setFocus();
}

bool TXjvCheckTreeViewComboBox::IsDroppedDown() const { return fPopup->isVisible(); }

void TXjvCheckTreeViewComboBox::WriteText(const QString& Value) {
  // The guard mutes the textChanged signal and the explicit Changed below runs in its place, so
  // one write gives one OnChange, even if the text is the same as before.
  fGuard = true;
  fEdit->setText(Value);
  fEdit->selectAll();
  fGuard = false;
  Changed();
}

void TXjvCheckTreeViewComboBox::NodeCheckedChange(TXjvTreeNode* Node) {
  const QString name = Node->Text();
  QString text = Text();
  const QString d(Delimiter);
  QStringList items = text.split(Delimiter);
  const auto found = [&]() -> qsizetype {
    for (qsizetype i = 0; i < items.size(); ++i)
      if (items[i].trimmed().compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
  };
  if (Tree()->IsNodeChecked(Node)) {
    // The first test also catches a name that itself contains the delimiter and so cannot be found
    // among the split items.
    if (text == name || (!text.isEmpty() && found() >= 0)) return;
    text = text.isEmpty() ? name : text + d + name;
    ++fCheckedCount;
  } else {
    const qsizetype at = text.isEmpty() ? -1 : found();
    if (at < 0) return;
    // Unchecking B in "A,B,C" leaves "A,C"; the other entries keep their own spacing.
    items.removeAt(at);
    text = items.join(d);
    fCheckedCount = std::max(0, fCheckedCount - 1);
  }
  WriteText(text);
}

void TXjvCheckTreeViewComboBox::Changed() {
  if (fGuard) return;
  fTextChanged = true;
  const QString text = Text();
  if (fCheckboxes) {
    // The added comma lets the last entry match too: "Sales,All Groups" becomes "All Groups". A
    // text that is already exact is left alone, and the cursor with it.
    if (text != "All Groups" && (text + ",").contains("All Groups,")) {
      fGuard = true;
      fEdit->setText("All Groups");
      fEdit->setCursorPosition(int(fEdit->text().size()));
      fGuard = false;
    }
  } else if (const qsizetype at = text.indexOf(Delimiter); at >= 0) {
    // Without check boxes the text holds one name, so it is cut at the first delimiter: "A,B"
    // becomes "A".
    ControlBeep();
    fGuard = true;
    fEdit->setText(text.left(at));
    fGuard = false;
  }
  if (OnChange) OnChange(this);
}

void TXjvCheckTreeViewComboBox::SelectAll() {
  QStringList names;
  TXjvCheckTreeView* tree = Tree();
  fGuard = true;
  for (TXjvTreeNode* n : tree->AllNodes()) {
    if (!tree->IsNodeChecked(n)) tree->SetChecked(n, true);
    names << n->Text();
  }
  fGuard = false;
  fCheckedCount = int(names.size());
  // Puts the names of the whole tree, in tree order, in place of whatever the single check events
  // wrote.
  WriteText(names.join(Delimiter));
  tree->viewport()->update();
}

void TXjvCheckTreeViewComboBox::DeselectAll() {
  TXjvCheckTreeView* tree = Tree();
  fCheckedCount = 0;
  // With the handler detached, unchecking does not edit the text name by name; it is cleared once
  // at the end. The handler must be put back, or later clicks would no longer reach the text.
  const auto handler = tree->OnNodeCheckedChange;
  tree->OnNodeCheckedChange = nullptr;
  for (TXjvTreeNode* n : tree->AllNodes()) tree->SetChecked(n, false);
  tree->OnNodeCheckedChange = handler;
  WriteText(QString());
}

bool TXjvCheckTreeViewComboBox::eventFilter(QObject* Watched, QEvent* Event) {
  TXjvCheckTreeView* tree = Tree();
  if (Watched == fEdit && (Event->type() == QEvent::FocusIn || Event->type() == QEvent::FocusOut)) {
    QPalette pal = fEdit->palette();
    const QColor window = palette().color(QPalette::Base);
    // NoFocusColor is used only without focus and only when valid; otherwise the combo's own Base
    // colour applies.
    pal.setColor(QPalette::Base, Event->type() == QEvent::FocusIn || !NoFocusColor.isValid() ? window : NoFocusColor);
    fEdit->setPalette(pal);
  } else if (Watched == tree->viewport() && Event->type() == QEvent::MouseButtonRelease) {
    const QPoint at = static_cast<QMouseEvent*>(Event)->position().toPoint();
    TXjvTreeNode* node = tree->Node(tree->itemAt(at));
    const QRect item = node ? tree->visualItemRect(node) : QRect();
    // The delegate keeps 18 pixels for the box. For an item starting at x = 20, a release at 39 or
    // more picks this node alone and closes the pop-up; up to 38 the event goes on to the tree.
    if (node && at.x() > item.left() + (fCheckboxes ? 18 : 0)) {
      if (fCheckboxes) tree->SetChecked(node, true);
      // Other nodes may still be checked at this point. The write marks the text as changed, so
      // the next drop-down unchecks them.
      WriteText(node->Text());
      fPopup->CloseUp(true);
      return true;
    }
  } else if (Watched == tree && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
      fPopup->CloseUp(false);
      return true;
    }
  }
  return QWidget::eventFilter(Watched, Event);
}
