#pragma once
// Which ended elements a read tells its caller of: those whose local name is one of the few the caller
// names, under the name rule (NameCompare.h) and in any namespace, or every element when it names none.
// A long main part has a quarter million elements and a few dozen distinct names, and its caller wants
// two of them: the parser takes every name from its dictionary, so one name is one pointer, and each
// pointer's answer is kept in a small table, which answers nearly every element without comparing text.
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class ElementNameFilter {
public:
    // Every element is admitted.
    ElementNameFilter() = default;
    // The names must outlive the filter. namesFromDictionary: the read takes every name from its
    // dictionary, which frees none while the tree lives, so a pointer met again is the same name; without
    // it (a read without a dictionary) each element's name is compared afresh.
    ElementNameFilter(std::span<const char* const> names, bool namesFromDictionary);

    // Whether the element is one of those named (or none was named).
    bool admits(const xmlNode* element) {
        if (names.empty()) return true;
        const xmlChar* name = element->name;
        if (name == nullptr) return false;
        if (!namesFromDictionary) return named(name);
        Answer& answer = answers[slotOf(name)];  // made with the names: never empty here
        if (answer.name != name) answer = Answer{name, named(name)};
        return answer.admitted;
    }

private:
    struct Answer {
        const xmlChar* name = nullptr;
        bool admitted = false;
    };
    static constexpr std::size_t kAnswers = 256;
    static std::size_t slotOf(const xmlChar* name) {
        // A dictionary's names lie a few bytes apart: the pointer's bits are mixed so that near ones spread.
        const auto mixed = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(name)) * 0x9E3779B97F4A7C15u;
        return static_cast<std::size_t>(mixed >> 56) % kAnswers;
    }

    bool named(const xmlChar* name) const;

    std::span<const char* const> names;
    bool namesFromDictionary = false;
    // Made only for a filter given names: most reads tell every element, and make none.
    std::vector<Answer> answers;
};
