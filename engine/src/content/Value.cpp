// Property-list values: typed access that never throws; strings parse as numbers or booleans on request.
#include "engine/Value.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/RealText.h"

namespace eng {
namespace {

// Lives until the program ends, so operator[] can hand out a reference for a missing key without
// creating an entry.
const Value& nullValue() {
    static const Value value;
    return value;
}

// The whole text must be one base-10 number: "42" parses, "42px" and "42 " do not, though strtoll
// skips leading white space. `out` is left alone on failure.
bool parseInteger(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    // strtoll reports overflow through errno and never clears it, so an old error would make a
    // good number fail.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0') return false;
    out = parsed;
    return true;
}

// Needs no errno: a number too large for a double comes back infinite, and the finite check
// refuses it. `out` is written on success only.
bool parseReal(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    // "nan" and "inf" parse, but no content means them; they would poison whatever uses them.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(parsed)) return false;
    out = parsed;
    return true;
}

// The integer part of `real`; false for reals beyond int64_t, whose conversion would be undefined.
bool integerPart(double real, int64_t& out) {
    // Put as a negated range so that NaN, which fails both comparisons, is refused too. The bounds
    // lie just inside those of int64_t (about 9.22e18), and the cast drops the fraction towards
    // zero: -2.7 gives -2.
    if (!(real > -9.2e18 && real < 9.2e18)) return false;
    out = static_cast<int64_t>(real);
    return true;
}

}  // namespace

Value::Type Value::type() const {
    // The numbers are positions in the variant behind m_data, so reordering its alternatives means
    // renumbering here. The accessors below rely on this mapping when they call std::get, which
    // throws on a wrong alternative.
    switch (m_data.index()) {
        case 1:
            return Type::Bool;
        case 2:
            return Type::Integer;
        case 3:
            return Type::Real;
        case 4:
            return Type::String;
        case 5:
            return Type::Array;
        case 6:
            return Type::Dictionary;
        default:
            return Type::Null;
    }
}

bool Value::asBool(bool fallback) const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(m_data);
        case Type::Integer:
            return std::get<int64_t>(m_data) != 0;
        case Type::Real:
            return std::get<double>(m_data) != 0.0;
        case Type::String: {
            const std::string& text = std::get<std::string>(m_data);
            // The words match exactly as spelled. Other text must parse as a number: "0.5" is
            // true, "0" is false, and "True" gives the fallback.
            if (text == "true" || text == "YES" || text == "yes") return true;
            if (text == "false" || text == "NO" || text == "no") return false;
            double number = 0;
            return parseReal(text, number) ? number != 0.0 : fallback;
        }
        default:
            return fallback;
    }
}

int64_t Value::asInteger(int64_t fallback) const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(m_data) ? 1 : 0;
        case Type::Integer:
            return std::get<int64_t>(m_data);
        case Type::Real: {
            int64_t integer = 0;
            // A real such as 1e19 does not fit and gives the fallback, not a clamped value.
            return integerPart(std::get<double>(m_data), integer) ? integer : fallback;
        }
        case Type::String: {
            const std::string& text = std::get<std::string>(m_data);
            int64_t integer = 0;
            double real = 0;
            // Integers are tried first because a double is exact only up to 2^53:
            // "9007199254740993" would lose its last digit on the way through parseReal. The
            // second try takes the rest, so "2.9" gives 2 and "1e3" gives 1000.
            if (parseInteger(text, integer)) return integer;
            return parseReal(text, real) && integerPart(real, integer) ? integer : fallback;
        }
        default:
            return fallback;
    }
}

double Value::asReal(double fallback) const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(m_data) ? 1.0 : 0.0;
        case Type::Integer:
            // Integers beyond 2^53 may be rounded to the nearest double.
            return static_cast<double>(std::get<int64_t>(m_data));
        case Type::Real:
            return std::get<double>(m_data);
        case Type::String: {
            double real = 0;
            return parseReal(std::get<std::string>(m_data), real) ? real : fallback;
        }
        default:
            return fallback;
    }
}

std::string Value::asString(const std::string& fallback) const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(m_data) ? "true" : "false";
        case Type::Integer:
            return std::to_string(std::get<int64_t>(m_data));
        case Type::Real:
            // Shortest text that reads back as the same number ("0.1", not "0.10000000000000001").
            return RealText::shortest(std::get<double>(m_data));
        case Type::String:
            return std::get<std::string>(m_data);
        default:
            return fallback;
    }
}

// Another type yields a shared empty array, so callers can loop over the result without checking
// the type. Otherwise the reference points into the array this value shares, and is good only
// while something still holds that array.
const ValueArray& Value::asArray() const {
    static const ValueArray empty;
    if (type() != Type::Array) return empty;
    return *std::get<std::shared_ptr<ValueArray>>(m_data);
}

const ValueMap& Value::asDictionary() const {
    static const ValueMap empty;
    if (type() != Type::Dictionary) return empty;
    return *std::get<std::shared_ptr<ValueMap>>(m_data);
}

// A value that is not a dictionary acts as an empty one, so lookups can be chained: if "a" is
// missing, value["a"]["b"] is null as well.
const Value& Value::operator[](const std::string& key) const {
    const ValueMap& dictionary = asDictionary();
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullValue() : found->second;
}

// Tells a key stored with a null value from a missing key, which operator[] cannot.
bool Value::contains(const std::string& key) const {
    return asDictionary().count(key) != 0;
}

}  // namespace eng
