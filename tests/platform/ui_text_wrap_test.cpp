// Text::Wrapped: a message breaks at spaces into lines that fit the width
// at its font size, keeping the lines it already has.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/text.h"

namespace {

TEST(TextWrap, BreaksAtSpacesIntoLinesThatFit) {
  struct Case {
    std::string text;
    int fontSize;
    float width;  // at 0.56 em a glyph: 10 px holds 10 / (0.56 x size) glyphs
    std::string expected;
  };
  const Case cases[] = {
      {"short", 20, 400, "short"},
      {"one two three four", 10, 5.6f * 9 + 0.5f, "one two\nthree\nfour"},
      {"a line\nkept as it is", 10, 5.6f * 40 + 0.5f, "a line\nkept as it is"},
      {"unbreakablewordlongerthanaline next", 10, 5.6f * 8 + 0.5f, "unbreakablewordlongerthanaline\nnext"},
      {"", 20, 400, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Text::Wrapped(c.text, c.fontSize, c.width), c.expected) << c.text;
}

}  // namespace
