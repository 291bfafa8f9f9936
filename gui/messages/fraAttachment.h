#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

#include "messages/AttachmentRules.h"

class QAction;
class QFileDialog;
class QFont;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;
class TImageList;
class TListBox_NoFocus;
class TXShellIcons;

// The list of files that go with a message: one to three rows of entries
// (paths, paths with personalization fields, "CID//" embedded images), an
// "Attach..." button, a popup menu, and the opening of the files. Hosts
// call Setup once, fill it from stored texts and read GetAttachmentList.
class TfraAttachment : public QWidget {
  Q_OBJECT
public:
  using TChangeEvent = std::function<void(QObject* Sender, const QString& Text)>;
  using TAddFileEvent = std::function<void(QObject* Sender, const QString& Entry, bool& Accept)>;
  using TNotifyEvent = std::function<void(QObject* Sender)>;

  explicit TfraAttachment(QWidget* Parent = nullptr);
  ~TfraAttachment() override;

  // Stores the settings, empties the list and applies ReadOnly. FromOutside:
  // the entries come from a received message, so opening any of them asks.
  void Setup(const QString& ConfirmExtensions, bool ReadOnly, TChangeEvent OnChange, TAddFileEvent OnAddFile,
             bool AutoShow, bool FromOutside = false);
  // Empties the list, then AddFromMemoField.
  void LoadFromMemoField(const QString& FieldText, bool SkipEmbedded);
  // The stored text's entries through AddFileList; an empty text only sizes the frame.
  void AddFromMemoField(const QString& FieldText, bool SkipEmbedded);
  // Each entry (without "CID//" ones when SkipEmbedded), then one OnChange.
  void AddFileList(const QStringList& List, bool SkipEmbedded);
  // Adds Entry unless empty, present or refused by OnAddFile; with Notify
  // the frame is sized and OnChange fired.
  void AddFile(const QString& Entry, bool Notify);
  QStringList GetAttachmentList() const;

  // The commands: the attach dialog, a personalized path, removing,
  // selecting and opening the selected entries.
  void AddFilesFromDialog();
  void AddPersonalizedAttachment();
  void RemoveSelected();
  void SelectAll();
  void DisplaySelected(bool Beep);
  bool HasSelection(bool Beep) const;

  bool IsReadOnly() const;
  void SetReadOnly(bool ReadOnly);
  int GetDesiredHeight() const;
  void UpdateSize();

  QString ConfirmExtensions() const { return fConfirmExtensions; }
  bool AutoShow() const { return fAutoShow; }
  bool FromOutside() const { return fFromOutside; }
  TNotifyEvent OnVisibilityChange;

  // How entry Index is drawn: its look, the image list and index used, the font.
  struct TDrawnAttachment {
    TAttachmentLook Look;
    const TImageList* Images = nullptr;
    int ImageIndex = -1;
    bool Bold = false, Italic = false;
  };
  TDrawnAttachment DrawAttachment(QPainter* Canvas, const QRect& Rect, int Index, bool Selected) const;
  // The frame's own icons: embedded image, file, personalized, missing.
  enum { kImageEmbedded = 0, kImageFile = 1, kImagePersonalized = 2, kImageMissing = 3 };
  const TImageList& ToolbarImages() const;

  // The handlers of the button, the menu items and the list.
  void btnAttachmentClick();
  void pitRemoveAttachmentClick();
  void pitSelectAllClick();
  void pitDisplayAttachmentClick();
  void pitDisplayAllClick();
  void popAttachmentsPopup();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void lbxAttachmentsDblClick();
  void lbxAttachmentsKeyUp(int Key, Qt::KeyboardModifiers Modifiers);
  void NotifyChange();
  QStringList SelectedEntries() const;

  QWidget* pnlLeft;
  QPushButton* btnAttachment;
  QLabel* lblAttachmentRO;
  TListBox_NoFocus* lbxAttachments;
  QFileDialog* dlgOpenAttachment;
  QMenu* popAttachments;
  QAction* pitSelectAll;
  QAction* pitAddAttachment;
  QAction* pitRemoveAttachment;
  QAction* pitDisplayAttachment;
  QAction* pitDisplayAll;
  TXShellIcons* ShellIcons;
  std::unique_ptr<TImageList> fImages;

  QString fConfirmExtensions;
  bool fAutoShow = false;
  bool fFromOutside = false;
  bool fInitialFolderSet = false;  // the attach dialog has its initial folder
  TChangeEvent fOnChange;
  TAddFileEvent fOnAddFile;
};
