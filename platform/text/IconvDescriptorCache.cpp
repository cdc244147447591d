#include "platform/text/IconvDescriptorCache.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <string>

namespace platform {

namespace {

// Enough for the charsets one document mixes; more are closed, oldest first.
constexpr std::size_t kMostKept = 16;

struct KeptDescriptor {
    std::string toCode;
    std::string fromCode;
    iconv_t descriptor;
};

// The descriptors of one thread, closed when the thread ends.
class DescriptorCache {
public:
    DescriptorCache() = default;
    DescriptorCache(const DescriptorCache&) = delete;
    DescriptorCache& operator=(const DescriptorCache&) = delete;
    ~DescriptorCache() {
        for (const KeptDescriptor& kept : descriptors) iconv_close(kept.descriptor);
    }

    iconv_t take(const char* toCode, const char* fromCode) {
        for (auto kept = descriptors.begin(); kept != descriptors.end(); ++kept) {
            if (kept->toCode != toCode || kept->fromCode != fromCode) continue;
            const iconv_t descriptor = kept->descriptor;
            descriptors.erase(kept);
            return descriptor;
        }
        return kNoIconvDescriptor;
    }

    void keep(const char* toCode, const char* fromCode, iconv_t descriptor) {
        try {
            descriptors.push_back(KeptDescriptor{toCode, fromCode, descriptor});
        } catch (...) {
            iconv_close(descriptor);  // no memory to keep it: closed as before
            return;
        }
        if (descriptors.size() <= kMostKept) return;
        iconv_close(descriptors.front().descriptor);
        descriptors.pop_front();
    }

private:
    std::deque<KeptDescriptor> descriptors;
};

DescriptorCache& threadCache() {
    thread_local DescriptorCache cache;
    return cache;
}

}  // namespace

iconv_t takeIconvDescriptor(const char* toCode, const char* fromCode) {
    const iconv_t kept = threadCache().take(toCode, fromCode);
    if (kept != kNoIconvDescriptor) return kept;
    return iconv_open(toCode, fromCode);
}

void keepIconvDescriptor(const char* toCode, const char* fromCode, iconv_t descriptor) {
    if (descriptor == kNoIconvDescriptor) return;
    threadCache().keep(toCode, fromCode, descriptor);
}

}  // namespace platform
