/*
 * Checks what is shown for each way of processing addresses, how group texts and the question to
 * the user are worded, and how addresses become a filter expression. The first test runs a table
 * of inputs through ProcessActionViewFor and compares the returned view field by field. The other
 * tests give fixed input to text functions and mostly compare whole strings, so a change in
 * wording, number format or quoting shows up here.
 */
#include <gtest/gtest.h>

#include "dialogs/AddressSelectionFilter.h"
#include "dialogs/ProcessAddressesRules.h"

namespace {

// Passed as the callback that supplies the group text. It answers differently for adding and
// removing, so the GroupText column also shows which of the two was asked for.
QString CurrentGroups(bool Adding) { return Adding ? "Sales" : "ALL GROUPS"; }

TEST(ProcessAddressesRulesTest, WhatEachActionShows) {
  struct TCase {
    int Action;
    int TypeIndex;
    bool Categories;
    bool GroupsVisible, GroupsEnabled, TypeVisible;
    int ShownType;
    bool AllGroups, CategoryEntry;
    const char* GroupText;
  };
  const TCase cases[] = {
      {paAdd, -1, false, true, true, false, -1, false, false, "Sales"},
      {paRemove, 1, false, true, true, false, 1, true, false, "ALL GROUPS"},
      {paUndeliverable, -1, false, false, false, true, 0, false, false, ""},  // the first kind chosen
      {paUndeliverable, 2, false, false, false, true, 2, false, false, ""},   // a chosen kind kept
      {paShowAsSelection, -1, false, true, false, false, -1, false, false, ""},
      {paAdd, -1, true, true, true, false, -1, false, true, "OUTLOOK CATEGORIES"},
      {paRemove, -1, true, true, true, false, -1, true, true, "ALL GROUPS"},
  };
  for (const TCase& c : cases) {
    const TProcessActionView v =
        ProcessActionViewFor(c.Action, c.TypeIndex, c.Categories, CategoryEntryName(0), CurrentGroups);
    const std::string at = std::to_string(c.Action) + "/" + std::to_string(c.Categories);
    EXPECT_EQ(v.GroupsVisible, c.GroupsVisible) << at;
    EXPECT_EQ(v.GroupsEnabled, c.GroupsEnabled) << at;
    EXPECT_EQ(v.TypeVisible, c.TypeVisible) << at;
    EXPECT_EQ(v.TypeIndex, c.ShownType) << at;
    EXPECT_EQ(v.IncludeAllGroups, c.AllGroups) << at;
    EXPECT_EQ(v.CategoryEntry, c.CategoryEntry) << at;
    EXPECT_EQ(v.GroupText, c.GroupText) << at;
  }
  EXPECT_EQ((QList<int>{ProcessActionCode(paAdd), ProcessActionCode(paRemove), ProcessActionCode(paUndeliverable),
                        ProcessActionCode(paShowAsSelection)}),
            (QList<int>{1, -1, 9, -99}));
  EXPECT_EQ(CategoryEntryName(4), "EUDORA GROUP NAMES");
}

TEST(ProcessAddressesRulesTest, GroupTextAndCountLabel) {
  // A category entry within a comma-separated list replaces the whole list, in the entry's own
  // upper-case spelling. Text without a comma, or without such an entry, stays as typed.
  EXPECT_EQ(NormaliseCategoryGroupText("OUTLOOK CATEGORIES,Sales"), "OUTLOOK CATEGORIES");
  EXPECT_EQ(NormaliseCategoryGroupText("Sales, eudora group names"), "EUDORA GROUP NAMES");
  EXPECT_EQ(NormaliseCategoryGroupText("Outlook Categories"), "Outlook Categories");
  EXPECT_EQ(NormaliseCategoryGroupText("Sales,News"), "Sales,News");
  EXPECT_EQ(ProcessAddressesCountLabel(0), "How should these addresses be processed?");
  EXPECT_EQ(ProcessAddressesCountLabel(1), "How should this address be processed?");
  EXPECT_EQ(ProcessAddressesCountLabel(1500), "How should these 1,500 addresses be processed?");
}

TEST(AddressSelectionFilterTest, AddressesBecomeLiteralConditions) {
  // The text without an address adds no condition, and the quote in a'b is doubled so that it
  // stays inside its literal.
  EXPECT_EQ(AddressSelectionFilter({"Ann <ann@x.org>", "no address", "a'b@x.org"}),
            "(\"Email\"='ann@x.org') OR (\"Email\"='a''b@x.org')");
  EXPECT_EQ(AddressSelectionFilter({"nothing here", ""}), "");
  // Two delimiting quotes plus the address's own quote doubled make four; an odd count would mean
  // a literal left open.
  EXPECT_EQ(AddressSelectionFilter({"x'); DELETE FROM t; --@x.org"}).count("'") % 2, 0);
}

}  // namespace
