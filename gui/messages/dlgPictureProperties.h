#pragma once

#include <QDialog>

#include <memory>
#include <optional>

#include "messages/editor/PictureProperties.h"

namespace Ui {
class TdlgPictureProperties;
}

// "Picture Properties": the shown size, alternate text, border and
// alignment of a picture (the alignment items of PictureAlignItems). OK
// checks the input with ReadPictureProperties and refuses it with the
// check's message, the caret in the field it names.
class TdlgPictureProperties : public QDialog {
  Q_OBJECT
public:
  explicit TdlgPictureProperties(QWidget* Parent = nullptr);
  ~TdlgPictureProperties() override;

  void SetProperties(const TPictureProperties& Properties);
  // The form's values as typed.
  TPicturePropertiesInput Input() const;
  // The properties OK accepted; nothing before.
  const std::optional<TPictureProperties>& Accepted() const { return fAccepted; }

  void btnOKClick();

private:
  std::unique_ptr<Ui::TdlgPictureProperties> ui;
  std::optional<TPictureProperties> fAccepted;
};

// Opens "Picture Properties" on Properties: the properties as accepted on
// OK, nothing on Cancel.
std::optional<TPictureProperties> PromptToEditPictureProperties(QWidget* Parent, const TPictureProperties& Properties);
