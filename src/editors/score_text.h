#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace quillrank {

// The score a score cell holds: decimal digits with an optional sign, within the
// signed 32-bit range, blanks (any Unicode space) around it forgiven. Anything else holds none.
std::optional<std::int32_t> score_from_text(QStringView text);

// A score as a score cell shows it: the digits, with "-" when negative.
QString text_of_score(std::int32_t score);

} // namespace quillrank
