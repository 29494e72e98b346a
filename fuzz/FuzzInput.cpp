/*
 * Splits an input at each separator into a list that holds at least one file, even for empty
 * input.
 */
#include "fuzz/FuzzInput.h"

namespace fuzz {

FuzzInput::FuzzInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (true) {
        const size_t separator = bytes.find(kSeparator, start);
        // For the last file `separator` is npos, and substr cuts the huge count to what remains.
        m_files.emplace_back(bytes.substr(start, separator - start));
        if (separator == std::string_view::npos) break;
        start = separator + kSeparator.size();
    }
}

const std::string& FuzzInput::file(size_t index) const {
    static const std::string kNone;
    return index < m_files.size() ? m_files[index] : kNone;
}

}  // namespace fuzz
