#include "picture/formats/TiffLibrary.h"

#include <dlfcn.h>

namespace {

// The function named, given the type of the pointer it goes into; false when the library lacks it.
template <typename Function>
bool resolveTiffFunction(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

// The library stays loaded to the program's end: a decoded picture's functions may be called at any time.
bool loadTiffLibrary(TiffLibrary& library) {
    void* handle = dlopen(VDK_TIFF_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return false;
    return resolveTiffFunction(handle, "TIFFOpenOptionsAlloc", library.openOptionsAlloc) &&
           resolveTiffFunction(handle, "TIFFOpenOptionsFree", library.openOptionsFree) &&
           resolveTiffFunction(handle, "TIFFOpenOptionsSetErrorHandlerExtR", library.setErrorHandler) &&
           resolveTiffFunction(handle, "TIFFOpenOptionsSetWarningHandlerExtR", library.setWarningHandler) &&
           resolveTiffFunction(handle, "TIFFOpenOptionsSetMaxSingleMemAlloc", library.setMaxSingleMemAlloc) &&
           resolveTiffFunction(handle, "TIFFClientOpenExt", library.clientOpen) &&
           resolveTiffFunction(handle, "TIFFClose", library.close) &&
           resolveTiffFunction(handle, "TIFFGetField", library.getField) &&
           resolveTiffFunction(handle, "TIFFGetFieldDefaulted", library.getFieldDefaulted) &&
           resolveTiffFunction(handle, "TIFFReadRGBAImageOriented", library.readRGBAImageOriented);
}

}  // namespace

const TiffLibrary* tiffLibrary() {
    static const TiffLibrary* const loaded = [] {
        static TiffLibrary library{};
        return loadTiffLibrary(library) ? &library : nullptr;
    }();
    return loaded;
}
