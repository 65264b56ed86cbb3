#include "code_page.h"

#include <array>

namespace quillrank::code_page {

namespace {

// 0x80 to 0x9F; every other byte is the Latin-1 character of the same number.
constexpr std::array<char16_t, 32> high_block = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr bool in_high_block(char32_t ch)
{
    return ch >= 0x80 && ch <= 0x9F;
}

int byte_of(char32_t ch)
{
    if (ch != 0 && ch <= 0xFF && !in_high_block(ch))
        return static_cast<int>(ch);
    for (std::size_t i = 0; i < high_block.size(); ++i) {
        if (high_block[i] == ch)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

} // namespace

QChar to_char(unsigned char byte)
{
    return in_high_block(byte) ? QChar(high_block[byte - 0x80]) : QChar(char16_t(byte));
}

unsigned char to_byte(char32_t ch)
{
    const int byte = byte_of(ch);
    return byte < 0 ? '?' : static_cast<unsigned char>(byte);
}

bool can_store(char32_t ch)
{
    return byte_of(ch) >= 0;
}

} // namespace quillrank::code_page
