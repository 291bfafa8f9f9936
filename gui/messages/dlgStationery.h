#pragma once

#include <QDialog>
#include <QStringList>

#include "messages/StationeryList.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class TSafeHtmlView;

// "Select Stationery": the stationery folders as a browsable list with a
// preview, and the user's own list of stationery files ("My Stationery",
// kept in "Stationery.ddt" whether the picker ends with OK or Cancel).
class TdlgStationery : public QDialog {
  Q_OBJECT
public:
  // Default: the default stationery, made current when it is listed.
  TdlgStationery(QWidget* Owner, const TStationeryPlaces& Places, const QString& Default, bool ShowDefaultOption);
  ~TdlgStationery() override;  // FormDestroy: writes the own list
  TdlgStationery(const TdlgStationery&) = delete;
  TdlgStationery& operator=(const TdlgStationery&) = delete;

  // The picker over the program's places; on OK FileName is the chosen file
  // ('' for "< None >") and, with ShowDefaultOption and the box ticked, it
  // becomes [Settings] StationeryFile. False (FileName unchanged) on Cancel.
  static bool SelectStationery(QWidget* Owner, bool ShowDefaultOption, QString& FileName);

  QString CurrentFolder() const { return fCurrentFolder; }
  const QStringList& MyStationery() const { return fMyStationery; }
  // The current list entry ('' for none).
  QString SelectedEntry() const;
  // Makes the entry Entry current (false when it is not listed).
  bool SelectEntry(const QString& Entry);
  bool UseAsDefault() const;

  void RefreshFileList();
  void lbxFilesClick();
  void BtnOKClick();
  void btnAddStatClick();
  void btnRemoveStatClick();

protected:
  void showEvent(QShowEvent* Event) override;  // FormShow
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void PreviewCss(const QString& File);
  void AddToMyStationery(const QString& File);

  TStationeryPlaces fPlaces;
  QString fDefault;
  QStringList fMyStationery;  // sorted, without repeats
  QString fCurrentFolder;
  bool fShown = false;
  QListWidget* fLbxFiles;
  TSafeHtmlView* fWebPreview;
  QCheckBox* fChkUseAsDefault;
  QPushButton* fBtnAddStat;
  QPushButton* fBtnRemoveStat;
  QLabel* fBtnMoreStationery;
  QPushButton* fBtnOK;
};
