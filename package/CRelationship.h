#pragma once
// One relationship of a package part: an id, a target, whether the target is a part of the package, and
// the relationship's type (a URI naming what the target is to its source, such as its styles).
#include <cstdint>
#include <string_view>

#include "foundation/CBase.h"

class CRelationship : public CBase {
public:
    static constexpr std::int16_t kExternal = 0;  // a link: TargetMode="External", or a URI of its own
    static constexpr std::int16_t kInternal = 1;  // a part of the package
    // A relative target that climbs above the package root ("../../x.xml" from "xl/"): it names no part,
    // and it is no link either, so whoever needed a part there knows its package is at fault.
    static constexpr std::int16_t kOutsidePackage = 2;

    // Takes heap copies of id, target and type (an empty type when none is given); a copy that cannot
    // be made raises CFail 12.
    CRelationship(const char* id, const char* target, std::int16_t mode, const char* type = nullptr);
    ~CRelationship() override;
    CRelationship(const CRelationship&) = delete;
    CRelationship& operator=(const CRelationship&) = delete;

    char* id;
    char* target;
    std::int16_t mode;
    char* type;
};

// True for a target that is a URI of its own ("https://example.com/a", "file:///c:/a.xml", "mailto:x"):
// a scheme before any '/', '?' or '#'. Such a target never names a part of the package.
bool isAbsoluteUri(std::string_view target);

// The mode a relationship's target has: external when its TargetMode says so (saysExternal) or the target is an
// absolute URI, a link either way; outside the package when it climbs above the package root from sourceFolder
// ("../../x.xml" from "word/"); internal otherwise. Neither of the first two is ever read as a part.
std::int16_t targetModeOf(bool saysExternal, std::string_view sourceFolder, std::string_view target);
