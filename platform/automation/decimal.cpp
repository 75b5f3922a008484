#include "platform/automation/decimal.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace quillane {
namespace {

// The powers of ten a magnitude holds, looked up rather than multiplied out: the recordset reads each
// decimal column's value through rescaled and Compare.
constexpr auto kPowersOfTen = [] {
  std::array<DecimalMagnitude, Decimal::kMaxDigits + 1> powers{};
  DecimalMagnitude p = 1;
  for (std::size_t n = 0; n < powers.size(); ++n, p *= 10) powers[n] = p;
  return powers;
}();

DecimalMagnitude pow10(int n) {
  if (n >= 0 && n <= Decimal::kMaxDigits) return kPowersOfTen[static_cast<std::size_t>(n)];
  DecimalMagnitude p = 1;
  for (int k = 0; k < n; ++k) p *= 10;
  return p;
}

const DecimalMagnitude kLimit = pow10(Decimal::kMaxDigits);  // the first magnitude that does not fit

constexpr int kMagnitudeDigits = 39;  // of the largest magnitude 128 bits hold

// The digits of a magnitude from the last one back, into at; returns how many. Most magnitudes fit 64
// bits, where a digit costs one machine division instead of a call for a 128-bit one.
int digitsBackwards(DecimalMagnitude m, char* at) {
  int n = 0;
  constexpr DecimalMagnitude kWide = std::numeric_limits<std::uint64_t>::max();
  for (; m > kWide; m /= 10) at[n++] = static_cast<char>('0' + static_cast<int>(m % 10));
  for (auto narrow = static_cast<std::uint64_t>(m); narrow != 0; narrow /= 10)
    at[n++] = static_cast<char>('0' + static_cast<int>(narrow % 10));
  return n;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether dropping digits whose first is `first` and whose rest is not all zero (`rest`) takes the
// kept value one up, the last kept digit being odd or not.
bool roundsUp(int first, bool rest, bool lastOdd, Rounding rounding) {
  if (first != 5) return first > 5;
  if (rounding == Rounding::HalfAwayFromZero) return true;
  return rest || lastOdd;
}

}  // namespace

Decimal::Decimal(std::int64_t whole) {
  negative_ = whole < 0;
  __extension__ __int128 wide = whole;
  magnitude_ = static_cast<DecimalMagnitude>(negative_ ? -wide : wide);
}

Decimal::Parsed Decimal::FromText(std::string_view s, bool exponentAllowed, int maxScale, Decimal& out,
                                  Rounding rounding) {
  return parse(s, exponentAllowed, maxScale, out, rounding, false);
}

Decimal::Parsed Decimal::FromTextExactly(std::string_view s, bool exponentAllowed, Decimal& out) {
  return parse(s, exponentAllowed, kMaxDigits, out, Rounding::HalfAwayFromZero, true);
}

Decimal::Parsed Decimal::parse(std::string_view s, bool exponentAllowed, int maxScale, Decimal& out,
                               Rounding rounding, bool exactly) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::string digits;
  long long fraction = 0;
  bool any = false;
  for (; i < s.size() && isDigit(s[i]); ++i, any = true)
    if (!digits.empty() || s[i] != '0') digits += s[i];
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && isDigit(s[i]); ++i, any = true) {
      if (!digits.empty() || s[i] != '0') digits += s[i];
      ++fraction;
    }
  }
  if (!any) return Parsed::NotANumber;
  if (exponentAllowed && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool minus = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) minus = s[i++] == '-';
    if (i == s.size() || !isDigit(s[i])) return Parsed::NotANumber;
    long long exponent = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) exponent = std::min(exponent * 10 + (s[i] - '0'), 1000000LL);
    fraction += minus ? exponent : -exponent;
  }
  if (i != s.size()) return Parsed::NotANumber;

  out = Decimal();
  if (digits.empty()) return Parsed::Ok;
  const long long whole = static_cast<long long>(digits.size()) - fraction;  // negative below 0.1
  if (whole > kMaxDigits) return Parsed::Overflow;
  if (fraction < 0) {
    digits.append(static_cast<std::size_t>(-fraction), '0');
    fraction = 0;
  }
  const long long length = static_cast<long long>(digits.size());
  const long long keep = std::min<long long>({fraction, std::max(maxScale, 0), kMaxDigits - std::max(whole, 0LL)});
  // The digits kept; below zero when even the first digit lies beyond the place of the first one cut.
  const long long kept = length - (fraction - keep);
  DecimalMagnitude magnitude = 0;
  for (long long k = 0; k < kept; ++k) magnitude = magnitude * 10 + static_cast<unsigned>(digits[k] - '0');
  if (kept < length) {
    int first = kept >= 0 ? digits[static_cast<std::size_t>(kept)] - '0' : 0;
    bool rest = kept < 0;
    for (long long k = std::max(kept + 1, 0LL); k < length; ++k) rest = rest || digits[static_cast<std::size_t>(k)] != '0';
    if (exactly && (first != 0 || rest)) return Parsed::Overflow;
    if (roundsUp(first, rest, magnitude % 2 == 1, rounding)) ++magnitude;
  }
  if (magnitude >= kLimit) return Parsed::Overflow;
  out.magnitude_ = magnitude;
  out.scale_ = static_cast<std::uint8_t>(keep);
  out.negative_ = negative && magnitude != 0;
  return Parsed::Ok;
}

namespace {

// The double in exponent form with the fewest significant digits, from `fewest` up to `significant`,
// that reads back as it (or with `significant` digits when none does), without zeros that end the
// digits before the exponent. Fifteen digits always read back as the decimal they come from, so
// trying from there finds the shortest text as well as trying from one.
std::string exponentText(double d, int fewest, int significant) {
  char buffer[48];
  for (int precision = fewest; precision <= significant; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, d);
    if (precision == significant || std::strtod(buffer, nullptr) == d) break;
  }
  std::string text = buffer;
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;  // an infinity
  std::size_t end = e;
  while (end > 0 && text[end - 1] == '0') --end;
  if (end > 0 && text[end - 1] == '.') --end;
  return text.erase(end, e - end);
}

}  // namespace

std::optional<Decimal> Decimal::FromDouble(double d, int significant) {
  if (!std::isfinite(d)) return std::nullopt;
  Decimal out;
  if (FromText(exponentText(d, significant == 17 ? 15 : significant, significant), true, kMaxDigits, out) !=
      Parsed::Ok)
    return std::nullopt;
  return out;
}

std::string Decimal::ShortestText(double d) { return exponentText(d, 15, 17); }

int Decimal::digits() const {
  char unused[kMagnitudeDigits];
  return digitsBackwards(magnitude_, unused);
}

int Decimal::significantDigits() const {
  int n = digits(), scale = scale_;
  for (DecimalMagnitude m = magnitude_; m != 0 && scale > 0 && m % 10 == 0; m /= 10, --scale) --n;
  return n;
}

std::optional<Decimal> Decimal::rescaled(int scale, Rounding rounding) const {
  Decimal out = *this;
  if (scale >= scale_) {
    DecimalMagnitude factor = pow10(scale - scale_);
    if (scale > kMaxDigits || (magnitude_ != 0 && magnitude_ > (kLimit - 1) / factor)) return std::nullopt;
    out.magnitude_ = magnitude_ * factor;
  } else {
    DecimalMagnitude divisor = pow10(scale_ - scale);
    DecimalMagnitude remainder = magnitude_ % divisor, half = divisor / 2;
    out.magnitude_ = magnitude_ / divisor;
    bool up = remainder > half || (remainder == half &&
                                   (rounding == Rounding::HalfAwayFromZero || out.magnitude_ % 2 == 1));
    if (up) ++out.magnitude_;
    if (out.magnitude_ >= kLimit) return std::nullopt;
  }
  out.scale_ = static_cast<std::uint8_t>(scale);
  out.negative_ = negative_ && out.magnitude_ != 0;
  return out;
}

std::optional<std::int64_t> Decimal::scaledInteger(int scale, Rounding rounding) const {
  std::optional<Decimal> at = rescaled(scale, rounding);
  if (!at) return std::nullopt;
  const DecimalMagnitude top = static_cast<DecimalMagnitude>(std::numeric_limits<std::int64_t>::max());
  if (at->magnitude_ > top + (at->negative_ ? 1 : 0)) return std::nullopt;
  __extension__ __int128 wide = static_cast<__int128>(at->magnitude_);
  return static_cast<std::int64_t>(at->negative_ ? -wide : wide);
}

std::optional<std::int64_t> Decimal::toInteger(Rounding rounding) const { return scaledInteger(0, rounding); }

Decimal Decimal::FromScaled(std::int64_t scaled, int scale) {
  Decimal out(scaled);
  out.scale_ = static_cast<std::uint8_t>(scale);
  return out;
}

std::string Decimal::text() const {
  // The digits from the last one back, with zeros up to the first one before the point.
  char backwards[kMagnitudeDigits + std::numeric_limits<decltype(scale_)>::max() + 1];
  int count = digitsBackwards(magnitude_, backwards);
  while (count <= scale_) backwards[count++] = '0';
  int cut = 0;  // the decimals' zeros at the end are left out
  while (cut < scale_ && backwards[cut] == '0') ++cut;
  std::string text;
  text.reserve(static_cast<std::size_t>(count) + 2);
  if (negative_) text += '-';
  for (int k = count - 1; k >= scale_; --k) text += backwards[k];
  if (cut < scale_) text += '.';
  for (int k = scale_ - 1; k >= cut; --k) text += backwards[k];
  return text;
}

double Decimal::toDouble() const { return std::strtod(text().c_str(), nullptr); }

int Compare(const Decimal& a, const Decimal& b) {
  if (a.negative_ != b.negative_) return a.negative_ ? -1 : 1;
  const int sign = a.negative_ ? -1 : 1;
  const int scale = std::max(a.scale_, b.scale_);
  // Whole parts first, then the decimals at the larger scale: neither step can leave 38 digits.
  DecimalMagnitude aWhole = a.magnitude_ / pow10(a.scale_), bWhole = b.magnitude_ / pow10(b.scale_);
  if (aWhole != bWhole) return aWhole < bWhole ? -sign : sign;
  DecimalMagnitude aPart = a.magnitude_ % pow10(a.scale_) * pow10(scale - a.scale_);
  DecimalMagnitude bPart = b.magnitude_ % pow10(b.scale_) * pow10(scale - b.scale_);
  if (aPart != bPart) return aPart < bPart ? -sign : sign;
  return 0;
}

}  // namespace quillane
