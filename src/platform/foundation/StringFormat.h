// printf-style formatting into a string, for the application's stringWithFormat: texts ("%@" is
// written "%s" with a C string).
#pragma once
#include <cstdarg>
#include <string>

std::string stringWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string stringWithFormatV(const char* format, va_list args);
