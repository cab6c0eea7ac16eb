// UTF-8 checks for text that comes from outside (network replies).
#pragma once
#include <string_view>

// True when `bytes` is well-formed UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool isValidUTF8(std::string_view bytes);
