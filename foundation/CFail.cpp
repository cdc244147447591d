#include "foundation/CFail.h"

#include <cstring>
#include <new>

#include "foundation/text/TextSearch.h"

CFail::CFail(std::int32_t errorCode, std::int32_t sourceLine, const char* sourceName)
    : error(static_cast<std::int16_t>(errorCode)),
      line(static_cast<std::int16_t>(sourceLine)),
      fileName(nullptr),
      nameBuffer{} {
    if (!sourceName) return;
    // "Disk:Sources:BArray" keeps only "BArray".
    const char* lastColon = findLastChar(sourceName, ':');
    const char* unit = lastColon ? lastColon + 1 : sourceName;
    std::strncpy(nameBuffer, unit, sizeof nameBuffer - 1);
    nameBuffer[sizeof nameBuffer - 1] = '\0';
    fileName = nameBuffer;
}

// fileName must point into this object's own buffer, never into the source's.
CFail::CFail(const CFail& other)
    : CBase(other),
      error(other.error),
      line(other.line),
      fileName(nullptr),
      nameBuffer{},
      reason(other.reason),
      kind(other.kind) {
    std::memcpy(nameBuffer, other.nameBuffer, sizeof nameBuffer);
    if (other.fileName) fileName = nameBuffer;
}

CFail& CFail::operator=(const CFail& other) {
    if (this != &other) {
        error = other.error;
        line = other.line;
        std::memcpy(nameBuffer, other.nameBuffer, sizeof nameBuffer);
        fileName = other.fileName ? nameBuffer : nullptr;
        reason = other.reason;
        kind = other.kind;
    }
    return *this;
}

void throwFail(std::int32_t error, std::int32_t line, const char* sourceName) {
    throw CFail(error, line, sourceName);
}

CFail failureOfKind(std::int32_t error, FailureKind kind, std::int32_t line, const char* sourceName,
                    const std::u16string& reason) {
    CFail failure(error, line, sourceName);
    failure.kind = kind;
    try {
        failure.reason = std::make_shared<const std::u16string>(reason);
    } catch (const std::bad_alloc&) {
        // The code, unit, line and kind still tell the failure.
    }
    return failure;
}

void throwFailOfKind(std::int32_t error, FailureKind kind, std::int32_t line, const char* sourceName,
                     const std::u16string& reason) {
    throw failureOfKind(error, kind, line, sourceName, reason);
}

void throwFailOfKind(std::int32_t error, FailureKind kind, std::int32_t line, const char* sourceName) {
    CFail failure(error, line, sourceName);
    failure.kind = kind;
    throw failure;
}

void throwFailWithReason(std::int32_t error, std::int32_t line, const char* sourceName, const std::u16string& reason) {
    throwFailOfKind(error, FailureKind::unspecified, line, sourceName, reason);
}

void throwIfError(std::int32_t resultCode, std::int32_t line, const char* sourceName) {
    if (static_cast<std::int16_t>(resultCode) != 0) throwFail(resultCode, line, sourceName);
}

void throwIfNull(const void* pointer, std::int32_t line, const char* sourceName) {
    if (pointer) return;
    CFail failure(result::kOutOfMemory, line, sourceName);
    failure.kind = FailureKind::outOfMemory;
    throw failure;
}

void throwIfNullObject(const void* pointer, std::int32_t line, const char* sourceName) {
    if (!pointer) throwFail(result::kNullObject, line, sourceName);
}
