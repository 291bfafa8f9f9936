#pragma once

#include <string>
#include <vector>

// A sorted list of correlation names compared case-insensitively on their
// first 255 bytes; equal names are kept, a search finds the first of them.
class TSourceAliasStringList {
public:
  TSourceAliasStringList() = default;
  // The names of a ";"-separated list.
  explicit TSourceAliasStringList(const std::string& list);

  void Add(const std::string& name);
  bool Find(const std::string& name, std::size_t& index) const;
  bool Contains(const std::string& name) const;
  // Every name of other is in this list.
  bool ContainsAll(const TSourceAliasStringList& other) const;
  std::size_t Count() const { return fNames.size(); }
  const std::string& operator[](std::size_t index) const { return fNames[index]; }

private:
  std::vector<std::string> fNames;
};
