#pragma once
// ReadDistinctList: reads every item of a content list, refusing an item
// whose key an earlier item already has — requests and references find
// items by that key, so a second one could never be reached.

#include <string>
#include <string_view>
#include <vector>

#include "content/content_node.h"

/// `read` turns an item into a T; `shownKey` gives the key as the error
/// shows it ("'name'" or a number), and a clash fails on `field` with
/// "<shown key> <clash>".
template <typename T, typename Read, typename ShownKey>
std::vector<T> ReadDistinctList(const ContentNode& list, Read read, ShownKey shownKey, std::string_view field,
                                std::string_view clash) {
  std::vector<T> items;
  for (size_t i = 0; i < list.Count(); ++i) {
    ContentNode node = list.Item(i);
    T item = read(node);
    const std::string key = shownKey(item);
    for (const T& earlier : items)
      if (shownKey(earlier) == key) node.Fail(field, key + " " + std::string(clash));
    items.push_back(std::move(item));
  }
  return items;
}

/// A name as errors show it.
inline std::string QuotedName(const std::string& name) { return "'" + name + "'"; }
