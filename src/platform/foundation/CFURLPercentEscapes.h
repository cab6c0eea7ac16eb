// Percent escapes for text that goes into a URL, by the phone's rule: every byte of the UTF-8 text
// that is not a legal URL character is escaped as %XX.
#pragma once
#include <string>

// Legal characters are letters, digits and -_.!~*'();/?:@&=+$,#; `charactersToLeaveUnescaped` keeps
// some of the others as they are, `legalURLCharactersToBeEscaped` escapes some legal ones too.
std::string CFURLCreateStringByAddingPercentEscapes(const std::string& text,
                                                    const std::string& charactersToLeaveUnescaped,
                                                    const std::string& legalURLCharactersToBeEscaped);
