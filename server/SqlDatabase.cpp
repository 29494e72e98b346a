/*
 * Reads a text cell as a decimal number, or 0 outside the rows.
 */
#include "server/SqlDatabase.h"

#include <cstdlib>

namespace online {

int64_t SqlRows::integer(size_t row, size_t column) const {
    if (row >= rows.size() || column >= rows[row].size()) return 0;
    return std::strtoll(rows[row][column].c_str(), nullptr, 10);
}

}  // namespace online
