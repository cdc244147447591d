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

// Set when the thread's cache is gone. Being trivially destructible it stays readable after the cache is
// destroyed: a converter closed later (by an object with static lifetime, at exit) closes its descriptor
// itself.
thread_local bool cacheGone = false;

// The descriptors of one thread, closed when the thread ends.
class DescriptorCache {
public:
    DescriptorCache() = default;
    DescriptorCache(const DescriptorCache&) = delete;
    DescriptorCache& operator=(const DescriptorCache&) = delete;
    ~DescriptorCache() {
        cacheGone = true;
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
            iconv_close(descriptor);  // no memory to keep it: closed at once, as an unkept one is
            return;
        }
        if (descriptors.size() <= kMostKept) return;
        iconv_close(descriptors.front().descriptor);
        descriptors.pop_front();
    }

private:
    std::deque<KeptDescriptor> descriptors;
};

// The thread's cache; null once it is gone.
DescriptorCache* threadCache() {
    if (cacheGone) return nullptr;
    thread_local DescriptorCache cache;
    return &cache;
}

}  // namespace

iconv_t takeIconvDescriptor(const char* toCode, const char* fromCode) {
    DescriptorCache* cache = threadCache();
    const iconv_t kept = cache != nullptr ? cache->take(toCode, fromCode) : kNoIconvDescriptor;
    if (kept != kNoIconvDescriptor) return kept;
    return iconv_open(toCode, fromCode);
}

void keepIconvDescriptor(const char* toCode, const char* fromCode, iconv_t descriptor) {
    if (descriptor == kNoIconvDescriptor) return;
    DescriptorCache* cache = threadCache();
    if (cache == nullptr) {
        iconv_close(descriptor);
        return;
    }
    cache->keep(toCode, fromCode, descriptor);
}

}  // namespace platform
