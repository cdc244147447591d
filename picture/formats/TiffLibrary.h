#pragma once
// libtiff, loaded the first time a TIFF picture is decoded rather than with the program: it and the codecs
// it brings with it (WebP, Zstandard, LERC, JBIG, libdeflate) add half a megabyte to every conversion's
// memory, and most documents hold no TIFF picture.
#include <tiffio.h>

// The functions of libtiff the decoder calls.
struct TiffLibrary {
    decltype(&TIFFOpenOptionsAlloc) openOptionsAlloc;
    decltype(&TIFFOpenOptionsFree) openOptionsFree;
    decltype(&TIFFOpenOptionsSetErrorHandlerExtR) setErrorHandler;
    decltype(&TIFFOpenOptionsSetWarningHandlerExtR) setWarningHandler;
    decltype(&TIFFOpenOptionsSetMaxSingleMemAlloc) setMaxSingleMemAlloc;
    decltype(&TIFFClientOpenExt) clientOpen;
    decltype(&TIFFClose) close;
    decltype(&TIFFGetField) getField;
    decltype(&TIFFGetFieldDefaulted) getFieldDefaulted;
    decltype(&TIFFReadRGBAImageOriented) readRGBAImageOriented;
};

// The library, loaded on the first call (from any thread); null when it cannot be loaded or lacks one of
// the functions, and then a TIFF picture cannot be decoded.
const TiffLibrary* tiffLibrary();
