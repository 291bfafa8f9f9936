#include "gui/messages/EditorCommandBar.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

#include "gui/messages/fraEditor.h"

namespace {

const char* kSeparator = "-";
const int kFontSizes[] = {8, 10, 12, 14, 18, 24, 36};

}  // namespace

TEditorCommandBar::TEditorCommandBar(TfraEditor& Editor, QWidget* Parent, const TEditorCommandBarOptions& Options)
    : QWidget(Parent), fEditor(Editor) {
  setObjectName(QStringLiteral("EditorCommandBar"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  fMenuBar = new QMenuBar(this);
  fMenuBar->setObjectName(QStringLiteral("mnuEditor"));
  fMenuBar->setNativeMenuBar(false);
  layout->addWidget(fMenuBar);
  fTabs = new QTabWidget(this);
  fTabs->setObjectName(QStringLiteral("tmsToolbar"));
  fTabs->setDocumentMode(true);
  layout->addWidget(fTabs);

  fRecentMenu = new QMenu(QStringLiteral("Open Recent"), this);
  fRecentMenu->setObjectName(QStringLiteral("mnuOpenRecent"));
  AddMenu("mnuFile", QStringLiteral("&File"),
          {"actOpen", "actOpenRecent", kSeparator, "actSaveToFile", "actSaveAs", "actSaveAsStationery", kSeparator,
           "actPrint"});
  QMenu* file = fMenuBar->findChild<QMenu*>(QStringLiteral("mnuFile"));
  if (!Options.FileItems.isEmpty()) file->addSeparator();
  for (QAction* item : Options.FileItems) file->addAction(item);
  AddMenu("mnuEdit", QStringLiteral("&Edit"),
          {"actUndo", "actRedo", kSeparator, "actCut", "actCopy", "actPaste", "actPasteAsPlainText", "actPasteImage",
           kSeparator, "actFormatPainter", "actStripBlankLines", kSeparator, "actOpenInEditor", "actEditHTMLSource",
           "actEditPlainText"});
  AddMenu("mnuInsert", QStringLiteral("&Insert"),
          {"actPictureHeader", "actPictureFromFile", "actPictureFromWeb", "actInsertClipArt", kSeparator,
           "actInsertLink", "actEditLink", "actRemoveLink", "actInsertAnchor", kSeparator, "actLineInsert",
           "actLineCustom", "actSignature", kSeparator, "actNewTable", "actTableProperties", kSeparator,
           "actPersonalize", "actConditionalText", "actAttach"});
  AddMenu("mnuFormat", QStringLiteral("F&ormat"),
          {"actRichText", "actPlainText", kSeparator, "actStationery", "actEncoding", "actBackgroundHeader",
           kSeparator, "actBold", "actItalics", "actUnderline", "actStrikeOut", "actFontUp", "actFontDown",
           "actRemoveFormat", kSeparator, "actAlignLeft", "actAlignCenter", "actAlignRight", "actAlignJustify",
           "actBullets", "actNumbering", "actIndent", "actUnindent", kSeparator, "actImportant"});
  AddMenu("mnuTools", QStringLiteral("&Tools"),
          {"actCheckSpelling", "actLiveSpellCheck", "actAutoCorrectText", "actSpellingOptions", kSeparator,
           "actPersonalizationOptions", "actPersonalizationHelp", kSeparator, "actZoomIn", "actZoomOut",
           "actZoom100"});

  const auto page = [this](const char* Name, const QString& Title) {
    auto* w = new QWidget(fTabs);
    w->setObjectName(QLatin1String(Name));
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(2, 2, 2, 2);
    fTabs->addTab(w, Title);
    return w;
  };
  QWidget* home = page("tabHome", QStringLiteral("Home"));
  QWidget* font = AddGroup(home, "grpFont", QStringLiteral("Font"),
                           {"actBold", "actItalics", "actUnderline", "actStrikeOut", "actFontUp", "actFontDown",
                            "actRemoveFormat"});
  fFontName = new QFontComboBox(font);
  fFontName->setObjectName(QStringLiteral("cmbFontName"));
  fFontSize = new QComboBox(font);
  fFontSize->setObjectName(QStringLiteral("cmbFontSize"));
  fFontSize->setEditable(true);
  for (int size : kFontSizes) fFontSize->addItem(QString::number(size));
  fColor = new QToolButton(font);
  fColor->setObjectName(QStringLiteral("cmbColor"));
  fColor->setText(QStringLiteral("Color"));
  fColor->setToolTip(QStringLiteral("Font Color"));
  fColor->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);  // the swatch of the selection's colour
  fBGColor = new QToolButton(font);
  fBGColor->setObjectName(QStringLiteral("cmbBGColor"));
  fBGColor->setText(QStringLiteral("Highlight"));
  fBGColor->setToolTip(QStringLiteral("Text Highlight Color"));
  fBGColor->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  auto* boxes = new QHBoxLayout;
  boxes->addWidget(fFontName, 1);
  boxes->addWidget(fFontSize);
  boxes->addWidget(fColor);
  boxes->addWidget(fBGColor);
  static_cast<QVBoxLayout*>(font->layout())->insertLayout(0, boxes);
  connect(fColor, &QToolButton::clicked, this, [this] {
    const QColor color = QColorDialog::getColor(Qt::black, this, QStringLiteral("Font Color"));
    fEditor.cmbFontColourColorChange(color);
  });
  connect(fBGColor, &QToolButton::clicked, this, [this] {
    const QColor color = QColorDialog::getColor(Qt::yellow, this, QStringLiteral("Text Highlight Color"));
    fEditor.cmbFontBGColourColorChange(color);
  });
  AddGroup(home, "grpActions", QStringLiteral("Actions"),
           {"actSendHeader", "actSaveChanges", "actCancelChanges", "actSendTestNonBatch", "actPreview",
            "actImportant", "actAttach"});
  AddGroup(home, "grpClipboard", QStringLiteral("Clipboard"),
           {"actPaste", "actCut", "actCopy", "actFormatPainter", "actUndo", "actRedo"});
  AddGroup(home, "grpParagraph", QStringLiteral("Paragraph"),
           {"actAlignLeft", "actAlignCenter", "actAlignRight", "actAlignJustify", "actBullets", "actNumbering",
            "actIndent", "actUnindent"});
  AddGroup(home, "grpPersonalize", QStringLiteral("Personalize"),
           {"actPersonalize", "actConditionalText", "actPersonalizationOptions", "actPersonalizationHelp"});
  AddGroup(home, "grpInsert", QStringLiteral("Insert"),
           {"actPictureHeader", "actInsertLink", "actLineInsert", "actSignature"});
  QWidget* format = page("tabFormat", QStringLiteral("Format"));
  AddGroup(format, "grpFormat", QStringLiteral("Format"),
           {"actRichText", "actPlainText", "actStationery", "actEncoding", "actEditHeader", "actBackgroundHeader"});
  AddGroup(format, "grpTools", QStringLiteral("Tools"),
           {"actCheckSpelling", "actLiveSpellCheck", "actAutoCorrectText", "actSpellingOptions"});
  AddGroup(format, "grpZoom", QStringLiteral("Zoom"), {"actZoomIn", "actZoomOut", "actZoom100"});
  // The picture tools find their places here by name.
  QWidget* picture = page("tabPicture", QStringLiteral("Picture"));
  AddGroup(picture, "grpPictureInsert", QStringLiteral("Insert"),
           {"actPictureFromFile", "actPictureFromWeb", "actInsertClipArt"});
  AddGroup(picture, "grpPictureSize", QStringLiteral("Size"),
           {"actReducePicture", "actEnlargePicture", "actFixAspect", "actResetPictureSize", "actCompressPictures"});
  AddGroup(picture, "grpPictureFormat", QStringLiteral("Format"),
           {"actPictureProperties", "actPictureAlignHeader", "actPictureBorderHeader", "actPictureColorHeader",
            "actPictureEffectsHeader"});
  AddGroup(picture, "grpPictureModify", QStringLiteral("Modify"),
           {"actRotateHeader", "actPictureCrop", "actPictureUndoLast", "actPictureReset"});
  QWidget* table = page("tabTable", QStringLiteral("Table"));
  AddGroup(table, "grpRowsColumns", QStringLiteral("Rows and Columns"),
           {"actRowInsert", "actColumnInsert", "actTableDeleteHeader"});
  AddGroup(table, "grpTable", QStringLiteral("Table"), {"actNewTable", "actTableProperties", "actShowTableBorder"});
  AddGroup(table, "grpCells", QStringLiteral("Cells"), {"actCellInsert", "actCellsMerge", "actCellSplit"});
  for (QWidget* p : {home, format, picture, table}) static_cast<QHBoxLayout*>(p->layout())->addStretch(1);

  Editor.SetHostControls(fRecentMenu, Options.RecentFromSendLog, [this](QObject*) { ApplyFeatures(); },
                         Options.SaveCloseMode, fBGColor, fColor,
                         fFontSize, fFontName);
  ApplyFeatures();
}

QWidget* TEditorCommandBar::AddGroup(QWidget* Page, const char* Name, const QString& Title,
                                     const std::vector<const char*>& Actions) {
  auto* group = new QGroupBox(Title, Page);
  group->setObjectName(QLatin1String(Name));
  auto* column = new QVBoxLayout(group);
  column->setContentsMargins(2, 2, 2, 2);
  // The buttons in two rows, as a ribbon group lays them out.
  std::vector<QAction*> actions;
  for (const char* name : Actions)
    if (QAction* action = fEditor.CommandAction(name)) actions.push_back(action);
  const size_t perRow = (actions.size() + 1) / 2;
  QToolBar* bar = nullptr;
  for (size_t i = 0; i < actions.size(); ++i) {
    if (i % qMax<size_t>(perRow, 1) == 0) {
      bar = new QToolBar(group);
      bar->setObjectName(QLatin1String(Name) + QStringLiteral("Bar") + QString::number(i / qMax<size_t>(perRow, 1)));
      bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
      bar->setIconSize(QSize(16, 16));
      column->addWidget(bar);
    }
    QAction* action = actions[i];
    bar->addAction(action);
    if (action->menu())
      if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
  }
  static_cast<QHBoxLayout*>(Page->layout())->addWidget(group);
  return group;
}

void TEditorCommandBar::AddMenu(const char* Name, const QString& Title, const std::vector<const char*>& Items) {
  QMenu* menu = fMenuBar->addMenu(Title);
  menu->setObjectName(QLatin1String(Name));
  for (const char* item : Items) {
    if (QLatin1String(item) == QLatin1String(kSeparator)) menu->addSeparator();
    else if (QAction* action = fEditor.CommandAction(item)) menu->addAction(action);
  }
}

QSet<QString> TEditorCommandBar::ActionNames() const {
  QSet<QString> names;
  QSet<const QMenu*> walked;
  std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& Actions) {
    for (QAction* a : Actions) {
      if (!a->objectName().isEmpty()) names.insert(a->objectName());
      if (a->menu() && !walked.contains(a->menu())) {
        walked.insert(a->menu());
        walk(a->menu()->actions());
      }
    }
  };
  for (QToolBar* bar : findChildren<QToolBar*>()) walk(bar->actions());
  walk(fMenuBar->actions());
  return names;
}

void TEditorCommandBar::ApplyFeatures() {
  const quint8 features = fEditor.Features();
  if (auto* personalize = findChild<QWidget*>(QStringLiteral("grpPersonalize")))
    personalize->setVisible((features & 8) != 0 && fEditor.FieldGroups() != 0);
  fTabs->setTabVisible(fTabs->indexOf(findChild<QWidget*>(QStringLiteral("tabPicture"))), (features & 64) != 0);
}

void InstallEditorCommandBar() {
  SetEditorCommandBarHook([](TfraEditor& Editor, QWidget* Parent, const TEditorCommandBarOptions& Options) {
    return new TEditorCommandBar(Editor, Parent, Options);
  });
}
