/*
 * Holds the current product and derives its environment variable and configuration file names; an
 * empty product name yields empty strings.
 */
#include "engine/Product.h"

#include <cctype>

namespace eng {
namespace {

Product& currentProduct() {
    static Product product;
    return product;
}

// Works byte by byte, so a non-ASCII character becomes one underscore per byte.
std::string upperCaseName(const std::string& text) {
    std::string result;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        result += std::isalnum(byte) && byte < 0x80 ? char(std::toupper(byte)) : '_';
    }
    return result;
}

}  // namespace

// "My Game" with key "log" gives "MY_GAME_LOG".
std::string Product::environmentName(const std::string& key) const {
    if (name.empty()) return {};
    return upperCaseName(name) + "_" + upperCaseName(key);
}

std::string Product::configFileName() const {
    if (name.empty()) return {};
    return name + ".conf";
}

void Product::makeCurrent(const Product& product) {
    currentProduct() = product;
}

const Product& Product::current() {
    return currentProduct();
}

}  // namespace eng
