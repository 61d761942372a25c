// The two halves of the print module behind its entry table.
#pragma once

#include <cstring>
#include <string>

#include "print/module/print_module_abi.h"

namespace caelomap::print_module {

int writePdf(const CaelomapPdfPage* pages, int pageCount, const CaelomapPdfLayout* layout,
             CaelomapPdfSink sink, void* closure, char* error, std::size_t errorSize);

int writeVectorPages(const CaelomapVectorPage* pages, int pageCount, int format,
                     double pixelsPerPoint, CaelomapPdfSink sink, void* closure, char* error,
                     std::size_t errorSize);

int describeDestination(int timeoutMs, CaelomapDestination* destination, char* error,
                        std::size_t errorSize);

// Copies `text` into a buffer of `size` bytes, cut short if need be, always
// ending in NUL.
inline void copyText(char* to, std::size_t size, const std::string& text) {
    if (size == 0) return;
    const std::size_t length = text.size() < size ? text.size() : size - 1;
    std::memcpy(to, text.data(), length);
    to[length] = '\0';
}

}  // namespace caelomap::print_module
