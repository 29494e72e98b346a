// XML property lists read with pugixml into Values. Every fault names the source and stops the read:
// a half-read list is never handed on as if it were complete.
#include "engine/PropertyList.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng {
namespace {

// Deeper nesting than any real content has; it bounds the recursion on hostile input.
constexpr int kMaxDepth = 128;

// strtoll and strtod skip blanks before a number but not after it, so without this an indented
// value ending in a line break would fail the test for leftover text.
std::string trimmed(const char* text) {
    const char* begin = text;
    while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r') ++begin;
    // Searching back stops at begin, so text made of blanks alone gives an empty string, which the
    // number converters refuse.
    const char* end = begin + std::strlen(begin);
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r')) --end;
    return std::string(begin, end);
}

// Turns an XML element into a Value by recursion: convert hands containers to convertDictionary
// and convertArray, which call it again one level deeper. The first fault is stored and false is
// passed straight up, so the message describes the place where reading stopped.
class PlistConverter {
public:
    // Converts `node` into `out`; on failure `fault()` says why.
    bool convert(const pugi::xml_node& node, Value& out, int depth) {
        // The root has depth 0, so an element at depth 128 still passes and one at 129 is refused.
        if (depth > kMaxDepth) return fail("nesting deeper than " + std::to_string(kMaxDepth));
        const std::string name = node.name();
        if (name == "dict") return convertDictionary(node, out, depth);
        if (name == "array") return convertArray(node, out, depth);
        if (name == "string" || name == "date" || name == "data") {
            // Text is taken untrimmed, as blanks may belong to a string. An empty element gives an
            // empty string, and date and data remain plain text without being decoded.
            out = Value(std::string(node.child_value()));
            return true;
        }
        if (name == "integer") return convertInteger(node, out);
        if (name == "real") return convertReal(node, out);
        if (name == "true") {
            out = Value(true);
            return true;
        }
        if (name == "false") {
            out = Value(false);
            return true;
        }
        return fail("unknown element <" + name + ">");
    }

    const std::string& fault() const { return m_fault; }

private:
    // Returns false so that a caller can record the fault and leave in one statement.
    bool fail(std::string fault) {
        m_fault = std::move(fault);
        return false;
    }

    bool convertDictionary(const pugi::xml_node& node, Value& out, int depth) {
        ValueMap dictionary;
        // Keys and values are siblings in a plist, so each round consumes a pair. Nodes that are
        // not elements, such as comments, are stepped over both before the key and between key and
        // value.
        for (pugi::xml_node key = node.first_child(); key; key = key.next_sibling()) {
            if (key.type() != pugi::node_element) continue;
            if (std::strcmp(key.name(), "key") != 0)
                return fail(std::string("<") + key.name() + "> where a <key> was expected in a dict");
            pugi::xml_node value = key.next_sibling();
            while (value && value.type() != pugi::node_element) value = value.next_sibling();
            if (!value) return fail(std::string("key \"") + key.child_value() + "\" has no value");
            Value converted;
            if (!convert(value, converted, depth + 1)) return false;
            // When a key occurs twice, the later value wins.
            dictionary.insert_or_assign(key.child_value(), std::move(converted));
            // Moving on to the value lets the loop's next_sibling() continue behind it; otherwise
            // the value would be taken for the next key and refused.
            key = value;
        }
        // Assigned after the last entry has converted, so a fault inside leaves out as it was.
        out = Value(std::move(dictionary));
        return true;
    }

    bool convertArray(const pugi::xml_node& node, Value& out, int depth) {
        ValueArray array;
        for (pugi::xml_node item = node.first_child(); item; item = item.next_sibling()) {
            if (item.type() != pugi::node_element) continue;
            Value converted;
            if (!convert(item, converted, depth + 1)) return false;
            array.push_back(std::move(converted));
        }
        out = Value(std::move(array));
        return true;
    }

    bool convertInteger(const pugi::xml_node& node, Value& out) {
        const std::string text = trimmed(node.child_value());
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // condemn a good number.
        errno = 0;
        char* end = nullptr;
        const long long parsed = std::strtoll(text.c_str(), &end, 10);
        // Empty text needs its own test, because end then points at the terminator and the result
        // would pass as 0. Base 10 makes "0x10" stop at the x and fail.
        if (text.empty() || *end != '\0' || errno == ERANGE) return fail("bad integer \"" + text + "\"");
        out = Value(int64_t{parsed});
        return true;
    }

    bool convertReal(const pugi::xml_node& node, Value& out) {
        const std::string text = trimmed(node.child_value());
        char* end = nullptr;
        // No errno test is needed here: a number too large, such as 1e999, comes back as infinity
        // and is refused below, while one too small is accepted as zero or nearly zero.
        const double parsed = std::strtod(text.c_str(), &end);
        // Infinities and NaN have no use in content and would poison every computation downstream.
        if (text.empty() || *end != '\0' || !std::isfinite(parsed)) return fail("bad real \"" + text + "\"");
        out = Value(parsed);
        return true;
    }

    std::string m_fault;
};

}  // namespace

// The resolved path is also passed on as the source name, so messages from parsing show which file
// was really opened.
bool PropertyList::readFile(const std::string& path, Value& out) {
    const std::string fullPath = FileUtils::fullPath(path);
    if (!FileUtils::exists(fullPath)) {
        logError(LogCategory::Content, "Property list %s: file not found", fullPath.c_str());
        return false;
    }
    const std::optional<std::string> bytes = FileUtils::readFile(fullPath);
    if (!bytes) return false;  // FileUtils logged why
    return readString(*bytes, out, fullPath);
}

// The result is built in a local Value and moved to out at the very end, so on any failure the
// caller's value is unchanged. sourceName serves the log lines alone.
bool PropertyList::readString(const std::string& xml, Value& out, const std::string& sourceName) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        logError(LogCategory::Content, "Property list %s: malformed XML at byte %lld: %s", sourceName.c_str(),
                 static_cast<long long>(parsed.offset), parsed.description());
        return false;
    }
    const pugi::xml_node plist = document.child("plist");
    if (!plist) {
        logError(LogCategory::Content, "Property list %s: no <plist> root element", sourceName.c_str());
        return false;
    }
    // Comments ahead of the content are skipped. The first element is the root, and further
    // elements beside it are ignored.
    const pugi::xml_node root =
        plist.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    if (!root) {
        logError(LogCategory::Content, "Property list %s: the <plist> element is empty", sourceName.c_str());
        return false;
    }
    PlistConverter converter;
    Value converted;
    if (!converter.convert(root, converted, 0)) {
        logError(LogCategory::Content, "Property list %s: %s", sourceName.c_str(), converter.fault().c_str());
        return false;
    }
    out = std::move(converted);
    return true;
}

}  // namespace eng
