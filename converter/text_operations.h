// Small operations on configuration texts: stepping over blanks and putting
// directory names into the one form the mailer expects (capitalised words,
// a single trailing backslash or slash).
#pragma once

#include <string>

#include "platform/ascii.h"

namespace converter {

using platform::is_blank;
using platform::is_letter;
using platform::is_white_space;
using platform::to_lower;
using platform::to_upper;

// The position of the first character of `text` that is not a blank.
const char* skip_blanks(const char* text);

// A copy of what follows the leading blanks of `text`.
std::string copy_after_blanks(const char* text);

// Each run of letters gets an upper-case first letter and lower-case rest;
// every other character stays and ends the word.
std::string& capitalize_words(std::string& text);

// Drops trailing white space, then one trailing backslash or slash unless it
// is the text's first character or stands behind a drive colon ("C:\" and
// "\" keep theirs, being roots), then capitalises the words.
std::string& trim_drop_slash_and_capitalize(std::string& text);

// Drops trailing white space, appends a backslash unless the text already
// ends in a backslash or slash, then capitalises the words.
std::string& trim_add_backslash_and_capitalize(std::string& text);

}  // namespace converter
