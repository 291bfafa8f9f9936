/*
 * Builds one form that holds the custom controls in a grid of captioned cells, renders it to a
 * picture file and checks a few of its pixels. Each control is created, set to a state worth
 * seeing, and handed to a cell, which makes the form its owner in the end. The pixel checks rely
 * on colours chosen during the set-up, so the two parts must change together. The rest of the
 * picture is judged by eye.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "gui/controls/ExFontComboBox.h"
#include "gui/controls/FixedDateTimePicker.h"
#include "gui/controls/ImageList.h"
#include "gui/controls/LinkLabel.h"
#include "gui/controls/ListBox_NoFocus.h"
#include "gui/controls/XColorPanel.h"
#include "gui/controls/XFixedGroupBox.h"
#include "gui/controls/XGradientScrollbox.h"
#include "gui/controls/XPathLabel.h"
#include "gui/controls/XSpinEdit.h"
#include "gui/controls/XSplitter.h"
#include "gui/controls/XStringGrid.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/controls/sitBitBtn.h"

namespace {

// A labelled cell of the sheet.
QWidget* Cell(const QString& Caption, QWidget* Control) {
  // The layout makes the control a child of the box, and the caller's grid makes the box a child
  // of the form. That is why controls are created without a parent and never deleted by hand.
  auto* box = new QGroupBox(Caption);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(Control);
  return box;
}

}  // namespace

// Renders one form with every control to controls-screenshot.png beside
// the test program, for a person to look at.
TEST(Screenshot, FormWithEveryControl) {
  QWidget form;
  form.setObjectName("frmControls");
  form.resize(900, 640);
  auto* grid = new QGridLayout(&form);

  auto* strings = new TXStringGrid;
  strings->SetColCount(2);
  strings->SetRowCount(4);
  strings->SetBoldTopRow(true);
  strings->SetEllipsesForWideText(true);
  const char* cells[][2] = {{"Field", "Value"}, {"Name", "Ann Lee"}, {"Address", "line one|line two"},
                            {"Folder", "C:\\Program Files\\Some Folder\\file.txt"}};
  // The table is indexed by row first, while SetCells takes the column first.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 2; ++c) strings->SetCells(c, r, cells[r][c]);
  strings->SetAutoColumnWidthMode(acwMaxSizeHeaderRow);
  grid->addWidget(Cell("String grid", strings), 0, 0);

  auto* tree = new TXjvCheckTreeView;
  tree->CheckBoxOptions().SetStyle(cbsJVCL);
  tree->SetAllowGrayed(true);
  TXjvTreeNode* members = tree->AddNode(nullptr, "Members");
  tree->SetCheckState(tree->AddNode(members, "Local"), 1);
  tree->SetCheckState(tree->AddNode(members, "Remote"), 2);
  TXjvTreeNode* radio = tree->AddNode(nullptr, "Weekly");
  radio->SetStateIndex(5);
  tree->AddNode(nullptr, "Monthly")->SetStateIndex(4);
  // Without this the two child nodes would stay hidden in the picture.
  tree->expandAll();
  grid->addWidget(Cell("Check tree", tree), 0, 1);

  auto* combo = new TXjvCheckTreeViewComboBox;
  for (const char* name : {"Customers", "Friends", "Staff"}) combo->Tree()->AddNode(nullptr, name);
  // The text names two of the three nodes, so those nodes have to be added first.
  combo->SetText("Customers,Staff");
  auto* spin = new TXSpinEdit;
  spin->SetZeroText("Unlimited");
  auto* fonts = new TExFontComboBox;
  auto* inputs = new QWidget;
  auto* inputsLayout = new QVBoxLayout(inputs);
  inputsLayout->addWidget(combo);
  inputsLayout->addWidget(spin);
  inputsLayout->addWidget(fonts);
  auto* picker = new TDateTimePicker;
  picker->SetShowCheckbox(true);
  // A fixed date and time keep the picture the same from run to run.
  picker->SetDateTime(QDateTime(QDate(2026, 12, 15), QTime(9, 30)));
  inputsLayout->addWidget(picker);
  grid->addWidget(Cell("Drop-down, spin edit, font combo, date", inputs), 0, 2);

  TImageList images(QSize(16, 16));
  QPixmap green(16, 16);
  // The last check of the test looks for this exact colour in the OK button.
  green.fill(QColor(0x3A, 0x9A, 0x3A));
  images.Add(green);
  auto* buttons = new QWidget;
  auto* buttonLayout = new QVBoxLayout(buttons);
  auto* ok = new TsitBitBtn;
  // Unlike the custom button below, this one gets no image index, and yet it's expected to show
  // the picture at the end.
  ok->SetImages(&images);
  ok->SetKind(bkOK);
  ok->setMinimumHeight(30);
  auto* custom = new TsitBitBtn;
  custom->setText("&Send now");
  custom->SetImages(&images);
  custom->SetImageIndex(0);
  custom->SetLayout(blGlyphRight);
  custom->setMinimumHeight(30);
  auto* bevel = new TXBevel;
  bevel->SetShape(bsTopLine);
  bevel->setFixedHeight(4);
  buttonLayout->addWidget(ok);
  buttonLayout->addWidget(bevel);
  buttonLayout->addWidget(custom);
  grid->addWidget(Cell("Bitmap buttons and bevel", buttons), 1, 0);

  auto* panes = new QWidget;
  panes->setMinimumHeight(120);
  auto* align = new TAlignLayout(panes);
  auto* left = new TXColorPanel;
  left->SetColor(QColor(0xDD, 0xEE, 0xFF));
  // The width of 90 also leaves room for the colour check at (10, 10) inside this pane.
  left->resize(90, 100);
  auto* bar = new TXSplitter;
  bar->ShowGrab = true;
  bar->resize(6, 100);
  auto* right = new TXColorPanel;
  right->SetColor(QColor(0xFF, 0xF4, 0xDD));
  // The order counts: the bar comes after the left pane and so sits between it and the right pane,
  // which takes the remaining space.
  align->AddControl(left, alLeft);
  align->AddControl(bar, alLeft);
  align->AddControl(right, alClient);
  bar->SetAlign(alLeft);
  grid->addWidget(Cell("Splitter with grab bar", panes), 1, 1);

  auto* smalls = new QWidget;
  auto* smallLayout = new QVBoxLayout(smalls);
  auto* link = new TLinkLabel;
  link->setText("Visit the list archive");
  link->SetLink("https://example.org/archive");
  auto* path = new TXPathLabel;
  path->setText("/home/user/Documents/Mailing Lists/Customers/members-2026.csv");
  path->setMinimumWidth(100);
  // The path usually needs far more than 220 pixels, so the sheet shows the label's shortened
  // form.
  path->setMaximumWidth(220);
  auto* group = new TXFixedGroupBox;
  group->setMinimumHeight(30);
  // The group has no layout here, so the label is its direct child and is placed by hand.
  auto* inner = new QLabel("Rounded group frame", group);
  inner->move(8, 6);
  auto* list = new TListBox_NoFocus;
  list->addItems({"First", "Second", "Third"});
  list->setCurrentRow(1);
  list->setMaximumHeight(70);
  smallLayout->addWidget(link);
  smallLayout->addWidget(path);
  smallLayout->addWidget(group);
  smallLayout->addWidget(list);
  grid->addWidget(Cell("Small controls", smalls), 1, 2);

  auto* gradient = new TXGradientScrollbox;
  gradient->SetColor(Qt::white);
  gradient->SetGradientColor(QColor(0x80, 0x80, 0x80));
  gradient->setMinimumHeight(80);
  // Spans the three columns of the last row, which gives the gradient the full width of the form.
  grid->addWidget(Cell("Gradient scroll box", gradient), 2, 0, 1, 3);

  form.show();
  // Lets the pending layout and paint events run, so that the controls have their final places
  // before the picture is taken.
  QApplication::processEvents();
  const QPixmap shot = form.grab();
  ASSERT_FALSE(shot.isNull());
  // The picture is measured in device pixels: with a ratio of 2 a form of 900 by 640 gives 1800 by
  // 1280.
  EXPECT_EQ(shot.size(), form.size() * shot.devicePixelRatio());
  const QString file = QCoreApplication::applicationDirPath() + "/controls-screenshot.png";
  // A picture left by an earlier run would otherwise satisfy the check that the file exists.
  QFile::remove(file);
  ASSERT_TRUE(shot.save(file, "PNG"));
  EXPECT_TRUE(QFile::exists(file));
  // The left pane shows its own colour.
  const QPoint inLeft = left->mapTo(&form, QPoint(10, 10));
  EXPECT_EQ(shot.toImage().pixelColor(inLeft), QColor(0xDD, 0xEE, 0xFF));
  // The OK button shows its picture.
  ASSERT_TRUE(ok->ShowsGlyph());
  // The glyph's rectangle is in the button's own coordinates and must be mapped to the form,
  // because the picture covers the whole form.
  const QPoint inGlyph = ok->mapTo(&form, ok->PaintLayout().Glyph.center());
  EXPECT_EQ(shot.toImage().pixelColor(inGlyph), QColor(0x3A, 0x9A, 0x3A));
}
