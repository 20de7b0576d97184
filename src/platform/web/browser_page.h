#pragma once
// BrowserPage: what the program tells the page it runs in, and asks it.
// Under node (the quick check) there is no page: Origin is empty and the
// reports go to the standard error alone.

#include <string>

class BrowserPage {
 public:
  /// The page's origin ("http://phone-lan.test:8080"); empty without a page.
  static std::string Origin();
  /// Shows on the page that the game cannot start, and why.
  static void ReportStartFailure(const std::string& message);
};
