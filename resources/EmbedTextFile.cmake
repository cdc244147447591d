# cmake -DINPUT=<text file> -DOUTPUT=<file.cpp> -DHEADER=<header> -DFUNCTION=<name> -P EmbedTextFile.cmake
# Writes a .cpp whose function answers the bytes of a text file that the program carries compiled in.
file(READ "${INPUT}" hex HEX)
string(REPEAT "[0-9a-f]" 32 sixteenBytes)
string(REGEX REPLACE "(${sixteenBytes})" "\\1\n        " hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
get_filename_component(inputName "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
"// Generated at build time from ${inputName}; edit that file, not this one.
#include \"${HEADER}\"

// The array is the function's own: several of these files may be compiled as one unit.
std::string_view ${FUNCTION}() {
    // The file's bytes and a 0 byte, so that an empty file still makes a valid array.
    static constexpr unsigned char kSource[] = {
        ${bytes}0x00};
    return {reinterpret_cast<const char*>(kSource), sizeof kSource - 1};
}
")
