/*
 * Checks a token's form and turns it into the digest text by which a device is known.
 */
#include "server/DeviceToken.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>

namespace online {

bool wellFormedToken(const std::string& token) {
    return token.size() >= 32 && token.size() <= 128 && std::all_of(token.begin(), token.end(), [](char c) {
               // The cast matters: isalnum() is undefined for negative values other than EOF.
               return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
           });
}

std::string tokenDigest(const std::string& token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so the byte 10 becomes "0a"; the 32 bytes give 64 characters.
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    return text;
}

}  // namespace online
