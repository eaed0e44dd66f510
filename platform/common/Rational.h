/*
 * Does exact fraction arithmetic by computing in 128-bit integers and reducing afterwards.
 * Construction and arithmetic both end in AssignWide, which settles sign, reduction and range, so
 * the comparisons can rely on normalised parts.
 */
#pragma once
// Common::Rational: an exact fraction, always reduced, with a positive denominator.
// A zero denominator throws std::invalid_argument; a result that does not fit in long throws
// std::overflow_error.
#include <limits>
#include <stdexcept>

namespace Common {

class Rational {
public:
    // Not explicit, so a plain integer converts to a fraction over 1.
    Rational(long numerator = 0, long denominator = 1) { Assign(numerator, denominator); }

    long GetNumerator() const { return numerator_; }
    long GetDenominator() const { return denominator_; }
    double ToDouble() const { return static_cast<double>(numerator_) / static_cast<double>(denominator_); }

    // Widening comes before the negation because -LONG_MIN does not fit in long; over 1 it then
    // throws in AssignWide.
    Rational operator-() const { return FromWide(-Wide(numerator_), denominator_); }
    // 1/6 + 1/4 gives (1*4 + 1*6) / (6*4) = 10/24, stored as 5/12. Each product stays below 2^126
    // in size, so the sum fits in Wide.
    Rational operator+(const Rational& o) const {
        return FromWide(Wide(numerator_) * o.denominator_ + Wide(o.numerator_) * denominator_,
                        Wide(denominator_) * o.denominator_);
    }
    Rational operator-(const Rational& o) const { return *this + (-o); }
    Rational operator*(const Rational& o) const {
        return FromWide(Wide(numerator_) * o.numerator_, Wide(denominator_) * o.denominator_);
    }
    Rational& operator+=(const Rational& o) { return *this = *this + o; }
    Rational& operator-=(const Rational& o) { return *this = *this - o; }

    // Both sides are reduced, so equal values have equal parts.
    bool operator==(const Rational& o) const = default;
    // Cross-multiplying keeps the order only because both denominators are positive.
    bool operator<(const Rational& o) const {
        return Wide(numerator_) * o.denominator_ < Wide(o.numerator_) * denominator_;
    }

private:
    using Wide = __int128;

    static Wide Gcd(Wide a, Wide b) {
        // Signs are dropped so that the divisor is positive and dividing by it leaves the signs
        // alone.
        if (a < 0) a = -a;
        if (b < 0) b = -b;
        while (b != 0) {
            const Wide t = a % b;
            a = b;
            b = t;
        }
        return a;
    }

    static Rational FromWide(Wide numerator, Wide denominator) {
        Rational result;
        result.AssignWide(numerator, denominator);
        return result;
    }

    void Assign(long numerator, long denominator) { AssignWide(numerator, denominator); }

    void AssignWide(Wide numerator, Wide denominator) {
        if (denominator == 0)
            throw std::invalid_argument("Rational with a zero denominator");
        if (denominator < 0) {
            numerator = -numerator;
            denominator = -denominator;
        }
        // 6/-4 arrives here as -6/4, has divisor 2 and becomes -3/2; zero over anything becomes
        // 0/1.
        const Wide divisor = numerator == 0 ? denominator : Gcd(numerator, denominator);
        numerator /= divisor;
        denominator /= divisor;
        // The range is tested after reduction, so a large intermediate may still be accepted. The
        // members are written last, so a throw leaves the old value in place.
        if (numerator > std::numeric_limits<long>::max() || numerator < std::numeric_limits<long>::min() ||
            denominator > std::numeric_limits<long>::max())
            throw std::overflow_error("Rational out of range");
        numerator_ = static_cast<long>(numerator);
        denominator_ = static_cast<long>(denominator);
    }

    long numerator_ = 0;
    long denominator_ = 1;
};

} // namespace Common
