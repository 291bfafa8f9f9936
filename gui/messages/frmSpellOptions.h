#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TSpellChecker;

// The spelling options: the live options, checking words in capitals, and
// the dictionary's folder and name. OK writes the configuration file, gives
// the checker its live options and records them in the program settings.
class TfrmSpellOptions : public QDialog {
  Q_OBJECT
public:
  TfrmSpellOptions(TSpellChecker& Spell, QWidget* Parent = nullptr);

  // Shows the options of Spell; true when they were changed with OK.
  static bool Execute(TSpellChecker& Spell, QWidget* Parent = nullptr);

private:
  void btnOKClick();

  TSpellChecker& fSpell;
  QCheckBox* cbxLiveSpelling;
  QCheckBox* cbxLiveCorrect;
  QCheckBox* cbxUpcase;
  QCheckBox* cbxQuoted;
  QLineEdit* edtDictionaryFolder;
  QLineEdit* edtLanguage;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
