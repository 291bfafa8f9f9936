#include "gui/memberdb/ShellTree.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTimer>

namespace {

QStringList MountPoints() {
  QStringList points;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
    if (volume.isValid() && volume.isReady()) points << volume.rootPath();
  points.sort();
  return points;
}

}  // namespace

TShellTree::TShellTree(QWidget* Parent) : QTreeView(Parent), fModel(new QFileSystemModel(this)), fVolumeTimer(new QTimer(this)) {
  fModel->setReadOnly(false);
  fModel->setNameFilterDisables(false);
  setModel(fModel);
  for (int column = 1; column < fModel->columnCount(); ++column) hideColumn(column);
  header()->hide();
  setUniformRowHeights(true);
  setIndentation(19);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setMinimumSize(170, 270);
  ApplyFilters();
  SetRootDir(fRootDir);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { emit Change(); });
  fVolumes = MountPoints();
  connect(fVolumeTimer, &QTimer::timeout, this, &TShellTree::CheckVolumes);
  fVolumeTimer->start(2000);
}

QString TShellTree::Path() const {
  const QModelIndex index = currentIndex();
  return index.isValid() ? fModel->filePath(index) : QString();
}

QString TShellTree::NearestExistingFolder(const QString& Path) {
  QString path = QDir::cleanPath(QFileInfo(QString(Path).replace('\\', '/').trimmed()).absoluteFilePath());
  while (!path.isEmpty()) {
    if (QFileInfo(path).isDir()) return path;
    const QString parent = QFileInfo(path).path();
    if (parent == path) break;
    path = parent;
  }
  return {};
}

void TShellTree::SetPath(const QString& Path) {
  if (!Path.isEmpty() && QDir::cleanPath(Path) == this->Path()) return;
  const QString folder = NearestExistingFolder(Path);
  const QString root = QDir::cleanPath(fRootDir);
  if (folder.isEmpty() || !(folder == root || folder.startsWith(root == "/" ? root : root + '/'))) {
    setCurrentIndex({});
    return;
  }
  const QModelIndex index = fModel->index(folder);
  for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) expand(up);
  setCurrentIndex(index);
  scrollTo(index);
}

void TShellTree::SetRootDir(const QString& Folder) {
  const QString folder = NearestExistingFolder(Folder);
  if (folder.isEmpty()) return;
  const QString selected = Path();
  fRootDir = folder;
  setRootIndex(fModel->setRootPath(folder));
  if (!selected.isEmpty()) SetPath(selected);
}

void TShellTree::SetOptions(int Options) {
  fOptions = Options;
  ApplyFilters();
}

void TShellTree::SetFileMask(const QString& Mask) {
  fMasks.clear();
  for (const QString& part : Mask.split(';'))
    if (!part.trimmed().isEmpty()) fMasks << part.trimmed();
  if (fMasks.isEmpty()) fMasks << QStringLiteral("*.*");
  ApplyFilters();
}

void TShellTree::SetFileMaskUse(bool Use) {
  fMaskUse = Use;
  ApplyFilters();
}

bool TShellTree::MatchesFileMasks(const QString& FileName, const QStringList& Masks) {
  for (const QString& mask : Masks) {
    if (mask == "*") return true;
    if (mask == "*.*") {
      if (FileName.contains('.')) return true;
      continue;
    }
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(mask),
                                QRegularExpression::CaseInsensitiveOption);
    if (re.match(FileName).hasMatch()) return true;
  }
  return false;
}

void TShellTree::ApplyFilters() {
  QDir::Filters filters = QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives;
  if (fOptions & TF_NONFOLDERS) filters |= QDir::Files;
  if (fOptions & TF_HIDDEN) filters |= QDir::Hidden | QDir::System;
  fModel->setFilter(filters);
  QStringList names;
  // "*.*" means names with a dot; other masks as the model's wildcards.
  if ((fOptions & TF_NONFOLDERS) && fMaskUse)
    for (const QString& mask : fMasks) names << (mask == "*.*" ? QStringLiteral("*.*") : mask);
  fModel->setNameFilters(names);
}

QString TShellTree::CreateSubFolder(const QString& Name) {
  const QModelIndex parent = currentIndex();
  if (!parent.isValid()) return {};
  const QModelIndex made = fModel->mkdir(parent, Name);
  if (!made.isValid()) return {};
  expand(parent);
  const QString path = fModel->filePath(made);
  SetPath(path);
  return path;
}

void TShellTree::Refresh() {
  const QString selected = Path();
  setRootIndex(fModel->setRootPath(QString()));
  setRootIndex(fModel->setRootPath(fRootDir));
  if (!selected.isEmpty()) SetPath(selected);
}

void TShellTree::CheckVolumes() {
  const QStringList now = MountPoints();
  if (now == fVolumes) return;
  fVolumes = now;
  Refresh();
}
