#pragma once

#include <QDialog>

class IHtmlEditor;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// "Edit Signature": a plain text and an optional custom HTML text, with a
// name panel (signatures) or a heading panel (other text pairs). While the
// custom HTML box is off the HTML control is read-only and mirrors the
// plain text.
class TdlgEditSignature : public QDialog {
  Q_OBJECT
public:
  explicit TdlgEditSignature(QWidget* Owner = nullptr);
  ~TdlgEditSignature() override;

  void SetName(const QString& Name);
  QString Name() const;
  // Shows the heading panel with Heading and hides the name panel.
  void SetHeading(const QString& Heading);
  void SetPlainText(const QString& Text);
  QString PlainText() const;
  // Loads Html (wrapped in HTML and BODY) into the control, or keeps it
  // pending until the control is ready.
  void SetHtmlText(const QString& Html);
  // The text last set while the user changed nothing, else the pending
  // text, else the control's content.
  QString HtmlText() const;
  bool CustomHtml() const;
  void SetCustomHtml(bool On);
  // The HTML control (null when the program has none).
  IHtmlEditor* HtmlEditor() const { return fHtml; }

  // The load and paste buttons' work; failures are told.
  void LoadPlainFromFile(const QString& FileName);
  void LoadHtmlFromFile(const QString& FileName);
  void PastePlain();
  void PasteHtml();

  // Components.
  QWidget* pnlName;
  QLineEdit* edtName;
  QWidget* pnlHeading;
  QLabel* lblHeading;
  QPlainTextEdit* memPlainText;
  QPushButton* btnLoadPlain;
  QPushButton* btnPastePlain;
  QCheckBox* chkCustomHtml;
  QPushButton* btnLoadHtml;
  QPushButton* btnPasteHtml;
  QPushButton* btnOK;
  QPushButton* btnCancel;

private:
  void MirrorPlainText();
  void UpdateControls();
  void DocumentReady();

  IHtmlEditor* fHtml = nullptr;
  QString fLastHtml;        // the HTML text last given
  QString fPendingHtml;     // wrapped text waiting for the control
  bool fPending = false;
  bool fReady = false;      // the control has signalled ready
  bool fLoadingHtml = false;  // a load of ours is under way
  bool fChanged = false;    // the user changed the HTML
};
