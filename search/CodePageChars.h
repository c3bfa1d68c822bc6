// Characters of a document's bytes in its code page: decoding, case folding
// and the characters that make up words.
#pragma once

#include "platform/textfile/CodePage.h"

#include <QList>

#include <array>
#include <cstddef>

namespace search {

// A character read from UTF-8 bytes. A byte that does not start a valid
// sequence is a character of its own (length 1) that is no code point.
struct Utf8Char {
    char32_t code = 0;
    int length = 1;
    bool valid = false;
};

// The character that starts at p; bytes at or after end are not read.
Utf8Char decodeUtf8(const unsigned char* p, const unsigned char* end);
// Where the character that ends at p begins; never before begin.
const unsigned char* previousUtf8Start(const unsigned char* begin, const unsigned char* p);
int utf8Length(char32_t code);
// The first byte of the code's UTF-8 form.
unsigned char utf8LeadByte(char32_t code);

// Simple (one to one) Unicode case folding: "Ä" and "ä" fold alike.
char32_t foldCase(char32_t code);
// Every code point that folds like code, code included.
QList<char32_t> caseVariants(char32_t code);

// Word characters: letters, combining marks, digits and other numbers, and "_".
bool isWordChar(char32_t code);

// Per byte of a Windows-1252 document: its Unicode character, folded case,
// and whether it is a word character.
const std::array<char32_t, 256>& windows1252Chars();
const std::array<char32_t, 256>& windows1252Folded();
const std::array<bool, 256>& windows1252WordChars();

}  // namespace search
