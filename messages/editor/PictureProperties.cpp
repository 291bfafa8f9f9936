/*
 * Turns the typed texts of the picture form into checked properties, or into the first refusal
 * with its field and message. The fields are tested in the order width, height, alternate text,
 * border, and a refusal returns at once, so a partly filled result never leaves the function.
 */
#include "messages/editor/PictureProperties.h"

#include "messages/editor/PictureMenus.h"

namespace {

// Whole numbers of digits only, so signs, spaces inside and fractions are refused.
std::optional<int> WholeNumber(const QString& Text, int Minimum, int Maximum) {
  const QString text = Text.trimmed();
  // Nine digits give at most 999999999, which fits an int, so toInt cannot overflow. Leading zeros
  // count towards the nine: "0010" is 10, but ten characters are refused whatever their value.
  if (text.isEmpty() || text.size() > 9) return std::nullopt;
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  const int value = text.toInt();
  if (value < Minimum || value > Maximum) return std::nullopt;
  return value;
}

TPicturePropertiesCheck Refused(TPicturePropertiesField Field, const QString& Error) {
  return {std::nullopt, Field, Error};
}

}  // namespace

TPicturePropertiesCheck ReadPictureProperties(const TPicturePropertiesInput& Input) {
  TPictureProperties p;
  const QString sideRange = QStringLiteral(" from %1 to %2 pixels.").arg(kMinPictureSide).arg(kMaxPictureSide);
  if (const auto width = WholeNumber(Input.Width, kMinPictureSide, kMaxPictureSide)) p.Width = *width;
  else return Refused(TPicturePropertiesField::Width, QStringLiteral("Please enter a width") + sideRange);
  if (const auto height = WholeNumber(Input.Height, kMinPictureSide, kMaxPictureSide)) p.Height = *height;
  else return Refused(TPicturePropertiesField::Height, QStringLiteral("Please enter a height") + sideRange);
  if (Input.AlternateText.size() > kMaxAlternateTextLength)
    return Refused(TPicturePropertiesField::AlternateText,
                   QStringLiteral("The alternate text can be at most %1 characters long.").arg(kMaxAlternateTextLength));
  // Stored as typed, without trimming; the length limit counts UTF-16 units.
  p.AlternateText = Input.AlternateText;
  if (Input.Border.trimmed().isEmpty()) p.Border = 0;
  else if (const auto border = WholeNumber(Input.Border, 0, kMaxPictureBorder)) p.Border = *border;
  else
    return Refused(TPicturePropertiesField::Border,
                   QStringLiteral("Please enter a border width from 0 to %1 pixels.").arg(kMaxPictureBorder));
  // An unknown tag is not refused but gives an empty value, meaning no alignment.
  p.Align = PictureAlignValue(Input.AlignTag);
  return {p, TPicturePropertiesField::None, {}};
}
