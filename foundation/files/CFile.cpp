#include "foundation/files/CFile.h"

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/encoding/WideApiFlag.h"
#include "foundation/files/AppFolders.h"
#include "foundation/files/FolderCreation.h"
#include "foundation/files/ItemFolderScope.h"
#include "foundation/files/ItemPath.h"
#include "foundation/files/Paths.h"
#include "foundation/files/RecordFolder.h"
#include "foundation/text/TextBoundary.h"
#include "foundation/text/TextFormat.h"
#include "platform/files/FileName.h"
#include "platform/files/FolderOpening.h"
#include "platform/files/HeldDescriptor.h"
#include "platform/files/UnnamedFile.h"

namespace {

constexpr std::int16_t kEndOfFile = platform::error::kEndOfFile;

void assignText(PascalWString& dst, std::u16string_view text) {
    dst.units[0] = static_cast<char16_t>(text.size());
    std::memcpy(dst.units + 1, text.data(), text.size() * sizeof(char16_t));
    dst.units[text.size() + 1] = 0;
}

// The text after the name's last '.', ASCII letters in capitals; "???" when the name has no '.'.
std::string extensionInCapitals(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return "???";
    std::string extension = name.substr(dot + 1);
    for (char& c : extension) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return extension;
}

}  // namespace

// Constructors and the destructor name CFile's own functions: an override in a derived class is not
// reached from here, and the calls say so.
CFile::CFile(const PascalWString& itemName, const PascalWString& itemFolder, std::uint32_t type, std::uint32_t creatorCode,
             std::int16_t option1, std::int16_t option2, std::uint32_t access, std::uint32_t access2) {
    initialise(type, creatorCode, option1, option2, access, access2);
    CFile::setNameAndFolder(itemName, itemFolder);
}

CFile::CFile(const char16_t* itemName, const PascalWString& itemFolder, std::uint32_t type, std::uint32_t creatorCode,
             std::int16_t option1, std::int16_t option2, std::uint32_t access, std::uint32_t access2) {
    initialise(type, creatorCode, option1, option2, access, access2);
    PascalWString nameText;
    assignWString(nameText, itemName);
    CFile::setNameAndFolder(nameText, itemFolder);
}

CFile::CFile(const FileSpec& item, std::uint32_t type, std::uint32_t creatorCode, std::int16_t option1,
             std::int16_t option2, std::uint32_t access, std::uint32_t access2)
    : CFile(item.name, item.folder, type, creatorCode, option1, option2, access, access2) {
    if (item.heldFolder != nullptr) holdFolder(*item.heldFolder);
}

CFile::CFile(const PascalWString& fullPath, std::uint32_t type, std::uint32_t creatorCode, std::int16_t option1,
             std::int16_t option2, std::uint32_t access, std::uint32_t access2) {
    initialise(type, creatorCode, option1, option2, access, access2);
    PascalWString nameText;
    PascalWString folderText;
    splitPath(fullPath, nameText, folderText, 0);
    CFile::setNameAndFolder(nameText, folderText);
}

CFile::CFile(std::uint32_t type, std::uint32_t creatorCode, std::int16_t option1, std::int16_t option2,
             std::uint32_t access, std::uint32_t access2) {
    initialise(type, creatorCode, option1, option2, access, access2);
    copyPString(folder, temporaryFilesFolder());
    isTemporary = 1;
}

CFile::~CFile() {
    CFile::close();
}

void CFile::initialise(std::uint32_t type, std::uint32_t creatorCode, std::int16_t option1, std::int16_t option2,
                       std::uint32_t access, std::uint32_t access2) {
    name = PascalWString{};
    folder = PascalWString{};
    std::memset(infoBlock, 0, sizeof infoBlock);
    fileHandle = platform::kNoFile;
    findHandle = nullptr;
    storeAttributes(type, creatorCode, option1, option2, access, access2);
}

void CFile::storeAttributes(std::uint32_t type, std::uint32_t creatorCode, std::int16_t option1, std::int16_t option2,
                            std::uint32_t access, std::uint32_t access2) {
    fileType = type;
    creator = creatorCode;
    optionFlag1 = option1;
    optionFlag2 = option2;
    desiredAccess = access;
    secondAccess = access2;
    isTemporary = 0;
}

void CFile::nameByOpenDescriptor(int descriptor) {
    const std::string path = platform::pathOfOpenFile(descriptor);
    const std::size_t slash = path.rfind('/');
    const std::string folderPart = path.substr(0, slash + 1);
    const std::string namePart = path.substr(slash + 1);
    setNameAndFolder(makePascal(std::u16string(namePart.begin(), namePart.end())),
                     makePascal(std::u16string(folderPart.begin(), folderPart.end())));
}

void CFile::setNameAndFolder(const PascalWString& itemName, const PascalWString& itemFolder) {
    close();
    madeTemporaryPath = platform::NativePath{};
    madeTemporaryInProgress.forget();
    held = platform::FolderHandle{};
    heldBelow.clear();
    listed = platform::FolderHandle{};
    copyPString(name, itemName);
    copyPString(folder, itemFolder);
    std::u16string_view below;
    if (const platform::FolderHandle* scoped = heldFolderFor(folder.view(), below)) {
        held = *scoped;
        heldBelow = below;
    }
}

void CFile::holdFolder(const platform::FolderHandle& heldFolder) {
    close();
    held = heldFolder;
    heldBelow.clear();
}

void CFile::setAttributes(std::uint32_t type, std::uint32_t creatorCode, std::int16_t option1, std::int16_t option2,
                          std::uint32_t access, std::uint32_t access2) {
    close();
    storeAttributes(type, creatorCode, option1, option2, access, access2);
}

platform::NativePath CFile::nativePath() const {
    if (held.isOpen()) return nativeItemPathBelow(held, heldBelow, name);
    // A folder a walk holds is never reached by its path again, even by an object made before its scope.
    return nativeItemPath(name, folder);
}

std::int16_t CFile::getTypeAndExtension(std::uint32_t* type, std::uint32_t* creatorCode, char* nameText,
                                        std::int32_t nameCapacity, char* extensionText, std::int32_t extensionCapacity) {
    if (type) *type = kAnyFileCode;
    if (creatorCode) *creatorCode = kAnyFileCode;
    if (!nameText || !extensionText) return result::kSuccess;
    if (nameCapacity < 1 || extensionCapacity < 1) return platform::error::kInvalidParameter;
    try {
        // The extension comes from the whole name, not from the part of it the name buffer holds.
        const std::string wholeName = pstringToUtf8(name);
        placeUtf8(nameText, static_cast<std::size_t>(nameCapacity), wholeName);
        placeUtf8(extensionText, static_cast<std::size_t>(extensionCapacity), extensionInCapitals(wholeName));
    } catch (const std::bad_alloc&) {
        return result::kOutOfMemory;
    }
    return result::kSuccess;
}

// Makes the file under the first free temporary name; nothing is deleted first, so that no run takes
// another's file away.
std::int16_t CFile::createTemporary() {
    FreeNameTaken taken = createFirstFreeName(folder, kTemporaryNames);
    name = taken.name;
    madeTemporaryPath = std::move(taken.path);
    if (taken.code == result::kSuccess) madeTemporaryInProgress = platform::InProgressFile(madeTemporaryPath);
    return taken.code;
}

int CFile::heldDescriptor() const {
    const platform::NativePath path = nativePath();
    return path.problem() == result::kSuccess ? platform::heldDescriptorNamedBy(path.bytes()) : -1;
}

std::int16_t CFile::create(std::int16_t deleteFirst) {
    return failureCode([&]() -> std::int16_t {
        if (isTemporary == 1 && name.length() == 0) return createTemporary();
        // Deleting the path would remove nothing, and a new file cannot be made there: the held file is it.
        if (heldDescriptor() >= 0) return deleteFirst == 1 ? result::kSuccess : platform::error::kFileExists;
        if (deleteFirst == 1) remove();
        return platform::createNewFile(nativePath());
    });
}

std::int16_t CFile::createFolder() {
    return failureCode([&] { return createFolderAt(nativePath()); });
}

std::int16_t CFile::removeEmptyFolder() {
    return failureCode([&] { return platform::removeEmptyFolder(nativePath()); });
}

std::int16_t CFile::remove() {
    const std::int16_t closed = close();
    if (closed != result::kSuccess) return closed;
    if (!madeTemporaryPath.bytes().empty()) {
        const std::int16_t deleted = platform::deleteFile(madeTemporaryPath);
        madeTemporaryInProgress.forget();
        return deleted;
    }
    return failureCode([&] { return platform::deleteFile(nativePath()); });
}

std::int16_t CFile::openResourcePart(const PascalWString&, const PascalWString&) {
    return result::kSuccess;
}

std::int16_t CFile::closeResourcePart(std::int16_t) {
    return result::kSuccess;
}

std::int16_t CFile::getResourceCount(std::uint32_t, std::int16_t& resourceCount) {
    resourceCount = 0;
    return result::kSuccess;
}

std::int16_t CFile::writeResource(const void*, std::int32_t, std::uint32_t, std::int16_t, std::int16_t) {
    return result::kSuccess;
}

std::int16_t CFile::open() {
    return failureCode([&]() -> std::int16_t {
        // Opening again must not leak the handle already held.
        platform::closeFile(fileHandle);
        place = FilePosition{};
        const bool forReading = (desiredAccess & (kGenericRead | kGenericAll)) != 0;
        const bool forWriting = (desiredAccess & (kGenericWrite | kGenericAll)) != 0;
        if (const int held = heldDescriptor(); held >= 0) {
            platform::OpenedFile opened;
            const std::int16_t code = platform::openHeldDescriptor(held, forWriting, fileHandle, opened);
            if (code == result::kSuccess) place.start(opened.position, opened.seekable);
            return code;
        }
        return platform::openFile(nativePath(), forReading, forWriting, fileHandle);
    });
}

std::int16_t CFile::close() {
    const std::int16_t closed = platform::closeFile(fileHandle);
    place = FilePosition{};
    platform::closeFolderListing(findHandle);
    return closed;
}

std::int16_t CFile::printLine(const char* format, ...) {
    if (!format) return platform::error::kInvalidParameter;
    std::string line;
    try {
        va_list arguments;
        va_start(arguments, format);
        va_list again;
        va_copy(again, arguments);
        // Most log lines fit the first try; a longer one is formatted again into room of its length.
        char firstTry[512];
        const int length = formatPrintfV(firstTry, sizeof firstTry, format, arguments);
        va_end(arguments);
        if (length > 0 && static_cast<std::size_t>(length) < sizeof firstTry) {
            line.assign(firstTry, static_cast<std::size_t>(length));
        } else if (length > 0) {
            line.resize(static_cast<std::size_t>(length) + 1);
            formatPrintfV(line.data(), line.size(), format, again);
            line.resize(static_cast<std::size_t>(length));
        }
        va_end(again);
        line += "\r\n";
    } catch (const std::bad_alloc&) {
        return result::kOutOfMemory;
    }
    return write(line.data(), static_cast<std::int32_t>(line.size()), kFromEnd, 0);
}

// The system is asked to move only when the file is not where the caller wants it already: a file
// written in order takes one system call a write.
std::int16_t CFile::positionAt(std::int16_t origin, std::int32_t offset) {
    if (fileHandle == platform::kNoFile) return result::kNotOpen;
    if (origin != kFromStart && origin != kFromCurrent && origin != kFromEnd) return platform::error::kInvalidParameter;
    if (place.isHere(origin, offset)) return result::kSuccess;
    // A stream cannot go back to patch nor skip ahead: writing where it is would put the bytes in the wrong place.
    if (!place.seekable()) return platform::cannotSeek();
    std::int64_t where = 0;
    const std::int16_t moved = platform::seekFile(fileHandle, origin, offset, &where);
    if (moved == result::kSuccess) place.moveTo(where);
    return moved;
}

std::int16_t CFile::readAvailable(void* buffer, std::int32_t count, std::int16_t origin, std::int32_t offset,
                                  std::int32_t& bytesRead) {
    bytesRead = 0;
    if (fileHandle == platform::kNoFile) return result::kNotOpen;
    const std::int16_t moved = positionAt(origin, offset);
    if (moved != result::kSuccess) return moved;
    const std::int16_t code = platform::readFile(fileHandle, buffer, count, bytesRead);
    place.advance(bytesRead);
    return code;
}

std::int16_t CFile::read(void* buffer, std::int32_t count, std::int16_t origin, std::int32_t offset) {
    std::int32_t bytesRead = 0;
    const std::int16_t code = readAvailable(buffer, count, origin, offset, bytesRead);
    if (code != result::kSuccess) return code;
    if (bytesRead < count) {
        std::memset(static_cast<std::uint8_t*>(buffer) + bytesRead, 0, static_cast<std::size_t>(count - bytesRead));
        return kEndOfFile;
    }
    return result::kSuccess;
}

std::int16_t CFile::write(const void* buffer, std::int32_t count, std::int16_t origin, std::int32_t offset) {
    std::int64_t start = 0;
    const std::int16_t placed = placeWrite(origin, offset, start);
    if (placed != result::kSuccess) return placed;
    return writeHere(buffer, count);
}

std::int16_t CFile::placeWrite(std::int16_t origin, std::int32_t offset, std::int64_t& start) {
    const std::int16_t moved = positionAt(origin, offset);
    if (moved != result::kSuccess) return moved;
    start = place.where();
    return result::kSuccess;
}

std::int16_t CFile::writeHere(const void* buffer, std::int32_t count) {
    // What went out before a failure moved the file too.
    std::int32_t written = 0;
    const std::int16_t code = platform::writeFile(fileHandle, buffer, count, &written);
    place.advance(written);
    return code;
}

std::int16_t CFile::getTimes(std::uint32_t& first, std::uint32_t& second) {
    return failureCode([&]() -> std::int16_t {
        platform::ItemInfo info;
        const std::int16_t query = platform::queryItem(nativePath(), info);
        if (query != result::kSuccess) return query;
        first = info.creationTime;
        second = info.modificationTime;
        return result::kSuccess;
    });
}

std::int16_t CFile::touch(const std::uint32_t* first, const std::uint32_t* second) {
    return failureCode([&]() -> std::int16_t {
        return platform::setItemTimes(nativePath(), first, second);
    });
}

std::int16_t CFile::getFullSize(std::uint64_t& size) {
    if (fileHandle != platform::kNoFile && !place.seekable()) {
        // A pipe has no size of its own: what has gone through it is all there is of it.
        size = static_cast<std::uint64_t>(place.where());
        return result::kSuccess;
    }
    return platform::fileSize(fileHandle, size);
}

std::int16_t CFile::getSize(std::uint32_t& size) {
    std::uint64_t bytes = 0;
    const std::int16_t code = CFile::getFullSize(bytes);
    if (code != result::kSuccess) return code;
    // All bits set is the failure value of the 32-bit size; a file that large cannot be told.
    if (bytes >= UINT32_MAX) return platform::error::kFileTooLarge;
    size = static_cast<std::uint32_t>(bytes);
    return result::kSuccess;
}

std::int16_t CFile::setLength(std::int32_t length) {
    if (fileHandle != platform::kNoFile && !place.seekable()) return platform::cannotSeek();
    const std::int16_t code = platform::setFileLength(fileHandle, length);
    if (code != result::kSuccess) return code;
    return positionAt(kFromStart, length);
}

std::int16_t CFile::getPosition(std::int32_t& position) {
    position = -1;
    if (fileHandle == platform::kNoFile) return result::kNotOpen;
    const std::int64_t where = place.where();
    if (where > INT32_MAX) return platform::error::kFileTooLarge;
    position = static_cast<std::int32_t>(where);
    return result::kSuccess;
}

std::int16_t CFile::seek(std::int16_t origin, std::int32_t offset) {
    return positionAt(origin, offset);
}

bool CFile::exists() {
    platform::ItemInfo info;
    return failureCode([&] { return platform::queryItem(nativePath(), info); }) == result::kSuccess;
}

bool CFile::nameTaken() {
    if (exists()) return true;
    std::string target;
    return failureCode([&] { return platform::readLinkTarget(nativePath(), target); }) == result::kSuccess;
}

std::int16_t CFile::getKind(std::int16_t& hasData, std::int16_t& second, std::int16_t& isFolderOut,
                            std::int16_t& isFolder2) {
    return failureCode([&]() -> std::int16_t {
        platform::ItemInfo info;
        const std::int16_t query = platform::queryItem(nativePath(), info);
        if (query != result::kSuccess) return query;
        if (info.isFolder) {
            isFolderOut = 1;
            isFolder2 = 1;
        } else {
            hasData = info.size != 0 ? 1 : 0;
            second = 0;
        }
        return result::kSuccess;
    });
}

bool CFile::isFolderWritable() {
    return folderWriteRefusal() == result::kSuccess;
}

std::int16_t CFile::folderWriteRefusal() {
    PascalWString folderPath;
    if (const std::int16_t code = getPathAsFolder(folderPath); code != result::kSuccess) return code;
    // A name of its own, made where nothing stands: a run beside this one testing the same folder never
    // takes this run's test file away, nor this run its. Its path is made before the file, so that nothing
    // is left wanting to take the file away again.
    const FreeNameTaken scratch = createFirstFreeName(folderPath, kScratchNames);
    if (scratch.code == result::kSuccess) platform::deleteFile(scratch.path);
    return scratch.code;
}

bool CFile::identify(platform::ItemIdentity& identity) {
    platform::ItemInfo info;
    if (failureCode([&] { return platform::queryItem(nativePath(), info); }) != result::kSuccess) return false;
    identity = info.identity();
    return true;
}

bool CFile::isFolder() {
    std::int16_t hasData = 0;
    std::int16_t second = 0;
    std::int16_t folderFlag = 0;
    std::int16_t folderFlag2 = 0;
    return getKind(hasData, second, folderFlag, folderFlag2) == result::kSuccess && folderFlag == 1;
}

std::int16_t CFile::setHidden() {
    return failureCode([&]() -> std::int16_t {
        platform::ItemInfo info;
        const std::int16_t query = platform::queryItem(nativePath(), info);
        if (query != result::kSuccess) return query;
        return info.isHidden ? result::kSuccess : platform::error::kNotSupported;
    });
}

CFile* CFile::nextFolderItem() {
    // The names on the way are strings: running out of memory there is the same failure 12 as the item's own.
    return raisingOutOfMemory(__LINE__, unit::kFile, [this] { return nextFolderItemOrRaise(); });
}

CFile* CFile::nextFolderItemOrRaise() {
    // The entries' folder: this folder's path, or where that is too long, the folder held by descriptor.
    PascalWString childFolder;
    if (const std::int16_t code = recordFolderOf(itemPathText(name, folder), childFolder); code != result::kSuccess) {
        listingCode = code;
        return nullptr;
    }
    if (!findHandle) {
        passedOver.clear();
        listingCode = openListing();
        if (listingCode != result::kSuccess) return nullptr;
    }
    for (;;) {
        std::u16string entry;
        std::string bytes;
        const bool more = useWideApi == 1 ? findHandle->nextWide(entry) : findHandle->nextNarrow(bytes);
        if (!more) {
            platform::closeFolderListing(findHandle);
            return nullptr;
        }
        if (useWideApi != 1) entry = platform::fileNameFromBytes(bytes);
        if (!fitsInPascal(static_cast<std::int32_t>(entry.size()))) {
            passedOver.push_back(std::move(entry));
            continue;
        }
        PascalWString childName;
        assignText(childName, entry);
        CFile* child = new (std::nothrow) CFile(childName, childFolder, kAnyFileCode, kAnyFileCode, 1, 0,
                                                kGenericRead | kGenericWrite, kGenericRead | kGenericWrite);
        throwIfNull(child, __LINE__, unit::kFile);
        child->holdFolder(listed);
        return child;
    }
}

// The folder is opened as a handle first and listed through it, and each entry is reached through that
// handle: what the listing found is what is opened later, wherever the folder has gone meanwhile. A
// folder reached through a held one is not followed if it has become a link.
std::int16_t CFile::openListing() {
    listingCode = platform::openFolder(nativePath(), listed);
    if (listingCode != result::kSuccess) return listingCode;
    return platform::openFolderListing(listed, findHandle);
}

const PascalWString& CFile::getName() const {
    return name;
}

const PascalWString& CFile::getFolder() const {
    return folder;
}

std::uint8_t* CFile::getInfoBlock() {
    return infoBlock;
}

std::int16_t CFile::getPathAsFolder(PascalWString& out) const {
    const std::int16_t joined = joinPath(name, folder, out);
    if (joined != result::kSuccess) return joined;
    const std::int16_t separated = appendSeparator(out);
    if (separated != result::kSuccess) out = PascalWString{};
    return separated;
}

std::u16string CFile::getFullPath() const {
    std::u16string path(folder.view());
    path += name.view();
    // No name on this system holds a 0 unit: one within a length the record claims ends the path, as the
    // system would end it.
    path.resize(std::min(path.size(), path.find(u'\0')));
    return path;
}

std::string CFile::getFullPathUtf8() const {
    return pstringToUtf8(folder) + pstringToUtf8(name);
}

std::uint32_t CFile::sizeOrZero() {
    std::uint32_t size = 0;
    return getSize(size) == result::kSuccess ? size : 0;
}

std::uint32_t CFile::firstTimeOrZero() {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    return getTimes(first, second) == result::kSuccess ? first : 0;
}

std::uint32_t CFile::secondTimeOrZero() {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    return getTimes(first, second) == result::kSuccess ? second : 0;
}

std::int16_t isFolderPathWritable(const PascalWString& path) {
    return folderPathWriteRefusal(path) == result::kSuccess ? 1 : 0;
}

std::int16_t folderPathWriteRefusal(const PascalWString& path) {
    PascalWString itemName;
    PascalWString itemFolder;
    splitPath(path, itemName, itemFolder, 1);
    CFile item(itemName, itemFolder, kAnyFileCode, kAnyFileCode, 1, 0, kGenericRead | kGenericWrite,
               kGenericRead | kGenericWrite);
    return item.folderWriteRefusal();
}
