// A property-list value: null, bool, integer, real, string, array or dictionary.
// Readers of content files (sheets, particles, shapes) walk these; lookups never throw:
// a missing key or a value of another type gives a null value or the fallback.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class Value;
using ValueArray = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Bool, Integer, Real, String, Array, Dictionary };

    Value() = default;
    Value(bool v) : m_data(v) {}
    Value(int v) : m_data(int64_t{v}) {}
    Value(int64_t v) : m_data(v) {}
    Value(double v) : m_data(v) {}
    Value(const char* v) : m_data(std::string(v)) {}
    Value(std::string v) : m_data(std::move(v)) {}
    Value(ValueArray v) : m_data(std::make_shared<ValueArray>(std::move(v))) {}
    Value(ValueMap v) : m_data(std::make_shared<ValueMap>(std::move(v))) {}

    Type type() const;
    bool isNull() const { return type() == Type::Null; }
    bool isDictionary() const { return type() == Type::Dictionary; }
    bool isArray() const { return type() == Type::Array; }
    bool isString() const { return type() == Type::String; }
    bool isNumber() const { return type() == Type::Integer || type() == Type::Real; }

    // Conversions: numbers convert between each other; strings are parsed ("12", "1.5", "true").
    bool asBool(bool fallback = false) const;
    int64_t asInteger(int64_t fallback = 0) const;
    double asReal(double fallback = 0.0) const;
    float asFloat(float fallback = 0.f) const { return static_cast<float>(asReal(fallback)); }
    std::string asString(const std::string& fallback = {}) const;

    // Empty containers when the value is of another type.
    const ValueArray& asArray() const;
    const ValueMap& asDictionary() const;

    // Dictionary lookup; a null value when absent or when this is no dictionary.
    const Value& operator[](const std::string& key) const;
    bool contains(const std::string& key) const;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, std::shared_ptr<ValueArray>,
                 std::shared_ptr<ValueMap>>
        m_data;
};

}  // namespace eng
