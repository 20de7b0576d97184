#include "economy/amount_display.h"

namespace {

// Suffix by k = (characters - 1) / 3; from k = 8 (25 characters) on there is none.
constexpr const char* Suffixes[] = {"", "K", "M", "B", "T", "Qa", "Qi", "S"};
constexpr int SuffixCount = sizeof(Suffixes) / sizeof(Suffixes[0]);

}  // namespace

std::string AmountDisplay::GetSuffix(Amount num) {
  char text[Amount::TextBufferSize];
  std::size_t n = num.Format(text);
  if (num < Amount(1000)) return std::string(text, n);
  // A fraction does not change the size of a number: 1234.5 reads 1.23K like
  // 1234, so only the whole part's digits are counted and shown.
  for (std::size_t i = 0; i < n; ++i) {
    if (text[i] == '.') n = i;
  }

  const std::size_t k = (n - 1) / 3;
  char out[8];
  std::size_t length = 0;
  out[length++] = text[0];
  switch (n % 3) {
    case 1:
      out[length++] = '.';
      out[length++] = text[1];
      out[length++] = text[2];
      break;
    case 2:
      out[length++] = text[1];
      out[length++] = '.';
      out[length++] = text[2];
      break;
    default:
      out[length++] = text[1];
      out[length++] = text[2];
      break;
  }
  if (k < std::size_t(SuffixCount)) {
    for (const char* s = Suffixes[k]; *s != '\0'; ++s) out[length++] = *s;
  }
  return std::string(out, length);
}

std::string AmountDisplay::GroupedDisplay(Amount num) {
  char text[Amount::TextBufferSize];
  const std::size_t n = num.Format(text);
  // Inserting "." at n - i for every multiple of three i in 1..n-1, right to
  // left, is the same as putting one in front of each character j >= 1 whose
  // distance n - j from the end is a multiple of three.
  char out[Amount::TextBufferSize + Amount::TextBufferSize / 3];
  std::size_t length = 0;
  for (std::size_t j = 0; j < n; ++j) {
    if (j >= 1 && (n - j) % 3 == 0) out[length++] = '.';
    out[length++] = text[j];
  }
  return std::string(out, length);
}

Amount AmountDisplay::DecPow(Amount num, int32_t p) {
  Amount result = num;
  for (int32_t i = 1; i < p; ++i) result = result * num;
  return result;
}
