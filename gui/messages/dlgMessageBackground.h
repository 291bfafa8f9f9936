#pragma once

#include <QColor>
#include <QDialog>
#include <QImage>

#include <functional>

#include "messages/MessageBackgroundRules.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class TXColorPanel;

// "Background": a plain colour, one of the 40 patterns in two colours, a
// texture of the program's "Textures" folder or any picture, with a tiled
// preview. A chosen pattern is written to EffectFile.
class TdlgMessageBackground : public QDialog {
  Q_OBJECT
public:
  explicit TdlgMessageBackground(const QString& EffectFile, QWidget* Parent = nullptr,
                                 const QString& TexturesFolder = QString());
  ~TdlgMessageBackground() override;

  // Execute's steps before the window shows: the colour, the picture.
  void Open(const QColor& Color, const QString& Background);
  // The colour and the picture to return after OK.
  QColor ChosenColor() const;
  QString ChosenBackground();
  // Opens the window over Parent; on OK Color and Background take the
  // choice and the result is true. EffectFile is deleted at the end when
  // this call wrote it, unless it is the returned background.
  static bool Execute(QColor& Color, QString& Background, const QString& EffectFile, QWidget* Parent = nullptr);

  void BuildEffects();
  bool LoadTextures();
  bool IsPlainColour() const;
  // The file of the choice; with Generate a pattern is written first ('' when that fails).
  QString GetBackgroundFile(bool Generate);
  void UpdateBackgroundPreview(bool SaveEffect);
  void DelayedPreview();
  void EnableBackgroundControls();
  void tmrDelayedUpdatePreviewTimer();
  int PreviewCount() const { return fPreviewCount; }  // previews made so far
  const QImage& PreviewTile() const { return fPreviewTile; }  // the wallpaper ('' none)
  QColor PreviewColor() const { return fPreviewColor; }
  bool WroteEffect() const { return fWroteEffect; }

  // The colour dialog (invalid for Cancel) and the picture chooser; tests replace them.
  std::function<QColor(const QColor& Current)> ChooseColor;
  std::function<QString(const QString& Current)> ChooseImageFile;

  QWidget* imgPreview;
  QTabWidget* pgcBackground;
  QWidget* tabBackground;
  QWidget* tabTexture;
  QWidget* tabImage;
  QListWidget* lstEffects;
  QLabel* lblColor1;
  TXColorPanel* pnlColor1;
  QLabel* lblColor2;
  TXColorPanel* pnlColor2;
  QGroupBox* grpAdvanced;
  QSpinBox* edtSize;
  QSpinBox* edtSpacing;
  QSpinBox* edtThickness;
  QCheckBox* chkCustomizeBackground;
  QListWidget* lstTextures;
  QLabel* lblFilename;
  QLineEdit* edtImageFilename;
  QPushButton* btnbrowse;
  QLabel* imgPicture;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QTimer* tmrDelayedUpdatePreview;

protected:
  void showEvent(QShowEvent* Event) override;  // FormShow
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void btnOKClick();
  void btnbrowseClick();
  void pnlColor1Click(TXColorPanel* Panel);
  void edtImageFilenameChange();
  TBackgroundChoice Choice() const;
  QString fEffectFile;
  QString fTexturesFolder;
  QColor fMainColor;
  bool fWroteEffect = false;  // EffectFile was written in this call
  bool fEffectSaved = false;  // the last write succeeded
  int fPreviewCount = 0;
  QImage fPreviewTile;
  QColor fPreviewColor;
  TDelayedTrigger fDelay{125};
};
