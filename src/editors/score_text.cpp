#include "score_text.h"

#include <charconv>
#include <string>

namespace quillrank {

namespace {

// Any space of Unicode: a no-break space comes along when a number is copied from
// a web page.
bool is_blank(QChar ch)
{
    return ch.isSpace();
}

bool is_digit(char ch)
{
    return ch >= '0' && ch <= '9';
}

} // namespace

std::optional<std::int32_t> score_from_text(QStringView text)
{
    // A blank typed before or after the number is easy to miss on screen.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && is_blank(text[begin]))
        ++begin;
    while (end > begin && is_blank(text[end - 1]))
        --end;

    // Only ASCII can spell a number here; other digits of Unicode do not count.
    std::string ascii;
    ascii.reserve(std::size_t(end - begin));
    for (qsizetype i = begin; i < end; ++i) {
        if (text[i].unicode() > 0x7F)
            return std::nullopt;
        ascii.push_back(char(text[i].unicode()));
    }

    const char *first = ascii.data();
    const char *const last = first + ascii.size();
    // from_chars takes a "-" but no "+"; after a "+" only digits may follow.
    if (first != last && *first == '+') {
        ++first;
        if (first == last || !is_digit(*first))
            return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [stop, error] = std::from_chars(first, last, value, 10);
    if (error != std::errc() || stop != last)
        return std::nullopt;
    return value;
}

QString text_of_score(std::int32_t score)
{
    return QString::number(score);
}

} // namespace quillrank
