#include "export/rtf/text/StyleChainNumbering.h"

#include "model/tables/CStyleArray.h"

bool StyleChainNumbering::numbers(const CStyleArray& styles, std::int32_t tag) {
    const std::int32_t count = styles.getCount();
    if (answeredFor != &styles || answers.size() != static_cast<std::size_t>(count) + 1) {
        answers.assign(static_cast<std::size_t>(count) + 1, kUnknown);
        answeredFor = &styles;
    }
    if (tag >= 1 && tag <= count && answers[static_cast<std::size_t>(tag)] != kUnknown)
        return answers[static_cast<std::size_t>(tag)] == kYes;
    return walk(styles, tag) == kYes;
}

// Up the chain until a style that numbers, one already answered, one that names no further style or one
// met before on this walk; every style met takes the answer found.
StyleChainNumbering::Answer StyleChainNumbering::walk(const CStyleArray& styles, std::int32_t tag) {
    const std::int32_t count = styles.getCount();
    walked.clear();
    Answer answer = kNo;
    while (tag >= 1 && tag <= count) {
        const Answer known = answers[static_cast<std::size_t>(tag)];
        if (known == kYes || known == kNo) {
            answer = known;
            break;
        }
        if (known == kOnTheWalk) break;  // a loop: none of its styles numbers, or the walk had stopped
        const StyleRecord style = styles.get(tag);
        if (style == nullptr) break;
        answers[static_cast<std::size_t>(tag)] = kOnTheWalk;
        walked.push_back(tag);
        if (style->styleRule.level.ls != 0) {
            answer = kYes;
            break;
        }
        tag = style->styleBase;
    }
    for (const std::int32_t style : walked) answers[static_cast<std::size_t>(style)] = answer;
    return answer;
}
