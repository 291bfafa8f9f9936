#pragma once

#include <QDialog>

#include <memory>

class QListWidget;
class QPushButton;
class QToolButton;
class TAllSendingProfilesList;

// "Sending Profiles": every profile of the profiles file in file order (the
// first is the default), with add, edit, remove, reorder and test. Add and
// Edit write the list back before and after the editor; OK writes it and
// stays open on failure; Cancel writes nothing more.
class TdlgSendingProfiles : public QDialog {
  Q_OBJECT
public:
  explicit TdlgSendingProfiles(QWidget* Owner = nullptr);
  ~TdlgSendingProfiles() override;

  TAllSendingProfilesList& Profiles() { return *fProfiles; }
  // Refills the list box keeping Selected (clamped); the button states follow.
  void FillList(int Selected);
  // Writes the list to the profiles file; False after the message.
  bool WriteBack();
  void AddClick();
  void EditClick();
  void RemoveClick();
  void MoveClick(bool Up);
  void SendTestClick();
  void UpdateButtons();

  void accept() override;

  QListWidget* lstProfiles;
  QPushButton* btnAdd;
  QPushButton* btnEdit;
  QPushButton* btnRemove;
  QToolButton* btnUp;
  QToolButton* btnDown;
  QPushButton* btnSendTest;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

protected:
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  std::unique_ptr<TAllSendingProfilesList> fProfiles;
};
