// The key text and IV of the user-language file cipher. Both are settings of the build
// (CLIENT_LANGUAGE_CIPHER_KEY and CLIENT_LANGUAGE_CIPHER_IV in the CMake cache), handed in as
// compile definitions; an installed client must keep the values it shipped with to read its
// file back.
#pragma once

#ifndef CLIENT_LANGUAGE_CIPHER_KEY
#error "CLIENT_LANGUAGE_CIPHER_KEY is set by the build"
#endif
#ifndef CLIENT_LANGUAGE_CIPHER_IV
#error "CLIENT_LANGUAGE_CIPHER_IV is set by the build"
#endif

namespace client::language_cipher {

// UTF-8 text.
inline constexpr const char* kKeyText = CLIENT_LANGUAGE_CIPHER_KEY;
// Sixteen hexadecimal digits: the eight IV bytes in order.
inline constexpr const char* kIvHex = CLIENT_LANGUAGE_CIPHER_IV;

}  // namespace client::language_cipher
