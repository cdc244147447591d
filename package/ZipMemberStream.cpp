#include "package/ZipMemberStream.h"

#include <algorithm>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "package/CUnzipper.h"
#include "package/ZipFileCallbacks.h"

ZipMemberStream::ZipMemberStream(const char16_t* packageFile, unz64_file_pos position) {
    zlib_filefunc_def callbacks;
    fillZipFileFuncs(&callbacks);
    archive = unzOpen2(reinterpret_cast<const char*>(packageFile), &callbacks);
    if (archive == nullptr) throwFail(result::kOutOfMemory, __LINE__, unit::kUnzip);
    try {
        if (unzGoToFilePos64(archive, &position) != UNZ_OK) throwFail(CUnzipper::kDamagedDirectory, __LINE__, unit::kUnzip);
        CUnzipper::MemberReading reading = CUnzipper::checkedCurrentMember(archive);
        stated = reading.size;
        checksum = reading.checksum;
        raiseIfUnzipError(unzOpenCurrentFile(archive), __LINE__);
        memberOpen = true;
    } catch (...) {
        close();
        throw;
    }
}

ZipMemberStream::~ZipMemberStream() { close(); }

void ZipMemberStream::close() {
    if (archive == nullptr) return;
    if (memberOpen) unzCloseCurrentFile(archive);
    memberOpen = false;
    unzClose(archive);
    archive = nullptr;
}

std::int32_t ZipMemberStream::read(char* into, std::int32_t room) {
    if (ended || room <= 0) return 0;
    // Data beyond the stated size is never read.
    const auto wanted = static_cast<unsigned>(std::min<std::uint64_t>(static_cast<std::uint64_t>(room), stated - filled));
    const int read = wanted > 0 ? unzReadCurrentFile(archive, into, wanted) : 0;
    if (read < 0) throwFail(read, __LINE__, unit::kUnzip);
    if (read == 0) {
        finish();
        return 0;
    }
    filled += static_cast<std::uint64_t>(read);
    checksum.add(into, static_cast<std::size_t>(read));
    return read;
}

// The member's end: it must have filled its stated size, and the data must match its checksum.
void ZipMemberStream::finish() {
    ended = true;
    if (filled < stated) throwFail(result::kNullObject, __LINE__, unit::kUnzip);
    memberOpen = false;
    raiseIfUnzipError(unzCloseCurrentFile(archive), __LINE__);
    if (!checksum.matches()) throwFail(UNZ_CRCERROR, __LINE__, unit::kUnzip);
}
