#include "app/ProgramVersion.h"

const char* programVersion() {
    return VOSTRANDIMEKO_VERSION;
}
