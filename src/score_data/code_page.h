#pragma once

#include <QString>

// Names are stored one byte per character in Windows-1252, the code page of the
// systems the games ran beside. The five codes it leaves unassigned map to the
// control characters of the same number, so every byte 1 to 255 reads as one
// character and writes back as the same byte.
namespace quillrank::code_page {

QChar to_char(unsigned char byte);

// The byte of a character, or '?' where the code page has none (and for U+0000,
// which would end a name early).
unsigned char to_byte(char32_t ch);

// True when the code page holds the character, so it survives a save.
bool can_store(char32_t ch);

} // namespace quillrank::code_page
