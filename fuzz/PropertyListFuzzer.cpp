// Fuzz target: property lists, read from memory. Every value read is asked for in every type, and a
// real's text must read back as the same number.
#include <cstdint>
#include <string>

#include "engine/PropertyList.h"
#include "engine/Value.h"
#include "fuzz/FuzzLog.h"

namespace {

void visit(const eng::Value& value) {
    value.asBool();
    value.asInteger(-1);
    value.asFloat();
    const std::string text = value.asString();
    if (value.type() == eng::Value::Type::Real)
        fuzz::FuzzLog::require(eng::Value(text).asReal() == value.asReal(), "a real's text reads back");
    for (const eng::Value& item : value.asArray()) visit(item);
    for (const auto& [key, item] : value.asDictionary()) {
        fuzz::FuzzLog::require(value.contains(key) && &value[key] == &item, "a key finds its value");
        visit(item);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzLog::start();
    const size_t linesBefore = fuzz::FuzzLog::lineCount();
    eng::Value root;
    if (!eng::PropertyList::readString(std::string(reinterpret_cast<const char*>(data), size), root,
                                       "fuzz")) {
        fuzz::FuzzLog::requireLineSince(linesBefore, "a refused property list is logged");
        fuzz::FuzzLog::require(root.isNull(), "a refused property list hands nothing on");
        return 0;
    }
    visit(root);
    return 0;
}
