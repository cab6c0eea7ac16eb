// A page's bytes as UTF-8, read in the character set it declares: a byte-order mark, else the HTTP
// Content-Type header's charset, else a <meta> near the top (charset, or http-equiv's content); UTF-8
// when it declares none. Internal to the web view.
#pragma once
#include <string>

class PageCharset {
 public:
  static std::string toUTF8(const std::string& bytes, const std::string& contentType);
};
