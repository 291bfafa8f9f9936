/*
 * Keeps the fixed texts of the schema positions in one table and hands out references into it by
 * index.
 */
#include "incoming/webforms/WebFormField.h"

#include <array>

namespace {
// The row index is the position, so rows must stay in step with TWebFormPosition: "Country" is row
// 11, as wfpCountry says, and "Title" is row 15.
const std::array<TWebFormField, kWebFormFieldCount> kFieldTable = {{
    {"Action", "Action, e.g. \"Subscribe\" (defaults to Subscribe if blank)", "Subscribe"},
    {"E-mail", "E-mail (REQUIRED FIELD)", "jane.doe@example.com"},
    {"Group", "Group (can be multiple groups separated by commas)", "Group_1,Group_2"},
    {"Full Name", "Full Name (can either use this field or the next two)", "Jane Doe"},
    {"First Name", "First Name", "Jane"},
    {"Last Name", "Last Name", "Doe"},
    {"Company", "Company", "SomeCompany"},
    {"Address", "Address", "1234 Some St."},
    {"City", "City", "San Diego"},
    {"State", "State/Province", "CA"},
    {"Zip", "Zip/Postcode", "12345"},
    {"Country", "Country", "USA"},
    {"Phone", "Phone", "555-0121"},
    {"Fax", "Fax", "555-0122"},
    {"Mobile", "Mobile", "0400-555-1423"},
    {"Title", "Title", "Mr."},
    {"Birthday", "Birthday", "10/8/1995"},
    {"Sex", "Sex", "Male"},
    {"Language:", "Language", "English"},
}};
}  // namespace

const TWebFormField& WebFormFieldAt(int Position) {
  // at() checks the range: 19 throws std::out_of_range, and so does -1, which the cast turns into
  // a huge index.
  return kFieldTable.at(static_cast<std::size_t>(Position));
}
