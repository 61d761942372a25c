// The baseline of the start-up benchmark: a process that does nothing, of the
// same language and the same libraries as the program (the C++ library and
// libpng), so that what it costs is the cost of any such process.
#include <iostream>

#include <png.h>

int main() {
    std::cout.flush();
    return png_access_version_number() == 0 ? 1 : 0;
}
