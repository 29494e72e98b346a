// One fuzz input that carries several files: their bytes one after the other, the separator line
// between two files. Targets that read a file with its companions (a map and its tileset, a sprite
// sheet and its atlas) take the input apart with this; the seeds and the dictionaries use the same
// separator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

class FuzzInput {
public:
    static constexpr std::string_view kSeparator = "\n----next-file----\n";

    FuzzInput(const uint8_t* data, size_t size);

    // The bytes of file `index`; empty when the input holds fewer files.
    const std::string& file(size_t index) const;

private:
    std::vector<std::string> m_files;
};

}  // namespace fuzz
