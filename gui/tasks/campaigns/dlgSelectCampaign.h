#pragma once

#include <QDialog>

#include <memory>
#include <vector>

#include "tasks/campaigns/CampaignFiles.h"

class QListWidget;
class QPushButton;

namespace Ui {
class TdlgSelectCampaign;
}

// "Recent Campaigns": the campaign files of a folder, newest first; OK
// chooses one, Remove (or the Delete key) deletes one with its messages.
class TdlgSelectCampaign : public QDialog {
  Q_OBJECT
public:
  explicit TdlgSelectCampaign(const QString& Folder, QWidget* Owner = nullptr);
  ~TdlgSelectCampaign() override;
  TdlgSelectCampaign(const TdlgSelectCampaign&) = delete;
  TdlgSelectCampaign& operator=(const TdlgSelectCampaign&) = delete;

  // The chosen entry's file ('' none).
  QString SelectedFile() const;
  void btnOKClick();
  void btnRemoveClick();

  QListWidget* lstCampaigns;
  QPushButton* btnOK;
  QPushButton* btnRemove;
  QPushButton* btnCancel;

protected:
  void keyPressEvent(QKeyEvent* Event) override;

private:
  void Fill();
  void UpdateButtons();

  std::unique_ptr<Ui::TdlgSelectCampaign> ui;
  std::vector<TRecentCampaign> fEntries;
};

// Shows "Recent Campaigns" over the "Campaigns" folder; the chosen file,
// '' when cancelled.
QString SelectRecentCampaign(QWidget* Owner = nullptr);
