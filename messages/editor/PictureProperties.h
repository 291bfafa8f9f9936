#pragma once

#include <QString>
#include <optional>

// The properties of a picture the "Picture Properties" form edits.
struct TPictureProperties {
  int Width = 0;   // shown size in pixels
  int Height = 0;
  QString AlternateText;
  int Border = 0;  // border width in pixels, 0 for none
  QString Align;   // an HTML align value (PictureMenus.h), '' for none

  bool operator==(const TPictureProperties&) const = default;
};

constexpr int kMinPictureSide = 1;
constexpr int kMaxPictureSide = 10000;
constexpr int kMaxPictureBorder = 100;
constexpr int kMaxAlternateTextLength = 1000;

// The form's values as typed; AlignTag is a tag of PictureAlignItems.
struct TPicturePropertiesInput {
  QString Width;
  QString Height;
  QString AlternateText;
  QString Border;
  int AlignTag = 0;
};

// The field a refusal is about, so the form can put the caret there.
enum class TPicturePropertiesField { None, Width, Height, AlternateText, Border };

struct TPicturePropertiesCheck {
  std::optional<TPictureProperties> Properties;  // set when the input is accepted
  TPicturePropertiesField Field = TPicturePropertiesField::None;
  QString Error;  // the refusal's message, '' when accepted
};

// The properties Input gives: sizes are whole numbers of kMinPictureSide to
// kMaxPictureSide pixels, the border 0 to kMaxPictureBorder (empty is 0),
// the alternate text at most kMaxAlternateTextLength characters.
TPicturePropertiesCheck ReadPictureProperties(const TPicturePropertiesInput& Input);
